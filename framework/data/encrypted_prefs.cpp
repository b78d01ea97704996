#include "framework/data/encrypted_prefs.h"

#include <md5.h>

#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/core/random.h"
#include "engine/runtime/preferences.h"
#include "engine/runtime/random.h"

namespace tarnel {
namespace {

using engine::Preferences;

// Looks at every byte whatever the first difference, so the time taken tells nothing of the digest.
bool SameInConstantTime(std::string_view a, std::string_view b) {
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

// Builds the name of a companion entry, the key's text followed by the suffix.
std::string Entry(std::string_view key, std::string_view suffix) {
    std::string name(key);
    name += suffix;
    return name;
}

// `whole` has no fraction. Plain digits up to 7 of them, else 7 significant digits in exponent
// form with a signed two-digit exponent, as the general numeric format writes a float.
std::string GeneralText(float whole) {
    // NaN and the infinities are handled first because converting them to int64_t below would be
    // undefined.
    if (std::isnan(whole)) return "NaN";
    if (std::isinf(whole)) return whole > 0 ? "Infinity" : "-Infinity";
    if (whole == 0.0f) return "0";  // negative zero too
    std::array<char, 32> buffer{};
    // Below ten million the number has at most 7 digits and is written plainly, so 1234567 gives
    // "1234567".
    if (std::fabs(whole) < 1e7f) {
        const auto end =
            std::to_chars(buffer.data(), buffer.data() + buffer.size(), static_cast<int64_t>(whole)).ptr;
        return std::string(buffer.data(), end);
    }
    // Six decimals after the leading digit make 7 significant digits: 12345678 becomes
    // "1.234568e+07" and is returned as "1.234568E+07".
    const auto end =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), whole, std::chars_format::scientific, 6)
            .ptr;
    std::string text(buffer.data(), end);
    const std::size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    // Drops trailing zeros and then a bare point: 20000000 goes from "2.000000" to "2." to "2",
    // giving "2E+07".
    mantissa.erase(mantissa.find_last_not_of('0') + 1);
    if (mantissa.back() == '.') mantissa.pop_back();
    return mantissa + "E" + text.substr(e + 1);
}

}  // namespace

EncryptedPrefs::EncryptedPrefs(IJsonConverter* jsonConverter)
    : EncryptedPrefs(jsonConverter, EncryptedPrefsSettings::Load()) {}

EncryptedPrefs::EncryptedPrefs(IJsonConverter* jsonConverter, EncryptedPrefsSettings settings)
    : _settings(std::move(settings)), _jsonConverter(jsonConverter) {}

// The value counts only if its check matches. A key that was never saved has no check entry, so it
// gives the default and not the engine's own fallback.
int32_t EncryptedPrefs::GetInt(PrefsKey prefsKey, int32_t defaultValue) const {
    const KeyText key(prefsKey);
    const int32_t value = Preferences::GetInt(key);
    return CheckEncryption(key, _settings.intTag, std::to_string(value)) ? value : defaultValue;
}

// The check is made from the decimal text, 42 as "42", exactly as GetInt rebuilds it.
void EncryptedPrefs::SetInt(PrefsKey prefsKey, int32_t value) {
    const KeyText key(prefsKey);
    Preferences::SetInt(key, value);
    SaveEncryption(key, _settings.intTag, std::to_string(value));
}

// The stored float is returned in full precision; only its check uses the scaled and floored text.
float EncryptedPrefs::GetFloat(PrefsKey prefsKey, float defaultValue) const {
    const KeyText key(prefsKey);
    const float value = Preferences::GetFloat(key);
    return CheckEncryption(key, _settings.floatTag, FloatCheckText(value)) ? value : defaultValue;
}

void EncryptedPrefs::SetFloat(PrefsKey prefsKey, float value) {
    const KeyText key(prefsKey);
    Preferences::SetFloat(key, value);
    SaveEncryption(key, _settings.floatTag, FloatCheckText(value));
}

std::string EncryptedPrefs::GetString(PrefsKey prefsKey, std::string_view defaultValue) const {
    const KeyText key(prefsKey);
    std::string value = Preferences::GetString(key);
    if (CheckEncryption(key, _settings.stringTag, value)) return value;
    return std::string(defaultValue);
}

void EncryptedPrefs::SetString(PrefsKey prefsKey, std::string_view value) {
    const KeyText key(prefsKey);
    Preferences::SetString(key, value);
    SaveEncryption(key, _settings.stringTag, value);
}

// Looks for the value entry alone and does not verify it, so a key can exist and still read as its
// default.
bool EncryptedPrefs::HasKey(PrefsKey prefsKey) const {
    return Preferences::HasKey(KeyText(prefsKey));
}

