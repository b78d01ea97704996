/*
 * Tests the recorder of debug shapes. Its state is static and shared by all tests in the process,
 * so the fixture turns recording on before each test and resets everything after it. Colour and
 * matrix are current settings that a shape takes as it is drawn. A pass clears the shapes and then
 * runs the registered drawers, which add theirs anew.
 */
#include "engine/debug/debug_draw.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace {

class DebugDrawTest : public ::testing::Test {
protected:
    DebugDrawTest() { engine::DebugDraw::SetRecording(true); }  // release builds record only when asked
    ~DebugDrawTest() override { engine::DebugDraw::Reset(); }
};

TEST_F(DebugDrawTest, ShapesKeepTheColourAndMatrixTheyWereDrawnWithAndOffRecordsNothing) {
    const engine::Matrix4 moved = glm::translate(engine::Matrix4(1.0f), engine::Vector3(0, 0, 5));
    engine::DebugDraw::SetColor({1, 0, 0, 1});
    engine::DebugDraw::SetMatrix(moved);
    engine::DebugDraw::DrawSphere({0, 1, 0}, 0.5f);
    engine::DebugDraw::SetColor({0, 0, 1, 1});
    engine::DebugDraw::SetMatrix(engine::Matrix4(1.0f));
    engine::DebugDraw::DrawCube({0, 0, 0}, {1, 2, 3});
    // Stops new shapes only; the two already recorded must stay readable.
    engine::DebugDraw::SetRecording(false);
    engine::DebugDraw::DrawCube({9, 9, 9}, {1, 1, 1});

    const auto shapes = engine::DebugDraw::Shapes();
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].kind, engine::DebugShape::Kind::Sphere);
    EXPECT_EQ(shapes[0].color.r, 1.0f);
    EXPECT_EQ(shapes[0].matrix, moved);
    EXPECT_EQ(shapes[1].kind, engine::DebugShape::Kind::Box);
    EXPECT_EQ(shapes[1].color.b, 1.0f);
    EXPECT_EQ(shapes[1].size, engine::Vector3(1, 2, 3));
}

TEST_F(DebugDrawTest, APassRunsTheDrawersAsTheyStoodWhenItBegan) {
    std::vector<int> runs;
    int late = 0;
    int first = 0;
    // The drawer captures by reference because first receives its id only when AddDrawer returns,
    // before any pass runs. It removes itself and adds another drawer in mid-pass, and neither
    // change may affect that pass.
    first = engine::DebugDraw::AddDrawer([&] {
        runs.push_back(1);
        engine::DebugDraw::RemoveDrawer(first);
        late = engine::DebugDraw::AddDrawer([&] { runs.push_back(3); });
    });
    engine::DebugDraw::AddDrawer([&] {
        runs.push_back(2);
        engine::DebugDraw::DrawSphere({0, 0, 0}, 1.0f);
    });
    engine::DebugDraw::DrawCube({0, 0, 0}, {1, 1, 1});
    engine::DebugDraw::RunPass();
    EXPECT_EQ(runs, (std::vector<int>{1, 2}));
    EXPECT_EQ(engine::DebugDraw::Shapes().size(), 1u) << "the pass starts from no shapes";
    engine::DebugDraw::RunPass();
    // In the second pass drawer 1 is gone, 2 runs again and 3 runs for the first time.
    EXPECT_EQ(runs, (std::vector<int>{1, 2, 2, 3}));
    EXPECT_NE(late, 0);

    engine::DebugDraw::Reset();
    engine::DebugDraw::RunPass();
    EXPECT_EQ(runs.size(), 4u) << "no drawers after a reset";
}

}  // namespace
