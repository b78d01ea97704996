// Navigation through the frame loop: a level's mesh is built once per level and geometry, an
// obstacle is cut out of it, and agents on Detour's crowd walk around it, or only report
// where they would go when their own updating is switched off.

#include <DetourCrowd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/assets/assets.h"
#include "engine/nav/nav_components.h"
#include "engine/nav/nav_mesh.h"
#include "engine/scene/data_error.h"
#include "engine/nav/nav_system.h"
#include "engine/nav/nav_types.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "support/runtime_fixture.h"

namespace nav_tests {
namespace {

using engine::NavMeshAgent;
using engine::NavMeshObstacle;
using engine::NavMeshSurface;
using engine::Vector3;

class NavTest : public testing_support::RuntimeTest {
protected:
    engine::NavSystem& Navigation() { return Engine().GetNavigation(); }

    // A 2 x 8 track along z with, optionally, a wall across its middle that leaves a way round
    // on the right (x > 0.5).
    engine::SceneObject& Level(const std::string& name, bool wall, float width = 2.0f) {
        engine::SceneObject& level = World().CreateObject(name);
        // Activating the level is what builds its mesh, so it stays inactive until the surface and
        // the wall are complete. Any build error has been logged by the time this method returns.
        level.SetActive(false);
        NavMeshSurface& surface = level.AddComponent<NavMeshSurface>();
        surface.size = {width, 0.0f, 8.0f};
        surface.agentRadius = 0.05f;
        if (wall) {
            engine::SceneObject& obstacle = World().CreateObject("Wall");
            // Parented before the level is activated, so that the wall is part of the geometry the
            // mesh is built from.
            obstacle.GetTransform().SetParent(&level.GetTransform());
            // Centre and size put the wall at x from -0.25 - 0.75 = -1 to -0.25 + 0.75 = 0.5 and z
            // from -0.2 to 0.2. The track reaches x = 1, which leaves a gap 0.5 wide.
            obstacle.GetTransform().SetPosition({-0.25f, 0.3f, 0.0f});
            NavMeshObstacle& box = obstacle.AddComponent<NavMeshObstacle>();
            box.size = {1.5f, 0.6f, 0.4f};
        }
        level.SetActive(true);
        return level;
    }
    NavMeshAgent& Agent(Vector3 at, bool updates = true) {
        engine::SceneObject& object = World().CreateObject("Agent");
        object.GetTransform().SetPosition(at);
        // Inactive while its fields are set, so the agent starts with the final speed and update
        // flags.
        object.SetActive(false);
        NavMeshAgent& agent = object.AddComponent<NavMeshAgent>();
        agent.speed = 2.0f;
        agent.acceleration = 20.0f;
        agent.updatePosition = updates;
        agent.updateRotation = updates;
        object.SetActive(true);
        return agent;
    }
};

TEST_F(NavTest, BuildErrorsAreLoggedWithTheLevelsNameAndLeaveAgentsStill) {
    struct Case {
        const char* level;
        float width;
        const char* fault;
    };
    // A width of 0 has no area. 0.08 is less than the agent's diameter, 2 * 0.05 = 0.1, so nothing
    // is left once both edges are drawn in by the radius.
    for (const Case& c : {Case{"NoTrack", 0.0f, "no walkable polygon"}, Case{"Thread", 0.08f, "no walkable polygon"}}) {
        SCOPED_TRACE(c.level);
        // Cleared for each case, because an earlier case logs the same fault text.
        log.Clear();
        engine::SceneObject& level = Level(c.level, false, c.width);
        EXPECT_TRUE(log.Contains(std::string("navigation mesh of '") + c.level + "'"));
        EXPECT_TRUE(log.Contains(c.fault));
        EXPECT_EQ(Navigation().Mesh(), nullptr);
        NavMeshAgent& agent = Agent({0, 0, 0});
        // Without a mesh there is nothing to plan on, so the request is refused and the frames
        // that follow must not move the agent.
        EXPECT_FALSE(agent.SetDestination({0, 0, 1}));
        Frames(5);
        EXPECT_EQ(agent.Velocity(), Vector3(0.0f));
        World().DestroyImmediate(agent.GetObject());
        World().DestroyImmediate(level);
    }
}

// Recast derives whole numbers of cells from these: 1e30 of them overflowed its conversions.
TEST_F(NavTest, ALevelsSizesPastTheLimitsAreRefusedNamingTheFileAndTheField) {
    engine::RegisterNavTypes();
    struct Case {
        const char* field;
        const char* value;
    };
    // Covers both ends: huge, zero and negative sizes, and a cell so small that a length of 8
    // would need 8e30 of them.
    for (const Case& c : {Case{"agentRadius", "1e30"}, Case{"agentHeight", "1e30"}, Case{"agentHeight", "0"},
                          Case{"agentRadius", "-1"}, Case{"cellSize", "1e-30"}, Case{"cellSize", "0"}}) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        WriteAsset("levels/bad.json", std::string(R"({"objects": [{"name": "Bad", "components": [{"type": "NavMeshSurface", ")") +
                                          c.field + "\": " + c.value + "}]}]}");
        // Caught by hand because the test checks the file and the JSON pointer that the error
        // carries, not only its type.
        try {
            Engine().GetAssets().Template("levels/bad");
            ADD_FAILURE() << "loaded";
        } catch (const engine::DataError& error) {
            EXPECT_EQ(error.File(), "assets/levels/bad.json");
            EXPECT_EQ(error.Pointer(), std::string("/objects/0/components/0/") + c.field) << error.what();
        }
        Restart();
    }
    // Settings made in code do not pass through the checks on JSON fields, so Build has to refuse
    // them itself.
    const engine::NavMeshSettings huge{.agentRadius = 1e30f};
    EXPECT_THROW(engine::NavMesh::Build(Level("Track", false).GetComponent<NavMeshSurface>()->Geometry(), huge, "Track"),
                 engine::NavMeshBuildError);
}

TEST_F(NavTest, ALevelBuiltAgainIsTakenFromTheCacheAndOtherGeometryIsBuilt) {
    // The first level is destroyed before the second is made, so a single build shows that the
    // cached mesh outlives its level.
    World().DestroyImmediate(Level("Level_1", true));
    World().DestroyImmediate(Level("Level_1", true));
    EXPECT_EQ(Navigation().BuildCount(), 1);
    // Same name but no wall: the name alone must not be enough to find a mesh in the cache.
    Level("Level_1", false);
    EXPECT_EQ(Navigation().BuildCount(), 2);
    ASSERT_NE(Navigation().Mesh(), nullptr);
}

TEST_F(NavTest, AnAgentWalksAroundTheObstacleToItsDestination) {
    Level("Level", true);
    // Start and target share x = -0.25, the middle of the wall, so the straight line between them
    // is blocked.
    NavMeshAgent& agent = Agent({-0.25f, 0.0f, -2.0f});
    ASSERT_TRUE(agent.IsOnMesh());
    const Vector3 target{-0.25f, 0.0f, 2.0f};
    ASSERT_TRUE(agent.SetDestination(target));
    float widestRight = -1.0f;
    // At 60 frames a second this is 4 s. A speed of 2 covers up to 8 units in that time, enough
    // for the 4 between start and target and the way round.
    for (int frame = 0; frame < 240; ++frame) {
        Frames(1);
        const Vector3 p = agent.GetTransform().Position();
        widestRight = std::max(widestRight, p.x);
        // Never inside the wall's footprint (x in [-1, 0.5], z in [-0.2, 0.2]).
        EXPECT_FALSE(p.x < 0.5f && std::abs(p.z) < 0.2f) << "frame " << frame << " at " << p.x << ", " << p.z;
    }
    const Vector3 end = agent.GetTransform().Position();
    EXPECT_NEAR(end.x, target.x, 0.05f);
    EXPECT_NEAR(end.z, target.z, 0.05f);
    // Going past 0.5 shows that the agent used the gap to the right of the wall.
    EXPECT_GT(widestRight, 0.5f);
}

TEST_F(NavTest, WithItsOwnUpdatingOffAnAgentPlansButCodeMovesIt) {
    Level("Level", false);
    // This agent gets no destination and must stay without path or velocity while the other one
    // plans.
    NavMeshAgent& idle = Agent({0.5f, 0.0f, -1.0f}, false);
    NavMeshAgent& agent = Agent({0.0f, 0.0f, -1.0f}, false);
    ASSERT_TRUE(agent.SetDestination({0.0f, 0.0f, 3.0f}));
    Frames(10);
    EXPECT_EQ(agent.GetTransform().Position(), Vector3(0.0f, 0.0f, -1.0f));
    EXPECT_GT(agent.Velocity().z, 0.5f);
    EXPECT_EQ(idle.Velocity(), Vector3(0.0f));
    EXPECT_FALSE(idle.HasPath());

    // The new position must be readable at once, with no frame run in between.
    agent.SetNextPosition({0.3f, 0.0f, 0.5f});
    EXPECT_NEAR(agent.NextPosition().x, 0.3f, 1e-3f);
    EXPECT_NEAR(agent.NextPosition().z, 0.5f, 1e-3f);
}

TEST_F(NavTest, TheCrowdGrowsPastItsFirstSizeAndHoldsEachAgentOnce) {
    // Half wait for the level's mesh, half join the crowd once it is there.
    std::vector<NavMeshAgent*> agents;
    // Rows of 17 agents, 0.1 apart, with x from -0.8 to 0.8. The last one, i = 199, is in row 11
    // at column 12, so at x = 0.4 and z = -2.4, still on the track.
    const auto add = [&](int i) { agents.push_back(&Agent({-0.8f + 0.1f * (i % 17), 0.0f, -3.5f + 0.1f * (i / 17)})); };
    for (int i = 0; i < 100; ++i) add(i);
    Level("Level", false);
    for (int i = 100; i < 200; ++i) add(i);
    for (NavMeshAgent* agent : agents) {
        EXPECT_TRUE(agent->IsOnMesh());
        EXPECT_TRUE(agent->SetDestination({0.0f, 0.0f, 3.0f}));
    }
    dtCrowd& crowd = *Navigation().Crowd();
    int active = 0;
    // getAgentCount gives the crowd's capacity, free slots included, so only active ones are
    // counted. Exactly 200 means that no agent was lost as the crowd grew and none was added
    // twice.
    for (int i = 0; i < crowd.getAgentCount(); ++i) active += crowd.getAgent(i)->active ? 1 : 0;
    EXPECT_EQ(active, 200);
}

}  // namespace
}  // namespace nav_tests
