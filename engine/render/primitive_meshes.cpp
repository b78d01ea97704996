/*
 * Builds a cube, quad, sphere or cylinder of unit size around the origin, chosen by name. Each
 * builder appends vertices first and then triangles that index them, counted from where that part
 * began, so several parts can share one mesh. Vertices are repeated where a normal or texture
 * coordinate has to differ at the same position. All triangles wind the same way,
 * counter-clockwise from outside, and the order in which rows and rims are laid down is what keeps
 * that true.
 */
#include "engine/render/primitive_meshes.h"

#include <cmath>
#include <numbers>
#include <glm/geometric.hpp>
#include <string>
#include <utility>

namespace engine {
namespace {

// Both counts give steps of 15 degrees: 360 / 24 around and 180 / 12 from pole to pole.
constexpr int kSegments = 24;
constexpr int kRings = 12;

void AddVertex(MeshData& mesh, Vector3 position, Vector3 normal, Vector2 uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
}

// Two triangles over four vertices from `first`, counter-clockwise seen from the front.
void AddQuadIndices(MeshData& mesh, uint32_t first) {
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

// A face of the unit cube: its normal and two edge directions spanning it.
void AddFace(MeshData& mesh, Vector3 normal, Vector3 u, Vector3 v) {
    // Counter-clockwise from the front: u, v and the normal must form a right-handed frame.
    if (glm::dot(glm::cross(u, v), normal) < 0.0f) std::swap(u, v);
    // Taken before the four vertices are added, so it is the index of the first. Faces share no
    // corners, which keeps each normal flat: the cube has 24 vertices.
    const auto first = static_cast<uint32_t>(mesh.positions.size());
    const Vector3 centre = normal * 0.5f;
    AddVertex(mesh, centre - u * 0.5f - v * 0.5f, normal, {0, 0});
    AddVertex(mesh, centre + u * 0.5f - v * 0.5f, normal, {1, 0});
    AddVertex(mesh, centre + u * 0.5f + v * 0.5f, normal, {1, 1});
    AddVertex(mesh, centre - u * 0.5f + v * 0.5f, normal, {0, 1});
    AddQuadIndices(mesh, first);
}

MeshData Cube() {
    MeshData mesh;
    AddFace(mesh, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    AddFace(mesh, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0});
    AddFace(mesh, {0, 1, 0}, {1, 0, 0}, {0, 0, 1});
    AddFace(mesh, {0, -1, 0}, {1, 0, 0}, {0, 0, -1});
    AddFace(mesh, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0});
    AddFace(mesh, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
    return mesh;
}

MeshData Quad() {
    MeshData mesh;
    AddFace(mesh, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
    // The face was built half a unit out, at z = -0.5; this moves it onto the origin, still facing
    // -z.
    for (Vector3& p : mesh.positions) p.z = 0.0f;
    return mesh;
}

// A grid of (rings + 1) x (segments + 1) vertices, closed by repeating the seam column.
void AddGridIndices(MeshData& mesh, uint32_t first, int rows, int columns) {
    // Vertices must lie row by row. With 24 columns the stride is 25, so the first cell is 0, 25,
    // 26 and 0, 26, 1.
    const auto stride = static_cast<uint32_t>(columns + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const uint32_t a = first + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
            mesh.indices.insert(mesh.indices.end(), {a, a + stride, a + stride + 1, a, a + stride + 1, a + 1});
        }
    }
}

MeshData Sphere() {
    MeshData mesh;
    for (int r = 0; r <= kRings; ++r) {
        const float polar = std::numbers::pi_v<float> * static_cast<float>(r) / kRings;
        // Runs to kSegments inclusive: the last column repeats the first one's positions with
        // texture coordinate 1 in place of 0, so the image does not run backwards across the last
        // cell.
        for (int s = 0; s <= kSegments; ++s) {
            const float azimuth = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
            // The minus sign starts the rows at the bottom pole. AddGridIndices faces outward only
            // when rows go up and the azimuth turns from x to z. The vector has unit length, so it
            // serves as the normal and, halved, as the position.
            const Vector3 normal(std::sin(polar) * std::cos(azimuth), -std::cos(polar), std::sin(polar) * std::sin(azimuth));
            AddVertex(mesh, normal * 0.5f, normal,
                      {static_cast<float>(s) / kSegments, static_cast<float>(r) / kRings});
        }
    }
    AddGridIndices(mesh, 0, kRings, kSegments);
    return mesh;
}

void AddCap(MeshData& mesh, float y) {
    const Vector3 normal(0, y > 0 ? 1.0f : -1.0f, 0);
    const auto centre = static_cast<uint32_t>(mesh.positions.size());
    AddVertex(mesh, {0, y, 0}, normal, {0.5f, 0.5f});
    // The cap needs a rim of its own, because the wall's vertices at the same places have normals
    // pointing sideways.
    for (int s = 0; s <= kSegments; ++s) {
        const float azimuth = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
        const Vector2 rim(std::cos(azimuth), std::sin(azimuth));
        // Maps the rim from -1..1 to 0..1: azimuth 0 lands at (1, 0.5).
        AddVertex(mesh, {rim.x * 0.5f, y, rim.y * 0.5f}, normal, rim * 0.5f + Vector2(0.5f));
    }
    for (uint32_t s = 0; s < kSegments; ++s) {
        // Rim vertex s sits at centre + s + 1. The azimuth turns clockwise seen from above, so the
        // top cap takes the rim backwards and the bottom cap forwards.
        if (y > 0) {
            mesh.indices.insert(mesh.indices.end(), {centre, centre + s + 2, centre + s + 1});
        } else {
            mesh.indices.insert(mesh.indices.end(), {centre, centre + s + 1, centre + s + 2});
        }
    }
}

MeshData Cylinder() {
    MeshData mesh;
    for (int r = 0; r <= 1; ++r) {
        const float y = static_cast<float>(r) - 0.5f;
        for (int s = 0; s <= kSegments; ++s) {
            const float azimuth = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSegments;
            const Vector3 normal(std::cos(azimuth), 0, std::sin(azimuth));
            AddVertex(mesh, {normal.x * 0.5f, y, normal.z * 0.5f}, normal,
                      {static_cast<float>(s) / kSegments, static_cast<float>(r)});
        }
    }
    // Starts at 0 because the wall comes first in the mesh; the caps find their own start from the
    // vertex count.
    AddGridIndices(mesh, 0, 1, kSegments);
    AddCap(mesh, 0.5f);
    AddCap(mesh, -0.5f);
    return mesh;
}

}  // namespace

std::optional<MeshData> PrimitiveMesh(std::string_view name) {
    MeshData mesh;
    if (name == "cube") {
        mesh = Cube();
    } else if (name == "quad") {
        mesh = Quad();
    } else if (name == "sphere") {
        mesh = Sphere();
    } else if (name == "cylinder") {
        mesh = Cylinder();
    } else {
        return std::nullopt;
    }
    mesh.name = std::string(name);
    // The quad is a single sheet with open edges; the other shapes enclose a volume.
    mesh.closed = name != "quad";
    return mesh;
}

}  // namespace engine
