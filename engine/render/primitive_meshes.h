#pragma once
// The meshes made in code: "cube" (unit edges, centred), "quad" (unit square in the xy plane,
// facing -z, as sprites are drawn), "sphere" (unit diameter) and "cylinder" (unit diameter,
// height 1 along y). Nothing else is a primitive.

#include <optional>
#include <string_view>

#include "engine/platform/render_device.h"

namespace engine {

std::optional<MeshData> PrimitiveMesh(std::string_view name);

}  // namespace engine
