#pragma once
// Loading data assets: from the resources when there is one, else a fresh object with the
// defaults (not stored anywhere).

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/assets/assets.h"
#include "engine/core/type_name.h"
#include "engine/runtime/resources.h"

namespace tarnel {

class EditorExtensions {
public:
    // `assetPath` is the asset's place in the editor's project, unused at run time. A file that
    // exists but does not read raises engine::DataError naming the file and the field.
    template <engine::DescribedStruct T>
    static std::shared_ptr<T> LoadOrCreateAsset(std::string_view assetPath, std::string_view resourcesPath) {
        (void)assetPath;
        if (auto loaded = engine::Resources::Load<T>(resourcesPath)) return loaded;
        try {
            return std::make_shared<T>();
        } catch (const std::exception&) {
            throw std::runtime_error("Resources object of type '" + std::string(engine::TypeName<T>()) +
                                     "' doesn't exist at path '" + std::string(resourcesPath) + "'");
        }
    }
};

}  // namespace tarnel
