/*
 * Supplies the font bytes and the cube mesh for offscreen drawing, both made afresh on each call.
 */
#include "support/offscreen/offscreen_renderer.h"

#include <fstream>
#include <sstream>

#include "engine/runtime/asset_directory.h"
#include "engine/runtime/runtime.h"

namespace offscreen {

std::string BundledFont() {
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream file(engine::DefaultAssetDirectory() / "fonts/DejaVuSans-Bold.ttf", std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

engine::MeshData UnitCube(std::string name) {
    engine::MeshData mesh;
    mesh.name = std::move(name);
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            // Each face has its own four corners, as a shared one could carry only one normal: 24
            // positions, 36 indices. Axis 0, side 1 starts at (0.5, -0.5, -0.5).
            engine::Vector3 n(0.0f), a(0.0f), b(0.0f);
            n[axis] = side;
            a[(axis + 1) % 3] = 0.5f;
            b[(axis + 2) % 3] = 0.5f;
            const auto first = static_cast<uint32_t>(mesh.positions.size());
            for (engine::Vector3 corner : {n * 0.5f - a - b, n * 0.5f + a - b, n * 0.5f + a + b, n * 0.5f - a + b}) {
                mesh.positions.push_back(corner);
                mesh.normals.push_back(n);
            }
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(first + i);
        }
    }
    return mesh;
}

}  // namespace offscreen
