/*
 * During play, Update pushes the follow point forward each frame and eases it sideways towards the
 * drag gathered since the last one. The swarm is an ordered list with a separate count beside it.
 * Code that removes a midge deactivates it first, and a later list update drops it and numbers the
 * rest anew. A gate operation moves the active midges to a spare vector, works on that and joins
 * the two again. A block attack runs on timers: slow down, bite from the tail forwards, return to
 * the run. Bites that reach index 0 cancel the return and run the loss check.
 */
#include "game/swarm/midges_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/runtime/input.h"
#include "engine/runtime/random.h"
#include "engine/runtime/time.h"
#include "engine/runtime/trace.h"
#include "engine/runtime/tweening.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/tween/shortcuts.h"
#include "framework/input/input_controller.h"
#include "game/audio/game_sounds.h"
#include "game/blocks/wood.h"
#include "game/flow/game_controller.h"
#include "game/flow/start_tap.h"
#include "game/swarm/midges.h"

namespace midges {
namespace {

constexpr float kMultyBusySeconds = 2.0f;
constexpr float kCounterAnimationSeconds = 0.4f;
constexpr float kSlowDownSeconds = 0.2f;
constexpr float kBiteSecondsPerCounter = 0.1f;
// Counted from the planned end of the biting, while the bites start 0.35 s late. A block counter
// of 10 gives bites from 0.35 s to 1.35 s and the return at 1.6 s.
constexpr float kReturnAfterBitesSeconds = 0.6f;
constexpr float kBitesStartSeconds = 0.35f;
constexpr float kEatenComponentLifetime = 0.1f;
// The run resumes at this fixed speed, whatever the speed was before the block.
constexpr float kRunSpeedAfterBlock = 1.5f;
constexpr float kSpeedUpSeconds = 0.4f;
constexpr float kAttackCooldownSeconds = 1.25f;

// A deactivated midge fails this test at once, even while its destruction is still pending, so
// lists can drop it without waiting.
bool IsActiveMidge(const engine::Ref<Midges>& midge) {
    const Midges* m = midge.Get();
    return m != nullptr && m->GetObject().ActiveSelf();
}

}  // namespace

// Update uses both follow points without a null check, so they must be set before play starts.
void MidgesController::Describe(engine::TypeBuilder<MidgesController>& type) {
    type.Field("_folowPointTransform", &MidgesController::_folowPointTransform)
        .Field("_cameraFollowPoint", &MidgesController::_cameraFollowPoint)
        .Field("_midges", &MidgesController::_midges)
        .Field("_midgesTemplate", &MidgesController::_midgesTemplate)
        .Field("_textLabel", &MidgesController::_textLabel)
        .Field("_moveSpeed", &MidgesController::_moveSpeed)
        .Field("_sideSpeedScaler", &MidgesController::_sideSpeedScaler)
        .Field("_lerpSmooth", &MidgesController::_lerpSmooth)
        .Field("_clampDefault", &MidgesController::_clampDefault);
}

void MidgesController::Start() {
    if (tarnel::IInputController* input = tarnel::InputController::Instance()) {
        input->OnMouseHoldEvent().Subscribe({*this, &MidgesController::OnMouseHoldEvent});
        _subscribed = true;
    } else {
        engine::Log::Error("MidgesController: no input controller exists; the swarm cannot be steered");
    }
    // The count starts from the list length, so an empty entry in the list would be counted too.
    _midgeCounter = static_cast<int32_t>(_midges.size());
    SetTextCounter(_midgeCounter);
    _clampLeft = _clampDefault.x;
    _clampRight = _clampDefault.y;
    // Kept so that ReturnMidgessToRun can put the follow point back after an attack.
    _mainFolowPoint = _folowPointTransform;
    TraceCount();
}

void MidgesController::OnDisable() {
    if (!_subscribed) return;
    if (tarnel::IInputController* input = tarnel::InputController::Instance()) {
        input->OnMouseHoldEvent().Unsubscribe({*this, &MidgesController::OnMouseHoldEvent});
    }
    _subscribed = false;
}

void MidgesController::OnMouseHoldEvent(const tarnel::IMouseData& mouseData) {
    // Drag adds up here because several events may arrive before MouseInput uses the sum and
    // clears it.
    _pendingMouseDelta += mouseData.FrameDragDelta();
}

void MidgesController::Update() {
    GameController* game = GameController::Instance();
    if (game == nullptr) return;
    // The tap that starts play also switches steering on, so the same press can go straight on as
    // a drag. The state is read again below, which lets movement begin in this very frame.
    if (game->GameState() == GameState::TapToStart && TakeStartTap(GetObject().GetWorld())) {
        game->SetGameState(GameState::GamePlay);
        _isMouseInut = true;
    }
    if (game->GameState() != GameState::GamePlay) return;
    if (engine::Input::GetMouseButtonDown(0)) _isMouseInut = true;
    if (engine::Input::GetMouseButtonUp(0)) _isMouseInut = false;

    engine::Transform& point = *_folowPointTransform;
    point.Translate(engine::vectors::Forward * (_moveSpeed * engine::Time::DeltaTime()));
    const engine::Vector3 p = point.Position();
    // x stays 0, so the camera follows the run but does not sway with the steering.
    _cameraFollowPoint->SetPosition({0.0f, p.y, p.z});
    MouseInput();
}

void MidgesController::MouseInput() {
    if (!_isMouseInut) return;
    engine::Transform& point = *_folowPointTransform;
    const engine::Vector3 p = point.Position();
    // The drag counts as a share of the screen width, so the same gesture steers alike at
    // different resolutions. With a scaler of 2, a drag over a quarter of the width moves the
    // target by 0.5.
    _pendingXPosition +=
        _sideSpeedScaler * (_pendingMouseDelta.x / static_cast<float>(engine::Screen::Width()));
    // Clamping the stored target, not just the point, keeps a drag beyond the bound from piling
    // up; dragging back then takes effect immediately.
    _pendingXPosition = std::clamp(_pendingXPosition, _clampLeft, _clampRight);
    _pendingMouseDelta = engine::Vector2(0.0f);
    const float t = engine::Clamp01(_lerpSmooth);
    // Each call closes the share t of the remaining gap. With t = 0.05 and a target of 0.8, x goes
    // from 0 to 0.04 and then to 0.078.
    point.SetPosition({p.x + (_pendingXPosition - p.x) * t, p.y, p.z});
}

// Only the bound changes here. The point is not moved until MouseInput clamps its target and eases
// towards it. A direction other than exactly Left sets the right bound.
void MidgesController::Obstacle(engine::Vector3 dir, float posXClamp) {
    if (dir == engine::vectors::Left) {
        _clampLeft = posXClamp;
    } else {
        _clampRight = posXClamp;
    }
    engine::Trace::Emit("obstacle_bounds",
                        {{"left", _clampLeft}, {"right", _clampRight}, {"cause", "enter"}});
}

void MidgesController::ObstacleExit() {
    _clampLeft = _clampDefault.x;
    _clampRight = _clampDefault.y;
    engine::Trace::Emit("obstacle_bounds", {{"left", _clampLeft}, {"right", _clampRight}, {"cause", "exit"}});
}

void MidgesController::Multy(MultyType multyType, int count) {
    _isInMulty = true;
    // From here to the insert below, _midges holds only the copies made by this operation. The old
    // midges are joined on behind them, so new copies come first in the order.
    CollectActiveMidges();
    const int from = _midgeCounter;
    GameSounds::Play(multyType == MultyType::Plus || multyType == MultyType::Multiple
                         ? GameSound::GateGrow
                         : GameSound::GateShrink);
    switch (multyType) {
        case MultyType::Plus:
            if (HasMidgesFor(multyType, count)) {
                AddNextTo(count);
                _midgeCounter += count;
            }
            SetCounterTextAnimation(from, _midgeCounter);
            break;
        case MultyType::Multiple:
            MultiplyEach(count);
            _midgeCounter *= count;
            SetCounterTextAnimation(from, _midgeCounter);
            break;
        case MultyType::Minus:
            // Nothing is subtracted from the count here, since a midge lowers it itself when
            // deactivated; subtracting again would count the loss twice.
            if (HasMidgesFor(multyType, count)) RemoveFront(count);
            SetCounterTextAnimation(from, _midgeCounter);
            break;
        case MultyType::Divide:
            break;
    }
    _midges.insert(_midges.end(), _collected.begin(), _collected.end());
    _collected.clear();
    if (GameController* game = GameController::Instance();
        game != nullptr && game->MidgesController() != nullptr) {
        // Must come after the insert: it drops the midges RemoveFront deactivated, numbers the
        // joined list and judges the final count.
        game->MidgesController()->CheckMidgesCount();
    }
    engine::DelayedCall(kMultyBusySeconds, [this] {
        _isInMulty = false;
    }).SetTarget(engine::Ref<engine::Object>(this));
    TraceCount();
}

// Copies are appended to _midges while the loops walk _collected, so growing the swarm cannot
// disturb the iteration.
void MidgesController::CollectActiveMidges() {
    _collected.clear();
    for (const engine::Ref<::midges::Midges>& midge : _midges) {
        if (IsActiveMidge(midge)) _collected.push_back(midge);
    }
    _midges.clear();
}

// With no active midge left there is nothing to add next to or to remove: the swarm is gone,
// and the check after the operation decides the attempt on the count as it stands.
bool MidgesController::HasMidgesFor(MultyType multyType, int count) const {
    // A count below 1 passes even for an empty swarm, because the loops that follow then touch no
    // midge.
    if (count < 1 || !_collected.empty()) return true;
    engine::Log::Warning("MidgesController: {} {} with no active midge; the swarm is left as it is",
                         engine::EnumName(multyType), count);
    return false;
}

// Spreads the copies round the swarm in turn: 5 copies for 3 midges go next to 0, 1, 2, 0, 1. With
// a count of 1 or more _collected must not be empty, which HasMidgesFor ensures.
void MidgesController::AddNextTo(int count) {
    std::size_t cursor = 0;
    for (int i = 0; i < count; ++i) {
        _collected[cursor]->NewMidges(*_midgesTemplate);
        cursor = (cursor + 1) % _collected.size();
    }
}

void MidgesController::MultiplyEach(int count) {
    for (const engine::Ref<::midges::Midges>& midge : _collected) {
        // Starting at 1 counts the original as one of the results: 4 midges times 3 make 8 copies,
        // 12 in all.
        for (int i = 1; i < count; ++i) midge->NewMidges(*_midgesTemplate);
    }
}

void MidgesController::RemoveFront(int count) {
    // The cast to an unsigned type below would turn a negative count into a huge one.
    if (count < 1) return;
    engine::World& world = GetObject().GetWorld();
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        engine::SceneObject& object = _collected[i]->GetObject();
        object.SetActive(false);
        world.Destroy(object);
        // Taking 8 from 5 midges stops after the fifth. With a smaller count the removed midges
        // stay in _collected, inactive, until the list update drops them.
        if (i + 1 >= _collected.size()) {
            _collected.clear();
            break;
        }
    }
}

