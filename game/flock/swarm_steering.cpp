/*
 * Holds what a swarm controller needs for steering, its label, losing and gate timing. Input
 * events only add up the drag; Steer, called by the controller every frame, starts play on a tap,
 * moves the point forward and turns the stored drag into a sideways target. BeginGateOperation and
 * EndGateOperation bracket a gate operation, and the busy flag outlasts it by kMultyBusySeconds.
 */
#include "game/flock/swarm_steering.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/runtime/input.h"
#include "engine/runtime/time.h"
#include "engine/runtime/tweening.h"
#include "engine/scene/component_type.h"
#include "engine/scene/world.h"
#include "framework/input/input_controller.h"
#include "framework/time/time_manager.h"
#include "game/audio/game_sounds.h"
#include "game/haptics/game_haptics.h"
#include "game/state/game_flow.h"
#include "game/state/start_tap.h"

namespace midges {
namespace {

constexpr float kMultyBusySeconds = 2.0f;

// Paused, the screen's buttons take the finger: it neither steers nor starts play.
bool Paused() {
    // Without a time manager the game counts as not paused.
    const tarnel::ITimeManager* time = tarnel::TimeManager::Instance();
    return time != nullptr && time->IsPaused();
}

}  // namespace

void SwarmSteering::ClaimSwarm() {
    Claim({.refuse = engine::ClaimRules::Refuse::Never, .keepAcrossScenes = false});
}

void SwarmSteering::SubscribeInput() {
    if (tarnel::IInputController* input = tarnel::InputController::Instance()) {
        input->OnMouseHoldEvent().Subscribe({*this, &SwarmSteering::OnMouseHoldEvent});
        // Remembered so that OnDisable undoes only a subscription that was made.
        _subscribed = true;
    } else {
        engine::Log::Error("{}: no input controller exists; the swarm cannot be steered", Type().Name());
    }
}

void SwarmSteering::OnDisable() {
    if (!_subscribed) return;
    // Looked up again rather than stored, since the input controller may already be gone.
    if (tarnel::IInputController* input = tarnel::InputController::Instance()) {
        input->OnMouseHoldEvent().Unsubscribe({*this, &SwarmSteering::OnMouseHoldEvent});
    }
    _subscribed = false;
}

void SwarmSteering::OnMouseHoldEvent(const tarnel::IMouseData& mouseData) {
    if (Paused()) return;
    // Drag made while the swarm stands still, as during an attack, is kept too and takes effect on
    // the first advancing frame with the pointer down.
    _pendingMouseDelta += mouseData.FrameDragDelta();
}

IGameController* SwarmSteering::Game() const {
    return IGameController::Of(GetObject().GetWorld());
}

void SwarmSteering::Steer(engine::Transform& point, bool advance, float clampLeft, float clampRight) {
    IGameController* game = Game();
    if (game == nullptr) return;
    // The state and pause tests come first, so TakeStartTap is asked only when a tap may really
    // start play.
    if (game->GameState() == GameState::TapToStart && !Paused() && TakeStartTap(GetObject().GetWorld())) {
        game->SetGameState(GameState::GamePlay);
        // The starting tap counts as a held pointer, so the same touch can go on to steer.
        _isMouseInut = true;
    }
    if (game->GameState() != GameState::GamePlay) return;
    if (engine::Input::GetMouseButtonDown(0)) _isMouseInut = true;
    // Release is tested after press, so a press and release within one frame ends as released.
    if (engine::Input::GetMouseButtonUp(0)) _isMouseInut = false;
    // Paused, time stands still, and so does the sideways ease, which counts frames.
    if (!advance || engine::Time::DeltaTime() <= 0.0f) return;

    point.Translate(engine::vectors::Forward * (_moveSpeed * engine::Time::DeltaTime()));
    const engine::Vector3 p = point.Position();
    // The follow point takes height and depth but keeps x at 0, so the view does not swing with
    // the steering.
    if (engine::Transform* camera = _cameraFollowPoint.Get()) camera->SetPosition({0.0f, p.y, p.z});
    // Without the pointer down the drag keeps accumulating for later.
    if (!_isMouseInut) return;
    // A drag over the full screen width moves the target by _sideSpeedScaler: at 2, 108 pixels on
    // a 1080 pixel wide screen add 0.2.
    _pendingXPosition +=
        _sideSpeedScaler * (_pendingMouseDelta.x / static_cast<float>(engine::Screen::Width()));
    // Clamping the stored target drops drag beyond the edge, so turning back responds at once.
    _pendingXPosition = std::clamp(_pendingXPosition, clampLeft, clampRight);
    // The drag must be cleared once used, or it would be added again on the next frame.
    _pendingMouseDelta = engine::Vector2(0.0f);
    const float t = engine::Clamp01(_lerpSmooth);
    // Only x is eased, by a fixed share of the remaining way per frame; a _lerpSmooth of 1 or more
    // reaches the target at once.
    point.SetPosition({p.x + (_pendingXPosition - p.x) * t, p.y, p.z});
}

void SwarmSteering::WriteLabel(const std::string& text) {
    if (engine::TextMesh3D* label = _textLabel.Get()) label->SetText(text);
}

void SwarmSteering::LoseIfEmpty(int32_t count) {
    if (count > 0) return;
    if (engine::TextMesh3D* label = _textLabel.Get()) label->GetObject().SetActive(false);
    if (IGameController* game = Game()) game->GameOver(false);
}

void SwarmSteering::BeginGateOperation(MultyType multyType) {
    // Set before any bug changes, so the swarm is already busy while members are added or removed.
    _isInMulty = true;
    const bool grows = multyType == MultyType::Plus || multyType == MultyType::Multiple;
    GameSounds::Play(grows ? GameSound::GateGrow : GameSound::GateShrink);
    PlayHaptic(grows ? GameHaptic::GateGrow : GameHaptic::GateShrink);
}

void SwarmSteering::EndGateOperation() {
    engine::DelayedCall(kMultyBusySeconds, [this] {
        _isInMulty = false;
    }).SetTarget(engine::Ref<engine::Object>(this));
}

}  // namespace midges
