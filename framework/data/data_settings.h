#pragma once
// The data manager's part of the settings asset: the game's own preference keys.

#include <cstddef>
#include <string>
#include <vector>

#include "framework/data/editor_prefs_key.h"

namespace tarnel {

struct DataSettings {
    std::vector<EditorPrefsKey> customPrefsKeys;

    // The framework's two volume keys, then customPrefsKeys.
    std::vector<EditorPrefsKey> GetPrefsKeys() const;
    // For errors: the JSON pointer in the settings file of the name of the description at
    // `index` of GetPrefsKeys() (empty for the framework's own keys).
    static std::string PrefsKeyNamePointer(std::size_t index);
};

}  // namespace tarnel