void MidgesController::SetTextCounter(int counter) {
    if (engine::TextMesh3D* label = _textLabel.Get()) label->SetText(fmt::format("{}K", counter));
}

// Only the label runs through the numbers; _midgeCounter already has its final value. Fractions
// are cut off, so 12.7 shows as 12.
void MidgesController::SetCounterTextAnimation(int from, int to) {
    engine::TweenFloat(static_cast<float>(from), static_cast<float>(to), kCounterAnimationSeconds,
                       [this](float value) { SetTextCounter(static_cast<int>(value)); })
        .SetEase(engine::Ease::Linear)
        .SetTarget(engine::Ref<engine::Object>(this));
}

void MidgesController::MidgeListUpdate() {
    std::erase_if(_midges, [](const engine::Ref<::midges::Midges>& midge) { return !IsActiveMidge(midge); });
    for (std::size_t i = 0; i < _midges.size(); ++i) _midges[i]->SetNumber(static_cast<int>(i));
}

void MidgesController::CheckMidgesCount() {
    MidgeListUpdate();
    // The count decides the loss, not the list length, so it must be up to date before this call.
    if (_midgeCounter > 0) return;
    if (engine::TextMesh3D* label = _textLabel.Get()) label->GetObject().SetActive(false);
    if (GameController* game = GameController::Instance()) game->GameOver(false);
}

