#pragma once
// The running runtime's data assets (assets/resources/<name>.json), for code that holds no
// world: settings read before any scene object exists.

#include <memory>
#include <string_view>

#include "engine/assets/assets.h"

namespace engine {

class Resources {
public:
    // The asset read as T, or nullptr when there is no such file; see Assets::Resource.
    template <DescribedStruct T>
    static std::shared_ptr<T> Load(std::string_view name) {
        return RunningAssets().Resource<T>(name);
    }

private:
    static Assets& RunningAssets();
};

}  // namespace engine
