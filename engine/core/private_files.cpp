/*
 * Makes folders with mode 0700 and files with mode 0600 through mkdir and open, since the umask
 * can take bits from those modes but not add any. Failures come back in the caller's error code.
 */
#include "engine/core/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

void CreatePrivateDirectories(const fs::path& directory, std::error_code& error) {
    error.clear();
    std::vector<fs::path> missing;
    // Climbs to the nearest existing folder: with a/ present, a/b/c collects a/b/c then a/b, and
    // the reverse walk below makes parents first. A relative path ends at the empty parent, the
    // root at itself.
    for (fs::path folder = directory; !folder.empty() && !fs::exists(folder, error); folder = folder.parent_path()) {
        missing.push_back(folder);
        if (folder == folder.parent_path()) break;
    }
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
        // Another process may make it meanwhile; what it then is, is checked below.
        if (::mkdir(folder->c_str(), 0700) != 0 && errno != EEXIST) {
            error.assign(errno, std::generic_category());
            return;
        }
    }
    if (!fs::is_directory(directory, error) && !error) error = std::make_error_code(std::errc::not_a_directory);
}

bool CreatePrivateFile(const fs::path& file, std::error_code& error) {
    error.clear();
    // Without O_TRUNC an existing file keeps its contents.
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        error.assign(errno, std::generic_category());
        return false;
    }
    ::close(descriptor);
    return true;
}

}  // namespace engine
