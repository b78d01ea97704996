#pragma once
// Facts about what the game runs on.

#include <string>

namespace engine {

struct PlatformInfo {
    std::string name = "LinuxPlayer";  // what Application::Platform() reports
    bool isEditor = false;
    bool hasThreads = true;  // false in a browser build: work that would run on a thread runs at the end of a frame
};

}  // namespace engine
