#pragma once
// What the tamper check of EncryptedPrefs mixes into its digests. Shipped with the game as the
// resource "EncryptedPrefsSettings" (assets/resources/EncryptedPrefsSettings.json); without that
// file the built-in values below apply, and the two must stay equal. These values are part of the
// stored format: changing any of them, or the order of `keys`, makes every check written before
// fail, so every player's checked values read as their defaults. They are not secret (they ship in
// the game): the check detects edits made outside the game, it does not hide or secure the values.

#include <cstdint>
#include <string>
#include <vector>

namespace tarnel {

struct EncryptedPrefsSettings {
    static constexpr const char* ResourceName = "EncryptedPrefsSettings";
    static constexpr std::size_t PrivateKeyLength = 20;
    static constexpr std::size_t KeyCount = 10;
    static constexpr std::size_t KeyLength = 8;

    std::string privateKey = "q7Rm2XvK9pLt4WzN8sHd";
    // A stored index points into this list.
    std::vector<std::string> keys = {"aF3kQ9zL", "Vb7nR2xT", "m4WpE8sJ", "Hc6yU1dG", "t9KqZ5wN",
                                     "Lr2vB7hX", "e8JsM3fP", "Yg5aC9nQ", "p1TdW6kR", "Ux4hF2mZ"};
    std::string intTag = "int";
    std::string floatTag = "float";
    std::string stringTag = "string";
    std::string separator = "|";
    // A float is checked to 1 / checkScale: a power of ten.
    int32_t checkScale = 1000;

    template <class B>
    static void Describe(B& type) {
        type.Field("privateKey", &EncryptedPrefsSettings::privateKey)
            .Field("keys", &EncryptedPrefsSettings::keys)
            .Field("intTag", &EncryptedPrefsSettings::intTag)
            .Field("floatTag", &EncryptedPrefsSettings::floatTag)
            .Field("stringTag", &EncryptedPrefsSettings::stringTag)
            .Field("separator", &EncryptedPrefsSettings::separator)
            .Field("checkScale", &EncryptedPrefsSettings::checkScale);
    }

    // The shipped resource of the current runtime, checked, else the built-in values. A resource that
    // breaks the rules raises engine::DataError naming the file and the field.
    static EncryptedPrefsSettings Load();

    // Raises engine::DataError naming `file` and the first field that breaks the rules: 20 letters and
    // digits for privateKey, 10 distinct keys of 8 letters and digits, three distinct non-empty tags,
    // a one-character separator and a positive power of ten for checkScale.
    void Validate(std::string_view file) const;

    bool operator==(const EncryptedPrefsSettings&) const = default;
};

}  // namespace tarnel
