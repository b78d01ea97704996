/*
 * Passes each typed read and write straight to the engine's preference store under the key's text.
 * Objects take a longer path: WriteObject turns them into JSON text and saves that through
 * SetString, and ReadObject fetches the text with GetString and has the converter fill the
 * caller's object. The two differ on failure: a read logs the error and reports an empty result,
 * while a write lets the exception reach the caller.
 */
#include "framework/data/default_prefs_manager.h"

#include <exception>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/runtime/preferences.h"

namespace tarnel {

using engine::Preferences;

int32_t DefaultPrefsManager::GetInt(PrefsKey prefsKey) const {
    return Preferences::GetInt(KeyText(prefsKey));
}
int32_t DefaultPrefsManager::GetInt(PrefsKey prefsKey, int32_t defaultValue) const {
    return Preferences::GetInt(KeyText(prefsKey), defaultValue);
}
void DefaultPrefsManager::SetInt(PrefsKey prefsKey, int32_t value) {
    Preferences::SetInt(KeyText(prefsKey), value);
}

float DefaultPrefsManager::GetFloat(PrefsKey prefsKey) const {
    return Preferences::GetFloat(KeyText(prefsKey));
}
float DefaultPrefsManager::GetFloat(PrefsKey prefsKey, float defaultValue) const {
    return Preferences::GetFloat(KeyText(prefsKey), defaultValue);
}
void DefaultPrefsManager::SetFloat(PrefsKey prefsKey, float value) {
    Preferences::SetFloat(KeyText(prefsKey), value);
}

std::string DefaultPrefsManager::GetString(PrefsKey prefsKey) const {
    return Preferences::GetString(KeyText(prefsKey));
}
std::string DefaultPrefsManager::GetString(PrefsKey prefsKey, std::string_view defaultValue) const {
    return Preferences::GetString(KeyText(prefsKey), defaultValue);
}
void DefaultPrefsManager::SetString(PrefsKey prefsKey, std::string_view value) {
    Preferences::SetString(KeyText(prefsKey), value);
}

bool DefaultPrefsManager::HasKey(PrefsKey prefsKey) const {
    return Preferences::HasKey(KeyText(prefsKey));
}
void DefaultPrefsManager::DeleteKey(PrefsKey prefsKey) {
    Preferences::DeleteKey(KeyText(prefsKey));
}
// Empties the whole engine store, which the encrypted store writes to as well, so its values and
// check entries go too.
void DefaultPrefsManager::Clear() {
    Preferences::DeleteAll();
}

IPrefsManager::ObjectRead DefaultPrefsManager::ReadObject(PrefsKey prefsKey, ObjectDefault defaultGiven,
                                                          const engine::FieldList& fields,
                                                          void* object) const {
    // A text the converter rejects stays stored as it is: only the log hears of it.
    try {
        const std::string text = GetString(prefsKey);
        // Empty text, saved or read for a missing key, yields the caller's default if there is
        // one. Without a default it goes on to the converter, which decides what empty text means.
        if (defaultGiven == ObjectDefault::Given && text.empty()) return ObjectRead::Default;
        if (_jsonConverter == nullptr) {
            // Caught by the handler below, so a missing converter is logged and read as Empty just
            // like rejected text.
            throw std::logic_error("DefaultPrefsManager: no JSON converter to read " +
                                   KeyText(prefsKey).String());
        }
        _jsonConverter->DeserializeObject(text, fields, object);
        return ObjectRead::Value;
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
        return ObjectRead::Empty;
    }
}

// A missing converter throws here, since a value silently not saved would be lost.
void DefaultPrefsManager::WriteObject(PrefsKey prefsKey, const engine::FieldList& fields,
                                      const void* object) {
    if (_jsonConverter == nullptr) {
        throw std::logic_error("DefaultPrefsManager: no JSON converter to write " +
                               KeyText(prefsKey).String());
    }
    // Serialization finishes before SetString runs, so a converter that throws leaves the
    // previously stored text in place.
    SetString(prefsKey, _jsonConverter->SerializeObject(fields, object));
}

}  // namespace tarnel
