/*
 * Creates a uniquely named folder, writes test files into it and deletes it with its contents on
 * destruction.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>

namespace testing_support {

// mkdtemp, not the process id: every program under node has the same one.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "midges-test-XXXXXX").string();
    // Replaces the X characters in place, so afterwards pattern holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "TempDir: mkdtemp " + pattern);
    }
    _path = pattern;
}

TempDir::~TempDir() {
    // The overload taking an error code reports failure without throwing, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

void TempDir::Write(std::string_view relative, std::string_view text) const {
    const auto file = _path / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace testing_support
