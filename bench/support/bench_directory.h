#pragma once
// A fresh, empty folder of the benchmark process's own in the temporary directory, removed with
// the object.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace bench_support {

class BenchDirectory {
public:
    // "midges-bench-<name>-<process id>".
    explicit BenchDirectory(std::string_view name)
        : _path(std::filesystem::temp_directory_path() /
                ("midges-bench-" + std::string(name) + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~BenchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    BenchDirectory(const BenchDirectory&) = delete;
    BenchDirectory& operator=(const BenchDirectory&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace bench_support
