/*
 * Turns gates and blocks into changes of one ordered midge list and of the count shown on the
 * label. Multy works a gate off at once. A block attack is spread over time: AttackWood sends the
 * midges off and sets two delayed calls, StartBites lets an index fall from the tail towards the
 * leader, Bite and EatAt deactivate the midges it reaches, and ReturnMidgessToRun sends the
 * survivors on. Eaten midges keep their places until MidgeListUpdate drops them, so indices hold
 * during the bites. When the index reaches the leader, the pending return is killed and
 * CheckMidgesCount decides the attempt.
 */
#include "game/swarm/midges_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/runtime/random.h"
#include "engine/runtime/trace.h"
#include "engine/runtime/tweening.h"
#include "engine/scene/world.h"
#include "engine/tween/shortcuts.h"
#include "game/audio/game_sounds.h"
#include "game/haptics/game_haptics.h"
#include "game/blocks/wood.h"
#include "game/flock/swarm_list.h"
#include "game/swarm/midges.h"

namespace midges {
namespace {

constexpr float kCounterAnimationSeconds = 0.4f;
constexpr float kSlowDownSeconds = 0.2f;
constexpr float kBiteSecondsPerCounter = 0.1f;
// Counted from the start of the attack, like kBitesStartSeconds. A block counter of 10 gives 1.0 s
// of biting, from 0.35 s to 1.35 s, and the return at 1.6 s; a value below kBitesStartSeconds
// would send the midges back while they are still being eaten.
constexpr float kReturnAfterBitesSeconds = 0.6f;
constexpr float kBitesStartSeconds = 0.35f;
constexpr float kEatenComponentLifetime = 0.1f;
constexpr float kRunSpeedAfterBlock = 1.5f;
constexpr float kSpeedUpSeconds = 0.4f;
constexpr float kAttackCooldownSeconds = 1.25f;

}  // namespace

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

void MidgesController::Awake() {
    ClaimSwarm();
    for (const engine::Ref<::midges::Midges>& midge : _midges) {
        if (midge) midge->SetController(*this);
    }
}

void MidgesController::Start() {
    SubscribeInput();
    _midgeCounter = static_cast<int32_t>(_midges.size());
    SetTextCounter(_midgeCounter);
    _clampLeft = _clampDefault.x;
    _clampRight = _clampDefault.y;
    _mainFolowPoint = _folowPointTransform;
    TraceCount();
}

void MidgesController::Update() {
    Steer(*_folowPointTransform, true, _clampLeft, _clampRight);
}

bool MidgesController::IsFront(const engine::SceneObject& object) const {
    if (!object.CompareTag(::midges::Midges::kTag)) return false;
    const ::midges::Midges* midge = object.GetComponent<::midges::Midges>();
    return midge != nullptr && midge->IsLeader();
}

engine::Transform* MidgesController::Leader() const {
    for (const engine::Ref<::midges::Midges>& midge : _midges) {
        if (midge.Get() != nullptr) return &midge->GetTransform();
    }
    return nullptr;
}

// The comparison is exact, so any dir other than engine::vectors::Left moves the right bound.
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
    BeginGateOperation(multyType);
    // The operation walks _collected because NewMidges appends to _midges, and a vector that grows
    // while it is walked invalidates its iterators.
    CollectActive(_midges, _collected);
    const int from = _midgeCounter;
    const auto add = [this](::midges::Midges& midge) { midge.NewMidges(*_midgesTemplate); };
    switch (multyType) {
        case MultyType::Plus:
            if (HasMidgesFor(multyType, count)) {
                AddNextTo(_collected, count, add);
                _midgeCounter += count;
            }
            SetCounterTextAnimation(from, _midgeCounter);
            break;
        case MultyType::Multiple:
            MultiplyEach(_collected, count, add);
            _midgeCounter *= count;
            SetCounterTextAnimation(from, _midgeCounter);
            break;
        case MultyType::Minus:
            // Nothing is subtracted here, since a midge lowers the count itself when it is
            // deactivated; a subtraction would count it twice.
            if (HasMidgesFor(multyType, count)) RemoveFront(GetObject().GetWorld(), _collected, count);
            SetCounterTextAnimation(from, _midgeCounter);
            break;
        case MultyType::Divide:
            break;
    }
    // The list must be whole again before CheckMidgesCount, which numbers the midges by their
    // place in it.
    _midges.insert(_midges.end(), _collected.begin(), _collected.end());
    _collected.clear();
    CheckMidgesCount();
    EndGateOperation();
    TraceCount();
}

// With no active midge left there is nothing to add next to or to remove: the swarm is gone,
// and the check after the operation decides the attempt on the count as it stands.
bool MidgesController::HasMidgesFor(MultyType multyType, int count) const {
    if (count < 1 || !_collected.empty()) return true;
    engine::Log::Warning("MidgesController: {} {} with no active midge; the swarm is left as it is",
                         engine::EnumName(multyType), count);
    return false;
}

void MidgesController::SetTextCounter(int counter) {
    WriteLabel(fmt::format("{}K", counter));
}

// The cast cuts off the fraction, so the label steps through whole numbers: from 10 to 30 it reads
// 15 after 0.1 s, a quarter of the way.
void MidgesController::SetCounterTextAnimation(int from, int to) {
    engine::TweenFloat(static_cast<float>(from), static_cast<float>(to), kCounterAnimationSeconds,
                       [this](float value) { SetTextCounter(static_cast<int>(value)); })
        .SetEase(engine::Ease::Linear)
        .SetTarget(engine::Ref<engine::Object>(this));
}

