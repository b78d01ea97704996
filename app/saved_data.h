#pragma once
// The player's saved data: a data store in the folder given with --data-dir, else in the XDG data
// directory named after the game.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string_view>

#include "backends/disk/data_directory.h"
#include "backends/disk/disk_data_store.h"

namespace midges_app {

inline constexpr std::string_view kAppName = "midges";

// Nothing, with one line on `err`, when no folder is given and the XDG rules find none.
std::optional<backend::DiskDataStore> SavedData(const std::filesystem::path& dataDirectory, std::ostream& err);

}  // namespace midges_app
