/*
 * Picks the data folder: a non-empty environment variable wins over a path relative to the
 * executable.
 */
#include "engine/runtime/asset_directory.h"

#include <cstdlib>
#include <system_error>

namespace engine {

std::filesystem::path DefaultAssetDirectory() {
    if (const char* env = std::getenv("MIDGES_ASSET_DIR"); env != nullptr && *env != '\0') return env;
    std::error_code error;
    // The link names the running binary, whatever the working directory.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return (executable.parent_path() / MIDGES_ASSETS_FROM_BINARY).lexically_normal();
}

}  // namespace engine
