#pragma once
// The preference store with a tamper check: each value is stored as it is, and beside it an MD5
// digest of (type tag, private key, one of ten keys, value text) and the index of the key used.
// A value whose digest does not match reads as absent, so the caller's default comes back.
//
// The check detects values edited outside the game; it does not hide or secure them. The value is
// plain in the store and everything mixed into the digest ships with the game
// (encrypted_prefs_settings.h). Unlike the plain store, errors of the converter reach the caller.
//
// Entries of one key K: K (the value), K + "_encryption_check" (32 lower-case hex digits),
// K + "_used_key" (the index). They are written in that order, so a stop between them leaves a
// value that reads as its default.

#include <string>
#include <string_view>

#include "framework/data/encrypted_prefs_settings.h"
#include "framework/data/prefs_manager.h"

namespace tarnel {

class EncryptedPrefs final : public IPrefsManager {
public:
    // A key's check entries are named by its text followed by these.
    static constexpr std::string_view kCheckSuffix = "_encryption_check";
    static constexpr std::string_view kUsedKeySuffix = "_used_key";

    // Reads the check settings of the current runtime (raising engine::DataError for a shipped
    // file that breaks their rules); touches no stored value.
    explicit EncryptedPrefs(IJsonConverter* jsonConverter);
    EncryptedPrefs(IJsonConverter* jsonConverter, EncryptedPrefsSettings settings);

    IJsonConverter* JsonConverter() const override { return _jsonConverter; }
    void SetJsonConverter(IJsonConverter* jsonConverter) { _jsonConverter = jsonConverter; }

    int32_t GetInt(PrefsKey prefsKey) const override { return GetInt(prefsKey, 0); }
    int32_t GetInt(PrefsKey prefsKey, int32_t defaultValue) const override;
    void SetInt(PrefsKey prefsKey, int32_t value) override;
    float GetFloat(PrefsKey prefsKey) const override { return GetFloat(prefsKey, 0.0f); }
    float GetFloat(PrefsKey prefsKey, float defaultValue) const override;
    void SetFloat(PrefsKey prefsKey, float value) override;
    std::string GetString(PrefsKey prefsKey) const override { return GetString(prefsKey, ""); }
    std::string GetString(PrefsKey prefsKey, std::string_view defaultValue) const override;
    void SetString(PrefsKey prefsKey, std::string_view value) override;
    // Whether the value entry exists, whether or not its check passes.
    bool HasKey(PrefsKey prefsKey) const override;
    void DeleteKey(PrefsKey prefsKey) override;
    void Clear() override;

    // The MD5 digest of the UTF-8 bytes of `strToEncrypt` as 32 lower-case hex digits.
    static std::string Md5(std::string_view strToEncrypt);
    // Writes the check entries of `key` for a value of type tag `type` whose text is `value`.
    void SaveEncryption(std::string_view key, std::string_view type, std::string_view value);
    // Whether the stored check of `key` matches; compared in constant time.
    bool CheckEncryption(std::string_view key, std::string_view type, std::string_view value) const;

    // The value text of a float in the digest: value × checkScale rounded down, written with at most
    // 7 significant digits ("500", "-1", "1.234568E+08"). Always "." and "-", whatever the device's
    // language, so that a change of language cannot fail the checks written before it.
    std::string FloatCheckText(float value) const;

    const EncryptedPrefsSettings& Settings() const { return _settings; }

protected:
    ObjectRead ReadObject(PrefsKey prefsKey, ObjectDefault defaultGiven, const engine::FieldList& fields,
                          void* object) const override;
    void WriteObject(PrefsKey prefsKey, const engine::FieldList& fields, const void* object) override;

private:
    std::string Digest(std::string_view type, std::size_t keyIndex, std::string_view value) const;
    IJsonConverter& Converter(PrefsKey prefsKey) const;

    EncryptedPrefsSettings _settings;
    IJsonConverter* _jsonConverter;
};

}  // namespace tarnel
