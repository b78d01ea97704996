#pragma once
// The interface to values that persist between runs: integers, floats, strings and, as JSON text
// through the store's converter, declared data, each under a PrefsKey. A missing value is never an
// error: the gets return the caller's default. DefaultPrefsManager writes values as they are;
// EncryptedPrefs adds a check that detects outside edits.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/data/prefs_key.h"
#include "framework/json/json_converter.h"

namespace tarnel {

class IPrefsManager {
public:
    virtual ~IPrefsManager() = default;

    // The converter of Get<T> and Set<T>; may be empty.
    virtual IJsonConverter* JsonConverter() const = 0;
    virtual int32_t GetInt(PrefsKey prefsKey) const = 0;
    virtual int32_t GetInt(PrefsKey prefsKey, int32_t defaultValue) const = 0;
    virtual void SetInt(PrefsKey prefsKey, int32_t value) = 0;
    virtual float GetFloat(PrefsKey prefsKey) const = 0;
    virtual float GetFloat(PrefsKey prefsKey, float defaultValue) const = 0;
    virtual void SetFloat(PrefsKey prefsKey, float value) = 0;
    virtual std::string GetString(PrefsKey prefsKey) const = 0;
    virtual std::string GetString(PrefsKey prefsKey, std::string_view defaultValue) const = 0;
    virtual void SetString(PrefsKey prefsKey, std::string_view value) = 0;

    // The value read back from the key's JSON text; std::nullopt is the empty reference that a store
    // may answer (see each store for when).
    template <JsonConvertible T>
    std::optional<T> Get(PrefsKey prefsKey) const {
        T value{};
        if (ReadObject(prefsKey, ObjectDefault::None, engine::StructFields<T>(), &value) ==
            ObjectRead::Empty) {
            return std::nullopt;
        }
        return value;
    }
    // `defaultValue` when nothing is stored.
    template <JsonConvertible T>
    std::optional<T> Get(PrefsKey prefsKey, T defaultValue) const {
        T value{};
        switch (ReadObject(prefsKey, ObjectDefault::Given, engine::StructFields<T>(), &value)) {
            case ObjectRead::Value:
                return value;
            case ObjectRead::Default:
                return defaultValue;
            case ObjectRead::Empty:
                break;
        }
        return std::nullopt;
    }
    template <JsonConvertible T>
    void Set(PrefsKey prefsKey, const T& value) {
        WriteObject(prefsKey, engine::StructFields<T>(), &value);
    }

    virtual bool HasKey(PrefsKey prefsKey) const = 0;
    virtual void DeleteKey(PrefsKey prefsKey) = 0;
    // Deletes every entry of the whole preference store, whoever wrote it.
    virtual void Clear() = 0;

protected:
    // Whether the caller of Get<T> gave a default, which changes how a missing text is read.
    enum class ObjectDefault { None, Given };
    enum class ObjectRead { Value, Default, Empty };

    // The core of the templates: reads the key's JSON text into `object`, an instance of the type
    // that `fields` declares.
    virtual ObjectRead ReadObject(PrefsKey prefsKey, ObjectDefault defaultGiven,
                                  const engine::FieldList& fields, void* object) const = 0;
    virtual void WriteObject(PrefsKey prefsKey, const engine::FieldList& fields, const void* object) = 0;
};

}  // namespace tarnel
