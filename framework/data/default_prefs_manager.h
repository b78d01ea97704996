#pragma once
// The plain preference store: each value goes as it is into the engine's preference store under
// the key's text, objects as their JSON text. Reading an object never throws: a converter error is
// logged and read as an empty reference.

#include "framework/data/prefs_manager.h"

namespace tarnel {

class DefaultPrefsManager final : public IPrefsManager {
public:
    // Touches no stored value. The converter is not owned.
    explicit DefaultPrefsManager(IJsonConverter* jsonConverter) : _jsonConverter(jsonConverter) {}

    IJsonConverter* JsonConverter() const override { return _jsonConverter; }
    void SetJsonConverter(IJsonConverter* jsonConverter) { _jsonConverter = jsonConverter; }

    int32_t GetInt(PrefsKey prefsKey) const override;
    int32_t GetInt(PrefsKey prefsKey, int32_t defaultValue) const override;
    void SetInt(PrefsKey prefsKey, int32_t value) override;
    float GetFloat(PrefsKey prefsKey) const override;
    float GetFloat(PrefsKey prefsKey, float defaultValue) const override;
    void SetFloat(PrefsKey prefsKey, float value) override;
    std::string GetString(PrefsKey prefsKey) const override;
    std::string GetString(PrefsKey prefsKey, std::string_view defaultValue) const override;
    void SetString(PrefsKey prefsKey, std::string_view value) override;
    bool HasKey(PrefsKey prefsKey) const override;
    void DeleteKey(PrefsKey prefsKey) override;
    void Clear() override;

protected:
    ObjectRead ReadObject(PrefsKey prefsKey, ObjectDefault defaultGiven, const engine::FieldList& fields,
                          void* object) const override;
    void WriteObject(PrefsKey prefsKey, const engine::FieldList& fields, const void* object) override;

private:
    IJsonConverter* _jsonConverter;
};

}  // namespace tarnel