void MidgesController::AttackWood(Wood& wood,
                                  const std::vector<engine::Ref<engine::Transform>>& pointForMidges) {
    engine::Transform& woodTransform = wood.GetTransform();
    if (pointForMidges.empty()) {
        engine::Log::Error("MidgesController: block '{}' has no points for midges; they attack its centre",
                           wood.GetObject().Name());
    }
    const int points = static_cast<int>(pointForMidges.size());
    for (const engine::Ref<::midges::Midges>& midge : _midges) {
        if (midge == nullptr) continue;
        engine::Transform* point =
            points > 0 ? pointForMidges[engine::Random::Range(0, points)].Get() : nullptr;
        midge->Attack(woodTransform, point != nullptr ? *point : woodTransform);
    }
    _isAttack = true;
    _isMove = false;
    _currentWoodAttack = &woodTransform;
    engine::TweenFloat(_moveSpeed, _moveSpeed / 2.0f, kSlowDownSeconds, [this](float value) {
        _moveSpeed = value;
    }).SetTarget(engine::Ref<engine::Object>(this));
    const float timeToAttack = static_cast<float>(wood.WoodCounter()) * kBiteSecondsPerCounter;
    // Scheduled apart from the bites, so the swarm still returns if the block is gone before they
    // start.
    _returnTween = engine::DelayedCall(timeToAttack + kReturnAfterBitesSeconds, [this] {
                       ReturnMidgessToRun();
                   }).SetTarget(engine::Ref<engine::Object>(this));
    engine::Ref<Wood> woodRef = &wood;
    _attackTween = engine::DelayedCall(kBitesStartSeconds, [this, woodRef, timeToAttack] {
                       StartBites(woodRef, timeToAttack);
                   }).SetTarget(engine::Ref<engine::Object>(this));
}

