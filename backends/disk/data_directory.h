#pragma once
// Where a desktop application keeps its saved data when it is given no folder.

#include <filesystem>
#include <string_view>

namespace backend {

// The XDG data directory named after an application: $XDG_DATA_HOME/<appName>, else
// $HOME/.local/share/<appName>. Throws std::runtime_error when neither variable is set.
std::filesystem::path XdgDataDirectory(std::string_view appName);

}  // namespace backend
