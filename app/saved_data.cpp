/*
 * Opens the given folder as a store, where an exception would reach the caller; only the XDG
 * fallback turns a std::runtime_error into a message and std::nullopt.
 */
#include "app/saved_data.h"

#include <stdexcept>

namespace midges_app {

std::optional<engine::DiskDataStore> SavedData(const std::filesystem::path& dataDirectory, std::ostream& err) {
    if (!dataDirectory.empty()) return engine::DiskDataStore(dataDirectory);
    try {
        return engine::DiskDataStore(engine::XdgDataDirectory(kAppName));
    } catch (const std::runtime_error& error) {
        err << "midges: " << error.what() << " (give one with --data-dir)\n";
        return std::nullopt;
    }
}

}  // namespace midges_app
