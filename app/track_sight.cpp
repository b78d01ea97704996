/*
 * Turns the live scene into plain values that a player can decide on. LookAtTrack searches the
 * world for gates, blocks and obstacle boxes, groups the first two into rows and sorts the result
 * by z, so that a caller can walk forward through it. LookAtSwarm takes count, heading, bounds and
 * leader from whichever controller the game has. Positions and sizes are copied, while gate and
 * block sights keep a handle and ask the component again on each call.
 */
#include "app/track_sight.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/colliders.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "game/blocks/wood.h"
#include "game/bugs/bug_controller.h"
#include "game/flow/game_controller.h"
#include "game/gates/multy.h"
#include "game/swarm/midges.h"
#include "game/swarm/midges_controller.h"

namespace midges_app {
namespace {

// Gates or blocks whose centres are this close along the run are one row.
constexpr float kRowTolerance = 0.3f;
constexpr float kBugRadius = 0.04f;

struct Extent {
    engine::Vector3 centre{0.0f};
    engine::Vector3 half{0.0f};
};

// The centre goes through the whole transform, the size only through the scale. The absolute value
// keeps a mirrored object from getting a negative half-size: size 2 at scale -0.5 gives 0.5.
Extent ExtentOf(const engine::BoxCollider& box) {
    const engine::Transform& t = box.GetTransform();
    return {t.TransformPoint(box.center), glm::abs(box.size * t.LossyScale()) * 0.5f};
}

// A box collider's centre replaces the object's own position, since the two can differ; without a
// box the half sizes keep their defaults.
template <class Sight, class T>
Sight SightOf(T& component) {
    Sight sight;
    sight.name = component.GetObject().Name();
    const engine::Vector3 position = component.GetTransform().Position();
    sight.x = position.x;
    sight.z = position.z;
    if (const engine::BoxCollider* box = component.GetObject().template GetComponent<engine::BoxCollider>()) {
        const Extent extent = ExtentOf(*box);
        sight.x = extent.centre.x;
        sight.z = extent.centre.z;
        sight.halfWidth = extent.half.x;
        sight.halfDepth = extent.half.z;
    }
    return sight;
}

// A row keeps the z of the component that opened it: with 10.0, 10.2 and 10.4 met in that order,
// the second joins the first, but the third is 0.4 away and opens a new row. Use the returned
// reference at once, as a later push_back can invalidate it.
TrackRow& RowAt(std::vector<TrackRow>& rows, float z) {
    for (TrackRow& row : rows) {
        if (std::abs(row.z - z) <= kRowTolerance) return row;
    }
    rows.push_back({z, 0.0f, {}, {}});
    return rows.back();
}

// The bugs walk to points round the leader point: it stands for the leader, and the reach of
// the formation for the leader's size.
SwarmSight LookAtBugs(const midges::BugController& bugs) {
    SwarmSight sight;
    sight.count = bugs.BugCounter();
    sight.steeringX = bugs.PendingXPosition();
    sight.leftBound = -midges::BugController::kSideBound;
    sight.rightBound = midges::BugController::kSideBound;
    sight.steering = bugs.IsMouseInput() && bugs.IsMove();
    const engine::Transform* leader = bugs.PointForLeader();
    if (leader == nullptr) return sight;
    sight.leader = leader->Position();
    float reach = 0.0f;
    for (const engine::Ref<engine::Transform>& point : bugs.PointsForBugs()) {
        if (point) reach = std::max(reach, std::abs(point->Position().x - sight.leader.x));
    }
    // Points 0.1 and 0.25 to the side give 0.25 + 0.04 = 0.29; with no points the radius is still
    // 0.04.
    sight.leaderRadius = reach + kBugRadius;
    return sight;
}

}  // namespace

midges::MultyType GateSight::Operation() const {
    return gate ? gate->MultyType() : midges::MultyType::Divide;
}

int GateSight::Amount() const {
    return gate ? gate->MultyCount() : 0;
}

int BlockSight::Shown() const {
    return block ? block->WoodCounter() + 1 : 0;
}

// Asked afresh on each call, so a block whose collider is switched off after LookAtTrack ran stops
// counting as an obstruction.
bool BlockSight::Armed() const {
    if (!block) return false;
    const engine::BoxCollider* box = block->GetObject().GetComponent<engine::BoxCollider>();
    return box != nullptr && box->IsActiveAndEnabled();
}

SwarmSight LookAtSwarm(const midges::GameController& game) {
    if (const midges::BugController* bugs = game.BugController()) return LookAtBugs(*bugs);
    SwarmSight sight;
    const midges::MidgesController* swarm = game.MidgesController();
    if (swarm == nullptr) return sight;
    sight.count = swarm->MidgeCounter();
    sight.steeringX = swarm->PendingXPosition();
    sight.leftBound = swarm->ClampLeft();
    sight.rightBound = swarm->ClampRight();
    sight.steering = swarm->IsMouseInput();
    // The follow point stands in as the leader's position when the swarm is empty or its front
    // entry is null; the radius then keeps its default.
    if (const engine::Transform* point = swarm->FolowPointTransform()) sight.leader = point->Position();
    const midges::Midges* leader = swarm->Midges().empty() ? nullptr : swarm->Midges().front().Get();
    if (leader == nullptr) return sight;
    sight.leader = leader->GetTransform().Position();
    if (const auto* body = leader->GetObject().GetComponent<engine::SphereCollider>()) {
        sight.leaderRadius = body->radius * std::abs(leader->GetTransform().LossyScale().x);
    }
    return sight;
}

TrackSight LookAtTrack(const midges::GameController& game) {
    TrackSight track;
    engine::World& world = game.GetObject().GetWorld();
    for (midges::Multy* gate : world.FindObjectsOfType<midges::Multy>()) {
        GateSight sight = SightOf<GateSight>(*gate);
        sight.gate = gate;
        RowAt(track.rows, sight.z).gates.push_back(std::move(sight));
    }
    for (midges::Wood* block : world.FindObjectsOfType<midges::Wood>()) {
        BlockSight sight = SightOf<BlockSight>(*block);
        sight.block = block;
        RowAt(track.rows, sight.z).blocks.push_back(std::move(sight));
    }
    for (TrackRow& row : track.rows) {
        // The deepest member sets the row's depth, because NextRow moves on only once the leader's
        // rear edge is past the whole row.
        for (const GateSight& gate : row.gates) row.halfDepth = std::max(row.halfDepth, gate.halfDepth);
        for (const BlockSight& block : row.blocks) row.halfDepth = std::max(row.halfDepth, block.halfDepth);
        // With gates ordered by x, BestGate settles equal counts for the lower x, as it replaces
        // its pick only for a larger count.
        const auto byX = [](const Obstruction& a, const Obstruction& b) { return a.x < b.x; };
        std::sort(row.gates.begin(), row.gates.end(), byX);
        std::sort(row.blocks.begin(), row.blocks.end(), byX);
    }
    // Sorting waits until grouping is done; NextRow steps through the rows by index and does not
    // go back.
    std::sort(track.rows.begin(), track.rows.end(),
              [](const TrackRow& a, const TrackRow& b) { return a.z < b.z; });
    for (engine::BoxCollider* box : world.FindObjectsOfType<engine::BoxCollider>()) {
        if (!box->GetObject().CompareTag(midges::Midges::kObstacleTag)) continue;
        const Extent extent = ExtentOf(*box);
        // The game compares the leader with the obstacle's own x, not its collider's.
        track.obstacles.push_back({box->GetTransform().Position().x, extent.centre.z - extent.half.z,
                                   extent.centre.z + extent.half.z});
    }
    // AroundObstacles stops at the first obstacle whose zMin reaches the row, which is right only
    // in this order.
    std::sort(track.obstacles.begin(), track.obstacles.end(),
              [](const ObstacleSight& a, const ObstacleSight& b) { return a.zMin < b.zMin; });
    return track;
}

}  // namespace midges_app
