/*
 * Builds key descriptions and names their types. The factories share Described for the common
 * fields and then set only the default field that fits the type, leaving the others at their
 * initial values. The two naming methods differ in purpose: PrefsType gives the type a value is
 * stored as, TypeAsString the type it has for its user.
 */
#include "framework/data/editor_prefs_key.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace tarnel {

// Bool and Json have no stored form of their own: a Bool key gives "Int" here but "bool" from
// TypeAsString.
std::string EditorPrefsKey::PrefsType() const {
    if (dataType == PrefsDataType::Bool) return "Int";
    if (dataType == PrefsDataType::Json) return "String";
    return std::string(engine::EnumName(dataType));
}

std::string EditorPrefsKey::TypeAsString() const {
    if (IsJson()) return jsonType;
    std::string text(engine::EnumName(dataType));
    // The lambda takes unsigned char because tolower is undefined for negative values other than
    // EOF, which a plain char can hold.
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

namespace {

// Fills what every kind of key has in common; the default fields stay untouched.
EditorPrefsKey Described(std::string name, PrefsDataType dataType, bool encrypted, bool defaultValuePresent) {
    EditorPrefsKey key;
    key.name = std::move(name);
    key.dataType = dataType;
    key.encrypted = encrypted;
    key.defaultValuePresent = defaultValuePresent;
    return key;
}

}  // namespace

EditorPrefsKey EditorPrefsKey::GetBool(std::string name, std::optional<bool> defaultValue, bool encrypted) {
    EditorPrefsKey key = Described(std::move(name), PrefsDataType::Bool, encrypted, defaultValue.has_value());
    // Without a default the field stays 0, the same as for false, so only defaultValuePresent
    // tells the two apart.
    if (defaultValue) key.defaultValueInt = *defaultValue ? 1 : 0;
    return key;
}

EditorPrefsKey EditorPrefsKey::GetInt(std::string name, std::optional<int32_t> defaultValue, bool encrypted) {
    EditorPrefsKey key = Described(std::move(name), PrefsDataType::Int, encrypted, defaultValue.has_value());
    if (defaultValue) key.defaultValueInt = *defaultValue;
    return key;
}

EditorPrefsKey EditorPrefsKey::GetFloat(std::string name, std::optional<float> defaultValue, bool encrypted) {
    EditorPrefsKey key =
        Described(std::move(name), PrefsDataType::Float, encrypted, defaultValue.has_value());
    if (defaultValue) key.defaultValueFloat = *defaultValue;
    return key;
}

EditorPrefsKey EditorPrefsKey::GetString(std::string name, std::optional<std::string> defaultValue,
                                         bool encrypted) {
    EditorPrefsKey key =
        Described(std::move(name), PrefsDataType::String, encrypted, defaultValue.has_value());
    if (defaultValue) key.defaultValueString = std::move(*defaultValue);
    return key;
}

// Starts as a String key, because the default is JSON text and goes into the same field, and then
// changes the type. The type must be set after GetString, which would otherwise leave it as
// String.
EditorPrefsKey EditorPrefsKey::GetJson(std::string name, std::string type,
                                       std::optional<std::string> defaultValue, bool encrypted) {
    EditorPrefsKey key = GetString(std::move(name), std::move(defaultValue), encrypted);
    key.dataType = PrefsDataType::Json;
    key.jsonType = std::move(type);
    return key;
}

}  // namespace tarnel
