/*
 * Once the attempt is over and won, moves the midges each frame towards their places in a cluster
 * beyond the finish. Spot gives the offset for an index, and Update adds it to the cluster's
 * centre, then moves and turns the midge. Nothing is stored between frames: the places are worked
 * out again from the order of the swarm's list.
 */
#include "game/swarm/finish_gather.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/time.h"
#include "game/state/game_flow.h"
#include "game/swarm/midges.h"
#include "game/swarm/midges_controller.h"

namespace midges {
namespace {

// In radians, about 137.5 degrees; successive spots turned by this angle do not line up in spokes.
constexpr float kGoldenAngle = 2.39996323f;
// Closer than this a midge has arrived and turns to face the camera.
constexpr float kArrived = 0.01f;
constexpr float kTurnRate = 6.0f;

}  // namespace

void FinishGather::Describe(engine::TypeBuilder<FinishGather>& type) {
    type.Field("_swarm", &FinishGather::_swarm)
        .Field("_finish", &FinishGather::_finish)
        .Field("_spacing", &FinishGather::_spacing)
        .Field("_halfWidth", &FinishGather::_halfWidth)
        .Field("_ahead", &FinishGather::_ahead)
        .Field("_speed", &FinishGather::_speed);
}

engine::Vector3 FinishGather::Spot(int index, float spacing, float halfWidth) {
    const float radius = spacing * std::sqrt(static_cast<float>(index) + 0.5f);
    const float angle = kGoldenAngle * static_cast<float>(index);
    return {std::clamp(radius * std::cos(angle), -halfWidth, halfWidth), 0.0f, radius * std::sin(angle)};
}

void FinishGather::Update() {
    const IGameController* game = IGameController::Of(GetObject().GetWorld());
    MidgesController* swarm = _swarm.Get();
    const engine::Transform* finish = _finish.Get();
    if (game == nullptr || swarm == nullptr || finish == nullptr) return;
    if (game->GameState() != GameState::GameOver || !game->IsWin()) return;
    const float step = _speed * engine::Time::DeltaTime();
    const engine::Vector3 centre = finish->Position() + engine::Vector3(0.0f, 0.0f, _ahead);
    // Counts only the midges still there, so a lost one leaves no hole in the cluster.
    int index = 0;
    for (const engine::Ref<Midges>& midge : swarm->Midges()) {
        if (midge.Get() == nullptr) continue;
        engine::Transform& body = midge->GetTransform();
        const engine::Vector3 from = body.Position();
        engine::Vector3 spot = centre + Spot(index++, _spacing, _halfWidth);
        // Each midge keeps its own height; the spot only decides x and z.
        spot.y = from.y;
        const engine::Vector3 to = engine::MoveTowards(from, spot, step);
        const engine::Vector3 way = spot - from;
        // On the way it faces where it flies; once there, it turns round to the player.
        const engine::Vector3 facing = glm::length(way) > kArrived ? way : engine::Vector3(0.0f, 0.0f, -1.0f);
        const engine::Quaternion look = engine::LookRotation(glm::normalize(facing), engine::vectors::Up);
        body.SetPositionAndRotation(to, engine::Slerp(body.Rotation(), look, engine::Clamp01(kTurnRate * engine::Time::DeltaTime())));
    }
}

}  // namespace midges