void MidgesController::StartBites(engine::Ref<Wood> wood, float timeToAttack) {
    if (wood == nullptr) return;
    const int from = static_cast<int>(_midges.size());
    // The value serves as a list index, going down from the tail. 30 midges against a counter of
    // 10 run from 30 to 19; index 30 lies past the end and eats nothing. 5 midges against 8 head
    // for -4, and Bite stops the run at the front.
    const int to = from - wood->WoodCounter() - 1;
    // The callback keeps the index reached by the previous update, which Bite needs to catch up
    // after a long frame.
    _floatTween = engine::TweenFloat(static_cast<float>(from), static_cast<float>(to), timeToAttack,
                                     [this, wood, previous = from](float value) mutable {
                                         previous = Bite(wood, value, previous);
                                     })
                      .SetEase(engine::Ease::Linear)
                      .OnComplete([this] { MidgeListUpdate(); })
                      .SetTarget(engine::Ref<engine::Object>(this));
}

int MidgesController::Bite(const engine::Ref<Wood>& wood, float value, int previous) {
    int c = static_cast<int>(value);
    if (c >= 0) {
        SetTextCounter(c);
        EatAt(c, wood);
    } else {
        // A long frame carried the tween past the front: the midges it passed over are eaten
        // as well, the leader last, as a steady frame rate would have done.
        SetTextCounter(0);
        // Starts just below the last index handled: with previous at 2 and a value of -1.2, midges
        // 1 and 0 are eaten.
        for (int i = std::min(previous, static_cast<int>(_midges.size())) - 1; i >= 0; --i) EatAt(i, wood);
        c = 0;
    }
    if (c != 0) return c;
    // Index 0 is eaten, so no swarm is left to return. Killing without completing keeps
    // ReturnMidgessToRun and the list update on completion from running; the check below updates
    // the list instead.
    _returnTween.Kill(false);
    _attackTween.Kill(false);
    _floatTween.Kill(false);
    if (GameController* game = GameController::Instance();
        game != nullptr && game->MidgesController() != nullptr) {
        game->MidgesController()->CheckMidgesCount();
    }
    return c;
}

void MidgesController::EatAt(int index, const engine::Ref<Wood>& wood) {
    if (index >= static_cast<int>(_midges.size())) return;
    const engine::Ref<::midges::Midges>& midge = _midges[static_cast<std::size_t>(index)];
    // Several frames can yield the same index, and this keeps one midge from being bitten twice.
    // Eaten midges stay in the list, so the other indices do not shift during the run.
    if (!IsActiveMidge(midge)) return;
    midge->GetObject().SetActive(false);
    GetObject().GetWorld().Destroy(*midge, kEatenComponentLifetime);
    Wood* block = wood.Get();
    if (block == nullptr) return;
    block->SetText();
    GameSounds::Play(GameSound::Bite);
    if (engine::Trace::Enabled()) {
        engine::Trace::Emit("block_bite", {{"block", block->GetObject().Name()},
                                           {"index", index},
                                           {"shown", block->WoodCounter() + 1},
                                           {"count", _midgeCounter}});
    }
}

void MidgesController::ReturnMidgessToRun() {
    // Movement is flagged at once, but _isAttack stays set for another 1.25 s.
    _isMove = true;
    engine::TweenFloat(_moveSpeed, kRunSpeedAfterBlock, kSpeedUpSeconds, [this](float value) {
        _moveSpeed = value;
    }).SetTarget(engine::Ref<engine::Object>(this));
    engine::DelayedCall(kAttackCooldownSeconds, [this] {
        _isAttack = false;
    }).SetTarget(engine::Ref<engine::Object>(this));
    for (const engine::Ref<::midges::Midges>& midge : _midges) {
        if (midge != nullptr) midge->EndAttack();
    }
    _folowPointTransform = _mainFolowPoint;
    _currentWoodAttack = nullptr;
}

void MidgesController::TraceCount() const {
    engine::Trace::Emit("swarm_count", {{"count", _midgeCounter}, {"listed", _midges.size()}});
}

}  // namespace midges