// Removes the value together with both companion entries, so no check outlives the value it was
// made for.
void EncryptedPrefs::DeleteKey(PrefsKey prefsKey) {
    const KeyText key(prefsKey);
    Preferences::DeleteKey(key);
    Preferences::DeleteKey(Entry(key, EncryptedPrefs::kCheckSuffix));
    Preferences::DeleteKey(Entry(key, EncryptedPrefs::kUsedKeySuffix));
}

// Deletes everything in the engine's store, the plain store's values included.
void EncryptedPrefs::Clear() {
    Preferences::DeleteAll();
}

std::string EncryptedPrefs::Md5(std::string_view strToEncrypt) {
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, reinterpret_cast<const uint8_t*>(strToEncrypt.data()), strToEncrypt.size());
    std::array<uint8_t, MD5_DIGEST_LENGTH> digest{};
    MD5Final(digest.data(), &context);
    static constexpr char Hex[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * digest.size());
    for (const uint8_t byte : digest) {
        text += Hex[byte >> 4];
        text += Hex[byte & 0x0f];
    }
    return text;
}

// Hashes type, private key, indexed key and value, joined in this order by the separator. Changing
// the order or any of these settings makes the checks already stored fail, and those values then
// read as defaults. The caller must have checked keyIndex against the key list.
std::string EncryptedPrefs::Digest(std::string_view type, std::size_t keyIndex,
                                   std::string_view value) const {
    std::string text(type);
    text += _settings.separator;
    text += _settings.privateKey;
    text += _settings.separator;
    text += _settings.keys[keyIndex];
    text += _settings.separator;
    text += value;
    return Md5(text);
}

// Picks one of the configured keys at random for each save. The index is stored next to the digest
// because a later check could not otherwise tell which key to use.
void EncryptedPrefs::SaveEncryption(std::string_view key, std::string_view type, std::string_view value) {
    const int32_t index = engine::Random::Range(0, static_cast<int32_t>(_settings.keys.size()));
    Preferences::SetString(Entry(key, EncryptedPrefs::kCheckSuffix), Digest(type, static_cast<std::size_t>(index), value));
    Preferences::SetInt(Entry(key, EncryptedPrefs::kUsedKeySuffix), index);
}

bool EncryptedPrefs::CheckEncryption(std::string_view key, std::string_view type,
                                     std::string_view value) const {
    const int32_t index = Preferences::GetInt(Entry(key, EncryptedPrefs::kUsedKeySuffix), 0);
    if (index < 0 || static_cast<std::size_t>(index) >= _settings.keys.size()) return false;
    const std::string expected = Digest(type, static_cast<std::size_t>(index), value);
    const std::string checkEntry = Entry(key, EncryptedPrefs::kCheckSuffix);
    if (!Preferences::HasKey(checkEntry)) return false;
    const std::string stored = Preferences::GetString(checkEntry);
    return stored.size() == expected.size() && SameInConstantTime(stored, expected);
}

// Scales and floors the value so that the text has no fraction, as GeneralText requires. With a
// checkScale of 1000, for example, 0.5 is checked as "500".
std::string EncryptedPrefs::FloatCheckText(float value) const {
    return GeneralText(std::floor(value * static_cast<float>(_settings.checkScale)));
}

// Turns a missing converter into an error that names the key, so the object methods can use the
// reference without testing it.
IJsonConverter& EncryptedPrefs::Converter(PrefsKey prefsKey) const {
    if (_jsonConverter == nullptr) {
        throw std::logic_error("EncryptedPrefs: no JSON converter for " + KeyText(prefsKey).String());
    }
    return *_jsonConverter;
}

// Unlike the plain store, this one catches nothing: a missing converter or rejected text reaches
// the caller as an exception.
IPrefsManager::ObjectRead EncryptedPrefs::ReadObject(PrefsKey prefsKey, ObjectDefault defaultGiven,
                                                     const engine::FieldList& fields, void* object) const {
    const std::string text = GetString(prefsKey);
    // Tested before the converter is asked for, so a key with empty text and a given default needs
    // no converter.
    if (defaultGiven == ObjectDefault::Given && text.empty()) return ObjectRead::Default;
    Converter(prefsKey).DeserializeObject(text, fields, object);
    return ObjectRead::Value;
}

void EncryptedPrefs::WriteObject(PrefsKey prefsKey, const engine::FieldList& fields, const void* object) {
    // The JSON text is complete before SetString starts, so a failing converter leaves the old
    // value and its check untouched.
    SetString(prefsKey, Converter(prefsKey).SerializeObject(fields, object));
}

}  // namespace tarnel
