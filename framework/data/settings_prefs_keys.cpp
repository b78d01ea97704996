// The full key list of the settings asset: the framework's two volume keys, then the game's own.

#include "framework/boot/tarnel_settings.h"

namespace tarnel {

std::vector<EditorPrefsKey> TarnelSettings::GetPrefsKeys() const {
    std::vector<EditorPrefsKey> keys{EditorPrefsKey::GetFloat("MasterVolume", 1.0f, false),
                                     EditorPrefsKey::GetFloat("MusicVolume", 1.0f, false)};
    keys.insert(keys.end(), customPrefsKeys.begin(), customPrefsKeys.end());
    return keys;
}

}  // namespace tarnel