void MidgesController::MidgeListUpdate() {
    // Dropping comes first: SetNumber is called without a null check, and the numbers have to run
    // from 0 without gaps.
    DropInactive(_midges);
    for (std::size_t i = 0; i < _midges.size(); ++i) _midges[i]->SetNumber(static_cast<int>(i));
}

void MidgesController::CheckMidgesCount() {
    MidgeListUpdate();
    LoseIfEmpty(_midgeCounter);
}

void MidgesController::Attack(Wood& wood, const std::vector<engine::Ref<engine::Transform>>& pointForMidges) {
    AttackWood(wood, pointForMidges);
    wood.BreakOpen();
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
        // Drawn anew for each midge, so several may share a point. A point that is gone falls back
        // to the block's own transform, as an empty list does.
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
    _returnTween = engine::DelayedCall(timeToAttack + kReturnAfterBitesSeconds, [this] {
                       ReturnMidgessToRun();
                   }).SetTarget(engine::Ref<engine::Object>(this));
    // StartBites runs 0.35 s later, when the block may be gone, so the call holds a Ref it can
    // test instead of the plain reference.
    engine::Ref<Wood> woodRef = &wood;
    _attackTween = engine::DelayedCall(kBitesStartSeconds, [this, woodRef, timeToAttack] {
                       StartBites(woodRef, timeToAttack);
                   }).SetTarget(engine::Ref<engine::Object>(this));
}

// With 20 midges listed and a block counter of 5, the value falls from 20 to 14 in 0.5 s. Index 20
// lies past the end and eats nothing, which leaves 19 down to 14, one midge more than the counter.
void MidgesController::StartBites(engine::Ref<Wood> wood, float timeToAttack) {
    if (wood == nullptr) return;
    const int from = static_cast<int>(_midges.size());
    const int to = from - wood->WoodCounter() - 1;
    _floatTween = engine::TweenFloat(static_cast<float>(from), static_cast<float>(to), timeToAttack,
                                     [this, wood, previous = from](float value) mutable {
                                         previous = Bite(wood, value, previous);
                                     })
                      .SetEase(engine::Ease::Linear)
                      .OnComplete([this] { MidgeListUpdate(); })
                      .SetTarget(engine::Ref<engine::Object>(this));
}

// The cast cuts towards zero: 14.7 gives index 14, and anything between -1 and 1 gives 0, so only
// -1 and below takes the catch-up branch. There, with previous at 3, midges 2, 1 and 0 are eaten
// in one update.
int MidgesController::Bite(const engine::Ref<Wood>& wood, float value, int previous) {
    int c = static_cast<int>(value);
    if (c >= 0) {
        SetTextCounter(c);
        EatAt(c, wood);
    } else {
        // A long frame carried the tween past the front: the midges it passed over are eaten
        // as well, the leader last, as a steady frame rate would have done.
        SetTextCounter(0);
        for (int i = std::min(previous, static_cast<int>(_midges.size())) - 1; i >= 0; --i) EatAt(i, wood);
        c = 0;
    }
    // Above 0 the sequence goes on. At 0 the leader's turn has come and nobody is left to run on,
    // so the return must not fire and the count is checked at once.
    if (c != 0) return c;
    _returnTween.Kill(false);
    _attackTween.Kill(false);
    _floatTween.Kill(false);
    CheckMidgesCount();
    return c;
}

void MidgesController::EatAt(int index, const engine::Ref<Wood>& wood) {
    if (index >= static_cast<int>(_midges.size())) return;
    const engine::Ref<::midges::Midges>& midge = _midges[static_cast<std::size_t>(index)];
    // Several updates can yield the same index, as the value may move by less than one between
    // frames; this test lets a midge be eaten only once.
    if (!IsActiveMember(midge)) return;
    // Deactivating lowers the count, so the trace below reports it with this bite included. The
    // reference points into _midges, so nothing set off here may resize the list.
    midge->GetObject().SetActive(false);
    GetObject().GetWorld().Destroy(*midge, kEatenComponentLifetime);
    Wood* block = wood.Get();
    // The midge is eaten even when the block has gone; only the block's text, the sound, the
    // haptics and the trace are skipped.
    if (block == nullptr) return;
    block->SetText();
    GameSounds::Play(GameSound::Bite);
    PlayHaptic(GameHaptic::Bite);
    if (engine::Trace::Enabled()) {
        engine::Trace::Emit("block_bite", {{"block", block->GetObject().Name()},
                                           {"index", index},
                                           {"shown", block->WoodCounter() + 1},
                                           {"count", _midgeCounter}});
    }
}

void MidgesController::ReturnMidgessToRun() {
    // Once per return, not per midge and frame of the drift back: that flooded the log.
    engine::Log::Info("vvv");
    _isMove = true;
    engine::TweenFloat(_moveSpeed, kRunSpeedAfterBlock, kSpeedUpSeconds, [this](float value) {
        _moveSpeed = value;
    }).SetTarget(engine::Ref<engine::Object>(this));
    // _isMove is set at once, while _isAttack stays true for another 1.25 s, so both hold in
    // between.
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
