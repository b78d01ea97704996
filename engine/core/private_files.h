#pragma once
// Folders and files of the player's own data: readable by the user alone (0700 and 0600), whatever
// the umask. Only what these make is private: an existing folder or file keeps its modes.

#include <filesystem>
#include <system_error>

namespace engine {

// Creates the folder and every missing folder above it; an existing one is left as it is.
void CreatePrivateDirectories(const std::filesystem::path& directory, std::error_code& error);

// Creates an empty file unless one exists; false, with the reason in `error`, when it cannot.
bool CreatePrivateFile(const std::filesystem::path& file, std::error_code& error);

}  // namespace engine
