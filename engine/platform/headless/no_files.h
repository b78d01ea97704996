#pragma once
// The file source of a platform that brings none: every file is missing, and the messages say
// why, so a host that forgot its files reads that rather than a wrong path.

#include <string>

#include "engine/platform/file_source.h"

namespace engine {

class NoFiles final : public FileSource {
public:
    std::optional<std::string> Read(std::string_view) const override { return std::nullopt; }
    bool Exists(std::string_view) const override { return false; }
    std::vector<std::string> List(std::string_view) const override { return {}; }
    std::string Describe(std::string_view path) const override {
        return std::string(path) + " (the platform has no file source)";
    }
};

}  // namespace engine
