/*
 * Runs a midge from following to attacking a block and back. In play, UpdateAll first moves the
 * midges, the leader after the swarm's follow point and the others after the one before them in
 * the swarm's list, then turns them. Attack halts that movement and sends only the particle body
 * to the block; EndAttack resumes it while the body drifts home. Triggers report the finish and
 * obstacles, and OnDisable lowers the swarm's count. SetController must come first, since most of
 * this does nothing without a swarm.
 */
#include "game/swarm/midges.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/colliders.h"
#include "engine/runtime/random.h"
#include "engine/runtime/time.h"
#include "engine/runtime/tweening.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/tween/shortcuts.h"
#include "game/blocks/wood.h"
#include "game/state/game_flow.h"
#include "game/swarm/midges_controller.h"

namespace midges {
namespace {

constexpr float kNewMidgeSpreadX = 0.0075f;
constexpr float kNewMidgeSpreadZ = 0.005f;
constexpr float kObstacleMargin = 0.2f;
constexpr float kFlyToBlockSeconds = 0.35f;
constexpr float kCreepDistance = 0.5f;
constexpr float kCreepSeconds = 1.0f;
constexpr float kDriftBackSeconds = 1.5f;

}  // namespace

void Midges::Describe(engine::TypeBuilder<Midges>& type) {
    type.Field("_speedRotate", &Midges::_speedRotate)
        .Field("_moveSpeedLeader", &Midges::_moveSpeedLeader)
        .Field("_moveSpeedTail", &Midges::_moveSpeedTail)
        .Field("_speedAfterEnadAttack", &Midges::_speedAfterEnadAttack)
        .Field("_isLeader", &Midges::_isLeader)
        .Field("_midgesIndex", &Midges::_midgesIndex)
        .Field("_midgesParticle", &Midges::_midgesParticle);
}

// The particle effect's transform moves apart from the midge's own during an attack; null when no
// effect is set.
engine::Transform* Midges::Body() const {
    engine::ParticleEffect* body = _midgesParticle.Get();
    return body != nullptr ? &body->GetTransform() : nullptr;
}

// Keeps the configured value for EndAttack to restore, so Start has to run before the first attack
// ends.
void Midges::Start() {
    _defaulrMoveSpeedLeader = _moveSpeedLeader;
}

void Midges::SetController(MidgesController& controller) {
    _controller = controller;
}

// The state is looked up once, through the first midge, so the whole span must belong to one
// world. Movement reads positions and no rotations, which is why turning can wait for a second
// loop.
void Midges::UpdateAll(std::span<Midges* const> midges) {
    if (midges.empty() || StateOf(midges.front()->GetObject().GetWorld()) != GameState::GamePlay) return;
    const float deltaTime = engine::Time::DeltaTime();
    // Reused between calls to keep its capacity. It holds raw pointers, so it is cleared first and
    // read only within the same call.
    thread_local std::vector<Turn> turns;
    turns.clear();
    // Each midge's memory is asked for ahead of its turn, its transform once the midge is in.
    for (std::size_t i = 0; i < midges.size(); ++i) {
        // Midge 4 is requested at i = 0 and its transform at i = 2, when reading the midge to
        // reach it should be cheap. The bounds checks matter because the index itself must stay in
        // range.
        if (i + 4 < midges.size()) __builtin_prefetch(midges[i + 4]);
        if (i + 2 < midges.size()) midges[i + 2]->GetTransform().Prefetch();
        midges[i]->Move(deltaTime, turns);
    }
    for (std::size_t i = 0; i < turns.size(); ++i) {
        if (i + 4 < turns.size()) __builtin_prefetch(turns[i + 4].midge);
        if (i + 2 < turns.size()) turns[i + 2].midge->GetTransform().Prefetch();
        turns[i].midge->TurnTowards(turns[i], deltaTime);
    }
}

void Midges::Move(float deltaTime, std::vector<Turn>& turns) {
    MidgesController* swarm = _controller.Get();
    if (swarm == nullptr) return;
    // Comes before the attack check and works in local space, so the body returns to its midge
    // even while that midge is moving.
    if (_endAttack) {
        if (engine::Transform* body = Body()) {
            body->SetLocalPosition(engine::MoveTowards(body->LocalPosition(), engine::vectors::Zero,
                                                       deltaTime * _speedAfterEnadAttack));
        }
    }
    if (_isAttack) return;

    engine::Vector3 target;
    float smoothTime = _moveSpeedTail;
    if (_isLeader) {
        target = swarm->FolowPointTransform()->Position();
        smoothTime = _moveSpeedLeader;
    } else {
        const auto& list = swarm->Midges();
        const int previous = _midgesIndex - 1;
        // A midge with no valid predecessor stays where it is for this frame.
        if (previous < 0 || previous >= static_cast<int>(list.size())) return;
        const Midges* ahead = list[static_cast<std::size_t>(previous)].Get();
        if (ahead == nullptr) return;
        target = ahead->GetTransform().Position();
    }

    engine::Transform& self = GetTransform();
    // The leader and tail values serve as smoothing times here, so a larger one makes the midge
    // follow more slowly.
    const engine::Vector3 position =
        engine::SmoothDamp(self.Position(), target, _followMovementVelocity, smoothTime, deltaTime);
    self.SetPosition(position);
    const engine::Vector3 look = target - position;
    // Standing on the target gives no direction: keep facing the way it faced.
    if (glm::dot(look, look) > 1e-12f) turns.push_back({this, position, look});
}

// The position is written again with the rotation, as one write, the way it was moved.
void Midges::TurnTowards(const Turn& turn, float deltaTime) {
    engine::Transform& self = GetTransform();
    self.SetPositionAndRotation(turn.position,
                                engine::Slerp(self.Rotation(), engine::LookRotation(turn.look, engine::vectors::Up),
                                              engine::Clamp01(deltaTime * _speedRotate)));
}

void Midges::OnTriggerEnter(engine::Collider& other) {
    const engine::SceneObject& object = other.GetObject();
    if (object.CompareTag(kFinishTag)) {
        IGameController* game = IGameController::Of(GetObject().GetWorld());
        // Any midge can win the level, not just the leader, but a touch outside GamePlay is
        // ignored.
        if (game != nullptr && game->GameState() == GameState::GamePlay) game->GameOver(true);
    }
    if (object.CompareTag(kObstacleTag) && _isLeader) {
        MidgesController* swarm = _controller.Get();
        if (swarm == nullptr) return;
        const float ox = other.GetTransform().Position().x;
        const float mx = GetTransform().Position().x;
        // The direction points at the obstacle and the limit lies 0.2 short of its centre on the
        // leader's side. With the obstacle at x = 0.5, a leader at 0.3 gives Right and 0.3, one at
        // 0.6 gives Left and 0.7. Equal x takes the Left branch.
        if (mx < ox) {
            swarm->Obstacle(engine::vectors::Right, ox - kObstacleMargin);
        } else {
            swarm->Obstacle(engine::vectors::Left, ox + kObstacleMargin);
        }
    }
}

void Midges::OnTriggerExit(engine::Collider& other) {
    if (!other.GetObject().CompareTag(kObstacleTag) || !_isLeader) return;
    if (MidgesController* swarm = _controller.Get()) swarm->ObstacleExit();
}

void Midges::OnDisable() {
    MidgesController* swarm = _controller.Get();
    // Also called as the scene goes, before or after the game controller: nothing is left to count.
    engine::World& world = GetObject().GetWorld();
    if (swarm == nullptr || world.IsDestroyingScene(GetObject().Scene()) || IGameController::Of(world) == nullptr) return;
    swarm->SetMidgeCounter(swarm->MidgeCounter() - 1);
    // Reads the counter back after setting it, so the text shows the value the swarm now holds.
    swarm->SetTextCounter(swarm->MidgeCounter());
}

// Spawns the copy beside this midge under the same parent and appends it to the swarm's list. It
// neither numbers the copy nor raises the counter. Appending can invalidate iterators, so do not
// call it from a loop over that list.
void Midges::NewMidges(const Midges& midges) {
    MidgesController* swarm = _controller.Get();
    if (swarm == nullptr) return;
    engine::Transform& self = GetTransform();
    engine::Vector3 position = self.Position();
    position.x += engine::Random::Range(-kNewMidgeSpreadX, kNewMidgeSpreadX);
    position.z += engine::Random::Range(-kNewMidgeSpreadZ, kNewMidgeSpreadZ);
    Midges& copy =
        GetObject().GetWorld().Instantiate(midges, position, engine::IdentityRotation(), self.Parent());
    copy.SetController(*swarm);
    swarm->Midges().emplace_back(&copy);
}

// The index must match the midge's place in the swarm's list, because Move follows the entry at
// index - 1: number 3 follows entry 2, and 0 leads.
void Midges::SetNumber(int index) {
    _isLeader = index == 0;
    _midgesIndex = index;
}

void Midges::Attack(engine::Transform& trWood, engine::Transform& pointForMidges) {
    _isAttack = true;
    _wood = trWood.GetObject().GetComponent<Wood>();
    engine::Transform* body = Body();
    if (body == nullptr) return;
    // The completion callback can run after the body is gone, so it holds a handle and checks it
    // again.
    engine::Ref<engine::Transform> bodyRef = body;
    // The target is read once, so a point that moves later is not followed. For a point at z = 10
    // the body arrives after 0.35 s, then creeps to 10.5 over another second.
    engine::TweenPosition(*body, pointForMidges.Position(), kFlyToBlockSeconds).OnComplete([bodyRef] {
        if (engine::Transform* b = bodyRef.Get()) {
            engine::TweenPositionZ(*b, b->Position().z + kCreepDistance, kCreepSeconds)
                .SetEase(engine::Ease::Linear);
        }
    });
}

void Midges::EndAttack() {
    _moveSpeedLeader = _defaulrMoveSpeedLeader;
    _isAttack = false;
    _endAttack = true;
    // The drift home lasts at most 1.5 s, so the body covers no more than about 1.5 times
    // _speedAfterEnadAttack in that time.
    engine::DelayedCall(kDriftBackSeconds, [this] {
        _endAttack = false;
    }).SetTarget(engine::Ref<engine::Object>(this));
}

}  // namespace midges
