/*
 * Loads the values mixed into the preference digests and checks them before handing them out. Load
 * prefers the shipped resource and passes it through Validate, which throws at the first broken
 * rule; with no resource, a default-constructed struct is returned without that check.
 */
#include "framework/data/encrypted_prefs_settings.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/assets/assets.h"
#include "engine/runtime/resources.h"
#include "engine/scene/data_error.h"

namespace tarnel {
namespace {

// The unsigned char parameter keeps the argument of isalnum in its valid range, and the 0x80 bound
// rejects non-ASCII bytes that some locales count as letters.
bool IsLettersAndDigits(const std::string& text, std::size_t length) {
    return text.size() == length &&
           std::ranges::all_of(text, [](unsigned char c) { return std::isalnum(c) != 0 && c < 0x80; });
}

bool IsPowerOfTen(int32_t value) {
    // Zero has to leave here: 0 % 10 is 0, so the loop below would never end.
    if (value < 1) return false;
    while (value % 10 == 0) value /= 10;
    // 1000 shrinks through 100 and 10 to 1 and passes; 50 stops at 5 and fails.
    return value == 1;
}

}  // namespace

EncryptedPrefsSettings EncryptedPrefsSettings::Load() {
    const auto shipped = engine::Resources::Load<EncryptedPrefsSettings>(ResourceName);
    if (shipped == nullptr) return {};
    shipped->Validate(engine::Assets::DisplayName(std::string("resources/") + ResourceName + ".json"));
    return *shipped;
}

void EncryptedPrefsSettings::Validate(std::string_view file) const {
    const auto fail = [file](std::string_view pointer, std::string_view problem) {
        throw engine::DataError(file, pointer, problem);
    };
    if (!IsLettersAndDigits(privateKey, PrivateKeyLength))
        fail("/privateKey", "expected 20 letters and digits");
    if (keys.size() != KeyCount) fail("/keys", "expected 10 keys");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!IsLettersAndDigits(keys[i], KeyLength))
            fail("/keys/" + std::to_string(i), "expected 8 letters and digits");
    }
    // The set drops duplicates, so a smaller size means a repeated key.
    if (std::set(keys.begin(), keys.end()).size() != keys.size()) fail("/keys", "expected distinct keys");
    if (intTag.empty() || floatTag.empty() || stringTag.empty() || intTag == floatTag ||
        intTag == stringTag || floatTag == stringTag) {
        fail("/intTag", "expected three distinct, non-empty type tags");
    }
    if (separator.size() != 1) fail("/separator", "expected one character");
    if (!IsPowerOfTen(checkScale)) fail("/checkScale", "expected a positive power of ten");
}

}  // namespace tarnel
