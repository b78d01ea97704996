/*
 * Steers a bug swarm and changes its size. Drag events add up in _pendingMouseDelta until Update
 * turns them into a sideways target for the leader point. The size is kept twice, as the list
 * _bugs and as the number _bugCounter: gates that add bugs raise the number here, while each bug
 * lowers it when it is disabled. The list may hold inactive bugs until CheckBugsCount drops them,
 * and a loss is decided by the number alone.
 */
#include "game/bugs/bug_controller.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/runtime/input.h"
#include "engine/runtime/time.h"
#include "engine/runtime/trace.h"
#include "engine/runtime/tweening.h"
#include "engine/scene/world.h"
#include "framework/input/input_controller.h"
#include "game/audio/game_sounds.h"
#include "game/bugs/bug.h"
#include "game/flow/game_controller.h"
#include "game/flow/start_tap.h"

namespace midges {
namespace {

constexpr float kMultyBusySeconds = 2.0f;
constexpr float kAttackCooldownSeconds = 2.0f;

// Both tests are needed: a bug that RemoveFirst has switched off may still be reachable through
// its handle.
bool IsActiveBug(const engine::Ref<Bug>& bug) {
    const Bug* b = bug.Get();
    return b != nullptr && b->GetObject().ActiveSelf();
}

}  // namespace

void BugController::Describe(engine::TypeBuilder<BugController>& type) {
    type.Field("_pointForLeader", &BugController::_pointForLeader)
        .Field("_bugs", &BugController::_bugs)
        .Field("_pointsForBugs", &BugController::_pointsForBugs)
        .Field("_bugTemplate", &BugController::_bugTemplate)
        .Field("_textLabel", &BugController::_textLabel)
        .Field("_cameraFollowPoint", &BugController::_cameraFollowPoint)
        .Field("_moveSpeed", &BugController::_moveSpeed)
        .Field("_sideSpeedScaler", &BugController::_sideSpeedScaler)
        .Field("_lerpSmooth", &BugController::_lerpSmooth);
}

void BugController::Start() {
    if (tarnel::IInputController* input = tarnel::InputController::Instance()) {
        input->OnMouseHoldEvent().Subscribe({*this, &BugController::OnMouseHoldEvent});
        _subscribed = true;
    } else {
        engine::Log::Error("BugController: no input controller exists; the bugs cannot be steered");
    }
    // The list size is only the starting value; from here on the number is kept up separately.
    _bugCounter = static_cast<int32_t>(_bugs.size());
    SetTextCounter(_bugCounter);
    TraceCount();
}

// The flag limits unsubscribing to a subscription that was made, and makes a second call do
// nothing.
void BugController::OnDisable() {
    if (!_subscribed) return;
    if (tarnel::IInputController* input = tarnel::InputController::Instance()) {
        input->OnMouseHoldEvent().Unsubscribe({*this, &BugController::OnMouseHoldEvent});
    }
    _subscribed = false;
}

// Several events may arrive between two updates, so they are summed. The sum is cleared only when
// Update steers, so a drag made while the leader stands at a block still counts afterwards.
void BugController::OnMouseHoldEvent(const tarnel::IMouseData& mouseData) {
    _pendingMouseDelta += mouseData.FrameDragDelta();
}

void BugController::Update() {
    GameController* game = GameController::Instance();
    if (game == nullptr) return;
    // Nothing else starts play in this scene: the first tap does, as in the midge game.
    if (game->GameState() == GameState::TapToStart && TakeStartTap(GetObject().GetWorld())) {
        game->SetGameState(GameState::GamePlay);
        // Set by hand so that the touch that starts play can also steer.
        _isMouseInut = true;
    }
    // The state is read again here, so the frame of the starting tap already moves the leader.
    if (game->GameState() != GameState::GamePlay) return;
    if (engine::Input::GetMouseButtonDown(0)) _isMouseInut = true;
    if (engine::Input::GetMouseButtonUp(0)) _isMouseInut = false;
    // Tested after the mouse buttons, so that a press or release during an attack is not missed.
    if (!_isMove) return;
    engine::Transform& leader = *_pointForLeader;
    leader.Translate(engine::vectors::Forward * (_moveSpeed * engine::Time::DeltaTime()));
    const engine::Vector3 p = leader.Position();
    // The follow point stays at x = 0, so the view does not sway with the leader.
    if (engine::Transform* camera = _cameraFollowPoint.Get()) camera->SetPosition({0.0f, p.y, p.z});
    if (!_isMouseInut) return;
    // The drag counts as a share of the screen width: at a scaler of 0.01, 540 pixels on a screen
    // 1080 wide add 0.005.
    _pendingXPosition += _sideSpeedScaler * (_pendingMouseDelta.x / static_cast<float>(engine::Screen::Width()));
    // Clamping the target itself means that a drag past the edge builds up nothing that must be
    // dragged back first.
    _pendingXPosition = std::clamp(_pendingXPosition, -kSideBound, kSideBound);
    _pendingMouseDelta = engine::Vector2(0.0f);
    const float t = engine::Clamp01(_lerpSmooth);
    // Closes a fixed share of the gap per frame: at 0.05, a leader at x = 0 with a target of 0.4
    // moves to 0.02.
    leader.SetPosition({p.x + (_pendingXPosition - p.x) * t, p.y, p.z});
}

void BugController::AttackWood(engine::Transform& woodTr) {
    _isAttack = true;
    _isMove = false;
    _currentWoodAttack = &woodTr;
    for (const engine::Ref<::midges::Bug>& bug : _bugs) {
        if (::midges::Bug* b = bug.Get()) b->SetDestinationPoint(&woodTr);
    }
}

void BugController::ReturnBugsToRun() {
    // The leader moves again at once, but IsAttack stays true for two more seconds.
    engine::DelayedCall(kAttackCooldownSeconds, [this] {
        _isAttack = false;
    }).SetTarget(engine::Ref<engine::Object>(this));
    _isMove = true;
    _currentWoodAttack = nullptr;
    if (_pointsForBugs.empty()) {
        engine::Log::Error("BugController: '{}' has no _pointsForBugs; the bugs keep their destinations",
                           GetObject().Name());
        return;
    }
    for (std::size_t i = 0; i < _bugs.size(); ++i) {
        if (::midges::Bug* bug = _bugs[i].Get()) {
            // With 7 bugs and 3 points, bugs 0, 3 and 6 share point 0.
            bug->SetDestinationPoint(_pointsForBugs[i % _pointsForBugs.size()].Get());
        }
    }
}

// Active bugs move from _bugs to _collected, the operation runs over them, and they are then put
// back behind the new ones. Plus and Multiple raise the number here; Minus and Divide must not
// touch it, since each removed bug lowers it in Bug::OnDisable.
void BugController::Multy(MultyType multyType, int count) {
    _isInMulty = true;
    CollectActiveBugs();
    GameSounds::Play(multyType == MultyType::Plus || multyType == MultyType::Multiple ? GameSound::GateGrow
                                                                                      : GameSound::GateShrink);
    switch (multyType) {
        case MultyType::Plus:
            // With no bug left there is none to add next to: the count stays, and the check loses.
            if (_collected.empty() && count > 0) {
                engine::Log::Warning("BugController: Plus {} with no active bug; no bug is added", count);
            } else {
                AddNextTo(count);
                _bugCounter += count;
            }
            break;
        case MultyType::Multiple:
            MultiplyEach(count);
            _bugCounter *= count;
            break;
        case MultyType::Minus:
            RemoveFirst(count);
            break;
        case MultyType::Divide: {
            // Rounds down but leaves at least one: 10 divided by 3 keeps 3 and removes 7, while 2
            // divided by 5 gives 0 and removes just one bug. A count of 0 also removes one.
            const int32_t a = count != 0 ? _bugCounter / count : 0;
            RemoveFirst(a >= 1 ? _bugCounter - a : 1);
            break;
        }
    }
    SetTextCounter(_bugCounter);
    // Bugs just removed may return to the list here; the check below drops them because they are
    // inactive, so it has to come second.
    _bugs.insert(_bugs.end(), _collected.begin(), _collected.end());
    _collected.clear();
    if (GameController* game = GameController::Instance(); game != nullptr && game->BugController() != nullptr) {
        game->BugController()->CheckBugsCount();
    }
    engine::DelayedCall(kMultyBusySeconds, [this] {
        _isInMulty = false;
    }).SetTarget(engine::Ref<engine::Object>(this));
    TraceCount();
}

// Emptying _bugs lets NewBug append to it while the loops walk _collected, which therefore does
// not change under them.
void BugController::CollectActiveBugs() {
    _collected.clear();
    for (const engine::Ref<::midges::Bug>& bug : _bugs) {
        if (IsActiveBug(bug)) _collected.push_back(bug);
    }
    _bugs.clear();
}

// Goes round the bugs in turn: 5 additions to 3 bugs go next to 0, 1, 2, 0, 1. A positive count
// needs at least one collected bug, which Multy checks beforehand.
void BugController::AddNextTo(int count) {
    std::size_t cursor = 0;
    for (int n = 0; n < count; ++n) {
        _collected[cursor]->NewBug(*_bugTemplate);
        cursor = (cursor + 1) % _collected.size();
    }
}

// The original bug counts as one, so a count of 3 turns 4 bugs into 12 with 8 copies, and a count
// of 1 adds none.
void BugController::MultiplyEach(int count) {
    for (const engine::Ref<::midges::Bug>& bug : _collected) {
        for (int i = 1; i < count; ++i) bug->NewBug(*_bugTemplate);
    }
}

void BugController::RemoveFirst(int count) {
    engine::World& world = GetObject().GetWorld();
    // A negative count is raised to 0 before the cast, which would otherwise make it huge; a count
    // above the number of bugs removes them all.
    const std::size_t n = std::min(_collected.size(), static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < n; ++i) {
        engine::SceneObject& object = _collected[i]->GetObject();
        // Switching off comes first so that Bug::OnDisable lowers the count before Multy shows and
        // checks it.
        object.SetActive(false);
        world.Destroy(object);
    }
    if (n == _collected.size()) _collected.clear();
}

void BugController::SetTextCounter(int counter) {
    if (engine::TextMesh3D* label = _textLabel.Get()) label->SetText(fmt::format("{}", counter));
}

void BugController::BugListUpdate() {
    std::erase_if(_bugs, [](const engine::Ref<::midges::Bug>& bug) { return !IsActiveBug(bug); });
}

void BugController::CheckBugsCount() {
    BugListUpdate();
    if (_bugCounter > 0) return;
    if (engine::TextMesh3D* label = _textLabel.Get()) label->GetObject().SetActive(false);
    if (GameController* game = GameController::Instance()) game->GameOver(false);
}

void BugController::TraceCount() const {
    // Emits the number and the list length side by side, so a difference between them shows in the
    // trace.
    engine::Trace::Emit("bug_count", {{"count", _bugCounter}, {"listed", _bugs.size()}});
}

}  // namespace midges
