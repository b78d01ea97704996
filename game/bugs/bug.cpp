/*
 * Walks a bug towards a target point, turns its models to the camera and takes it out of the
 * swarm's count when it is disabled. The nav agent only plans: during play, Walk reads its
 * velocity, moves the rigidbody and hands the new position back on each fixed step. SetController
 * has to come before Start, which picks the nearest of the controller's points; a bug without a
 * destination stands still.
 */
#include "game/bugs/bug.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/runtime/random.h"
#include "engine/runtime/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/shortcuts.h"
#include "game/bugs/bug_controller.h"
#include "game/state/game_flow.h"

namespace midges {
namespace {

constexpr float kFarthestPoint = 1000.0f;
constexpr float kNewBugSpreadX = 0.0075f;
constexpr float kNewBugSpreadZ = 0.005f;
constexpr float kShortestBob = 0.75f;
constexpr float kLongestBob = 1.1f;
constexpr float kBloodSeconds = 2.0f;
// Compared with a squared length, so it stands for a distance of 0.00001.
constexpr float kFacingEpsilon = 1e-10f;

}  // namespace

void Bug::Describe(engine::TypeBuilder<Bug>& type) {
    type.Field("_agent", &Bug::_agent)
        .Field("_rigidBody", &Bug::_rigidBody)
        .Field("_bugModel", &Bug::_bugModel)
        .Field("_blood", &Bug::_blood)
        .Field("_yMoveUp", &Bug::_yMoveUp)
        .Field("_yMoveDown", &Bug::_yMoveDown)
        .Field("_yCenter", &Bug::_yCenter);
}

void Bug::Start() {
    if (engine::NavMeshAgent* agent = _agent.Get()) {
        // Walk moves the body itself; an agent that also moved the object would work against it.
        agent->updatePosition = false;
        agent->updateRotation = false;
    } else {
        engine::Log::Error("Bug: '{}' has no _agent; it cannot walk", GetObject().Name());
    }
    for (const engine::Ref<engine::SceneObject>& model : _bugModel) SetModelAnimation(model);
    // Replaces any destination set before Start.
    NewPointForBug();
}

// Each finished move starts the next with a new height and duration, so the bobbing keeps itself
// going; the null check ends it once the model is gone.
void Bug::SetModelAnimation(const engine::Ref<engine::SceneObject>& model) {
    engine::SceneObject* object = model.Get();
    if (object == nullptr) return;
    const float height = engine::Random::Range(_yMoveDown, _yMoveUp);
    const float seconds = engine::Random::Range(kShortestBob, kLongestBob);
    _animationTween = engine::TweenLocalAxis(object->GetTransform(), 1, height, seconds)
                          .OnComplete([this, model] { SetModelAnimation(model); })
                          .SetTarget(engine::Ref<engine::Object>(this));
}

void Bug::FixedUpdate() {
    FaceCamera();
    const GameState state = StateOf(GetObject().GetWorld());
    if (state == GameState::GamePlay) {
        _isMove = true;
        Walk();
    } else if (state == GameState::GameOver && _isMove) {
        _isMove = false;
    }
}

void Bug::FaceCamera() {
    const IGameController* game = IGameController::Of(GetObject().GetWorld());
    const engine::Transform* camera = game != nullptr ? game->MainCameraTr() : nullptr;
    if (camera == nullptr) return;
    const engine::Vector3 eye = camera->Position();
    for (const engine::Ref<engine::SceneObject>& model : _bugModel) {
        engine::SceneObject* object = model.Get();
        if (object == nullptr) continue;
        engine::Transform& transform = object->GetTransform();
        const engine::Vector3 look = eye - transform.Position();
        // A model at the camera's own position has no direction to look in.
        if (glm::dot(look, look) > kFacingEpsilon) transform.SetRotation(engine::LookRotation(look));
    }
}

void Bug::Walk() {
    engine::NavMeshAgent* agent = _agent.Get();
    engine::Rigidbody* body = _rigidBody.Get();
    if (agent == nullptr || body == nullptr) return;
    // A bug without a destination stands where it is.
    const engine::Transform* destination = _transformForBug.Get();
    // The path is worked out again on each step, so the bug follows a destination that moves. When
    // no path is found, dropping the old one keeps the agent from walking on along it.
    if (destination == nullptr || !agent->CalculatePath(destination->Position(), _path)) {
        agent->ResetPath();
    } else {
        agent->SetPath(_path);
    }
    engine::Vector3 velocity = agent->Velocity();
    // Only x and z count: in a 0.02 s step, a velocity of (0.5, 0.2, 1) moves the body by 0.01 in
    // x and 0.02 in z, and y is held at 0.
    velocity.y = 0.0f;
    engine::Vector3 position = body->Position() + velocity * engine::Time::DeltaTime();
    position.y = 0.0f;
    body->MovePosition(position);
    // With updatePosition off, the agent must be told where the body went, or its own position
    // would drift away.
    agent->SetNextPosition(position);
}

void Bug::OnTriggerEnter(engine::Collider& other) {
    if (!other.GetObject().CompareTag("Finish")) return;
    IGameController* game = IGameController::Of(GetObject().GetWorld());
    if (game != nullptr && game->GameState() == GameState::GamePlay) game->GameOver(true);
}

void Bug::OnDisable() {
    BugController* swarm = _controller.Get();
    // Also called as the scene goes, after the game controller or the swarm's: nothing is left
    // to count or burst.
    if (swarm == nullptr || !swarm->IsActiveAndEnabled()) return;
    if (IGameController::Of(GetObject().GetWorld()) == nullptr) return;
    swarm->SetBugCounter(swarm->BugCounter() - 1);
    swarm->SetTextCounter(swarm->BugCounter());
    _animationTween.Kill(false);
    Burst();
}

void Bug::Burst() {
    engine::ParticleEffect* blood = _blood.Get();
    if (blood == nullptr) return;
    engine::Transform& transform = blood->GetTransform();
    if (!_bugModel.empty() && _bugModel.front()) transform.SetPosition(_bugModel.front()->GetTransform().Position());
    // Detached because the bug is being disabled and would hide the effect with it; on its own,
    // the effect needs the timed Destroy below to be removed.
    transform.SetParent(nullptr, true);
    blood->Play();
    GetObject().GetWorld().Destroy(blood->GetObject(), kBloodSeconds);
}

void Bug::SetDestinationPoint(engine::Transform* tr) {
    _transformForBug = tr;
}

void Bug::SetController(BugController& controller) {
    _controller = controller;
}

void Bug::NewPointForBug() {
    BugController* swarm = _controller.Get();
    engine::Transform* best = nullptr;
    if (swarm != nullptr) {
        const engine::Vector3 here = GetTransform().Position();
        float bestDistance = kFarthestPoint;
        for (const engine::Ref<engine::Transform>& point : swarm->PointsForBugs()) {
            engine::Transform* candidate = point.Get();
            if (candidate == nullptr) continue;
            const float distance = glm::distance(candidate->Position(), here);
            // Strictly less, so the first of two equally near points wins. A point 1000 or more
            // away is not chosen, and if none qualifies the destination is cleared.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = candidate;
            }
        }
    }
    _transformForBug = best;
}

void Bug::NewBug(const Bug& bugpref) {
    BugController* swarm = _controller.Get();
    if (swarm == nullptr) return;
    engine::Transform& self = GetTransform();
    engine::Vector3 position = self.Position();
    position.x += engine::Random::Range(-kNewBugSpreadX, kNewBugSpreadX);
    position.z += engine::Random::Range(-kNewBugSpreadZ, kNewBugSpreadZ);
    Bug& copy = GetObject().GetWorld().Instantiate(bugpref, position, engine::IdentityRotation(), self.Parent());
    // The copy needs the controller to find its point in Start and to lower the count in
    // OnDisable.
    copy.SetController(*swarm);
    // Re-aims this bug; the copy chooses its own point in Start.
    NewPointForBug();
    swarm->Bug().emplace_back(&copy);
}

}  // namespace midges
