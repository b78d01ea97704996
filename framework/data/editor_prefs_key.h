#pragma once
// The description of one preference key as the settings asset stores it: its name, the type of its
// value, which store holds it and its default. Nothing at run time reads the default fields; they
// describe the key for the editor and for readers of the settings asset.

#include <cstdint>
#include <optional>
#include <string>

#include "framework/data/prefs_key.h"

namespace tarnel {

struct EditorPrefsKey {
    bool open = false;
    std::string name = "KeyName";
    PrefsDataType dataType = PrefsDataType::Int;
    std::string jsonType;  // the value's type name for Json keys; empty when none
    bool encrypted = false;
    bool defaultValuePresent = true;
    int32_t defaultValueInt = 0;  // Bool keys as 1 or 0
    float defaultValueFloat = 0.0f;
    std::string defaultValueString;  // JSON text for Json keys

    template <class B>
    static void Describe(B& type) {
        type.Field("open", &EditorPrefsKey::open)
            .Field("name", &EditorPrefsKey::name)
            .Field("dataType", &EditorPrefsKey::dataType)
            .Field("jsonType", &EditorPrefsKey::jsonType)
            .Field("encrypted", &EditorPrefsKey::encrypted)
            .Field("defaultValuePresent", &EditorPrefsKey::defaultValuePresent)
            .Field("defaultValueInt", &EditorPrefsKey::defaultValueInt)
            .Field("defaultValueFloat", &EditorPrefsKey::defaultValueFloat)
            .Field("defaultValueString", &EditorPrefsKey::defaultValueString);
    }

    bool IsJson() const { return dataType == PrefsDataType::Json; }
    // "Int" for Bool, "String" for Json, else the member name of dataType.
    std::string PrefsType() const;
    // jsonType for Json, else the member name of dataType in lower case.
    std::string TypeAsString() const;

    static EditorPrefsKey GetBool(std::string name, std::optional<bool> defaultValue = std::nullopt,
                                  bool encrypted = false);
    static EditorPrefsKey GetInt(std::string name, std::optional<int32_t> defaultValue = std::nullopt,
                                 bool encrypted = false);
    static EditorPrefsKey GetFloat(std::string name, std::optional<float> defaultValue = std::nullopt,
                                   bool encrypted = false);
    static EditorPrefsKey GetString(std::string name, std::optional<std::string> defaultValue = std::nullopt,
                                    bool encrypted = false);
    static EditorPrefsKey GetJson(std::string name, std::string type,
                                  std::optional<std::string> defaultValue = std::nullopt,
                                  bool encrypted = false);
};

}  // namespace tarnel
