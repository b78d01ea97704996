#pragma once
// Where the game's data files are when nobody names the folder: $MIDGES_ASSET_DIR, else the
// folder the build installs beside the executable (<prefix>/share/midges/assets for
// <prefix>/bin/midges; a build tree links its binaries' copy to the sources). No path of the
// machine that built it is compiled in, so an installed or moved tree finds its own.

#include <filesystem>

namespace engine {

// Empty when neither the variable is set nor the executable's own path can be read.
std::filesystem::path DefaultAssetDirectory();

}  // namespace engine
