#include "framework/data/data_settings.h"

namespace tarnel {
namespace {

std::vector<EditorPrefsKey> FrameworkKeys() {
    return {EditorPrefsKey::GetFloat("MasterVolume", 1.0f, false),
            EditorPrefsKey::GetFloat("MusicVolume", 1.0f, false)};
}

}  // namespace

std::vector<EditorPrefsKey> DataSettings::GetPrefsKeys() const {
    std::vector<EditorPrefsKey> keys = FrameworkKeys();
    keys.insert(keys.end(), customPrefsKeys.begin(), customPrefsKeys.end());
    return keys;
}

std::string DataSettings::PrefsKeyNamePointer(std::size_t index) {
    const std::size_t own = FrameworkKeys().size();
    if (index < own) return {};
    return "/customPrefsKeys/" + std::to_string(index - own) + "/name";
}

}  // namespace tarnel
