/*
 * Opens the store in one of two folders; an explicitly given one wins outright.
 */
#include "app/saved_data.h"

#include <stdexcept>

namespace midges_app {

std::optional<backend::DiskDataStore> SavedData(const std::filesystem::path& dataDirectory, std::ostream& err) {
    // This sits outside the try, so anything thrown here reaches the caller.
    if (!dataDirectory.empty()) return backend::DiskDataStore(dataDirectory);
    try {
        return backend::DiskDataStore(backend::XdgDataDirectory(kAppName));
    } catch (const std::runtime_error& error) {
        err << "midges: " << error.what() << " (give one with --data-dir)\n";
        return std::nullopt;
    }
}

}  // namespace midges_app
