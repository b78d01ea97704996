/*
 * Serves files and folder listings from below one root folder, joining each path it is given to
 * that root. A missing file comes back as nullopt.
 */
#include "backends/disk/disk_file_source.h"

#include <algorithm>
#include <fstream>
#include <string>

namespace backend {

std::optional<std::string> DiskFileSource::Read(std::string_view path) const {
    if (!Exists(path)) return std::nullopt;
    // Opening at the end makes tellg the file's size; a failed tellg gives -1, which the max below
    // turns into an empty text.
    std::ifstream in(_root / path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // In one read of its size: through a string stream a file is copied as it grows.
    std::string text(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file that shrank since it was measured yields only the bytes really read.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

bool DiskFileSource::Exists(std::string_view path) const {
    std::error_code ignored;
    return std::filesystem::is_regular_file(_root / path, ignored);
}

std::vector<std::string> DiskFileSource::List(std::string_view folder) const {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(_root / folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error)) names.push_back(it->path().filename().string());
    }
    // A directory is walked in no specified order.
    std::sort(names.begin(), names.end());
    return names;
}

std::string DiskFileSource::Describe(std::string_view path) const { return (_root / path).string(); }

}  // namespace backend
