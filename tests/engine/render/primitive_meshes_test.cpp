/*
 * Checks the data PrimitiveMesh returns for a name against the rules a mesh must keep to be drawn.
 * The parameterised test runs once for each instantiated name and first asserts what its indexing
 * relies on: vertex arrays of one length and whole triples of indices. It then compares winding
 * with normals and bounds the vertices. A last test passes names that must give an empty result.
 */
#include "engine/render/primitive_meshes.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

namespace render_tests {
namespace {

class PrimitiveMeshes : public ::testing::TestWithParam<std::string> {};

// A renderer that culls back faces shows a primitive only if every triangle winds
// counter-clockwise seen from outside, that is along its vertices' normals.
TEST_P(PrimitiveMeshes, AreClosedOverTheirVerticesAndFaceOutwards) {
    const auto mesh = engine::PrimitiveMesh(GetParam());
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->name, GetParam());
    ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
    ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
    ASSERT_FALSE(mesh->indices.empty());
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
        const uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
        ASSERT_LT(std::max({a, b, c}), mesh->positions.size());
        const engine::Vector3 face = glm::cross(mesh->positions[b] - mesh->positions[a],
                                                mesh->positions[c] - mesh->positions[a]);
        // The cross product is twice the triangle's area long; near zero its direction is rounding
        // noise, so the sign tested below would mean nothing.
        if (glm::length(face) < 1e-7f) continue;  // a pole's sliver
        const engine::Vector3 normal = mesh->normals[a] + mesh->normals[b] + mesh->normals[c];
        EXPECT_GT(glm::dot(face, normal), 0.0f) << GetParam() << " triangle " << i / 3;
    }
    for (const engine::Vector3& p : mesh->positions) {
        // A corner of that cube lies sqrt(3 * 0.5 * 0.5) = 0.866 from the centre.
        EXPECT_LE(glm::length(p), 0.5f * std::sqrt(3.0f) + 1e-5f) << "fits the unit cube";
    }
}

INSTANTIATE_TEST_SUITE_P(Each, PrimitiveMeshes, ::testing::Values("cube", "quad", "sphere", "cylinder"));

TEST(PrimitiveMesh, OtherNamesAreNoPrimitive) {
    EXPECT_FALSE(engine::PrimitiveMesh("block"));
    EXPECT_FALSE(engine::PrimitiveMesh(""));
}

}  // namespace
}  // namespace render_tests
