#include "backends/disk/data_directory.h"

#include <cstdlib>
#include <stdexcept>

namespace backend {

std::filesystem::path XdgDataDirectory(std::string_view appName) {
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && std::filesystem::path(dataHome).is_absolute()) {
        return std::filesystem::path(dataHome) / appName;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        throw std::runtime_error("neither XDG_DATA_HOME nor HOME is set, so there is no data directory");
    }
    return std::filesystem::path(home) / ".local" / "share" / appName;
}

}  // namespace backend
