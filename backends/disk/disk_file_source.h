#pragma once
// Data files from a folder on disk: the asset folder of the desktop and headless hosts.

#include <filesystem>

#include "engine/platform/file_source.h"

namespace backend {

class DiskFileSource final : public engine::FileSource {
public:
    explicit DiskFileSource(std::filesystem::path root) : _root(std::move(root)) {}

    const std::filesystem::path& Root() const { return _root; }

    std::optional<std::string> Read(std::string_view path) const override;
    bool Exists(std::string_view path) const override;
    std::vector<std::string> List(std::string_view folder) const override;
    std::string Describe(std::string_view path) const override;

private:
    std::filesystem::path _root;
};

}  // namespace backend
