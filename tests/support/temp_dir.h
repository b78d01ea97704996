#pragma once
// A temporary folder of a test's own.

#include <filesystem>
#include <string_view>

namespace testing_support {

// A temporary folder that is removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return _path; }
    // Writes a file below the folder, creating its parent folders.
    void Write(std::string_view relative, std::string_view text) const;

private:
    std::filesystem::path _path;
};

}  // namespace testing_support
