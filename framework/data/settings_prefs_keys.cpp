// The full key list of the settings asset: the framework's two volume keys, then the game's own.

#include "framework/boot/tarnel_settings.h"

namespace tarnel {
namespace {

std::vector<EditorPrefsKey> FrameworkKeys() {
    return {EditorPrefsKey::GetFloat("MasterVolume", 1.0f, false),
            EditorPrefsKey::GetFloat("MusicVolume", 1.0f, false)};
}

}  // namespace

std::vector<EditorPrefsKey> TarnelSettings::GetPrefsKeys() const {
    std::vector<EditorPrefsKey> keys = FrameworkKeys();
    keys.insert(keys.end(), customPrefsKeys.begin(), customPrefsKeys.end());
    return keys;
}

std::string TarnelSettings::PrefsKeyNamePointer(std::size_t index) {
    const std::size_t own = FrameworkKeys().size();
    if (index < own) return {};
    return "/customPrefsKeys/" + std::to_string(index - own) + "/name";
}

}  // namespace tarnel
