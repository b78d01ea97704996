#pragma once
// Where the game's data files come from: a folder on disk, or files packed into a browser build.
// Paths are relative to the asset root, with '/' between folders.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileSource {
public:
    virtual ~FileSource() = default;

    // The whole file, or nothing when it does not exist or is not a regular file.
    virtual std::optional<std::string> Read(std::string_view path) const = 0;
    virtual bool Exists(std::string_view path) const = 0;
    // Names of the regular files directly in `folder`, sorted.
    virtual std::vector<std::string> List(std::string_view folder) const = 0;
    // How the file is named in error messages (a full path on disk).
    virtual std::string Describe(std::string_view path) const = 0;
};

}  // namespace engine
