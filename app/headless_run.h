#pragma once
// A run without a window: the frame loop at a fixed frame time with a seeded random
// source, writing the trace of what happens.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace midges_app {

struct HeadlessOptions {
    int frames = 600;
    uint64_t seed = 0;
    std::string scene = "InitScene";
    float frameTime = 1.0f / 60.0f;
    std::filesystem::path assetDirectory;
    std::filesystem::path dataDirectory;
    std::ostream* trace = nullptr;
};

// Returns the process exit status.
int RunHeadless(const HeadlessOptions& options);

}  // namespace midges_app
