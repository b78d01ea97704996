/*
 * Runs the bug swarm from one member list and a separately kept count. Awake hands the controller
 * to the listed bugs, Start takes the count from the list, and Update steers the leader point.
 * Multy takes the active bugs out of the list, grows or shrinks them and merges them back. Attack
 * starts a chain of delayed bites in which BiteBug schedules itself until the count, the block or
 * the game ends it. Growth is added to the count here, while removed and eaten bugs lower it as
 * they are disabled.
 */
#include "game/bugs/bug_controller.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/runtime/trace.h"
#include "engine/runtime/tweening.h"
#include "engine/scene/world.h"
#include "game/audio/game_sounds.h"
#include "game/haptics/game_haptics.h"
#include "game/blocks/wood.h"
#include "game/bugs/bug.h"
#include "game/flock/swarm_list.h"
#include "game/state/game_flow.h"

namespace midges {
namespace {

constexpr float kAttackCooldownSeconds = 2.0f;
constexpr float kFirstBiteSeconds = 0.35f;
// Delay between bites after the first: the fifth bite comes about 0.35 + 4 * 0.1 = 0.75 s after
// the attack starts.
constexpr float kBugBiteSeconds = 0.1f;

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

void BugController::Awake() {
    ClaimSwarm();
    for (const engine::Ref<::midges::Bug>& bug : _bugs) {
        if (bug) bug->SetController(*this);
    }
}

void BugController::Start() {
    SubscribeInput();
    // From here on the count is kept apart from the list, and losing depends on the count, not on
    // the list's size.
    _bugCounter = static_cast<int32_t>(_bugs.size());
    SetTextCounter(_bugCounter);
    TraceCount();
}

// Nothing else starts play in this scene: the first tap does, as in the midge game.
void BugController::Update() {
    // With _isMove false the leader point stays put, but Steer still handles the start tap and the
    // pointer state.
    Steer(*_pointForLeader, _isMove, -kSideBound, kSideBound);
}

bool BugController::IsFront(const engine::SceneObject& object) const {
    return object.CompareTag(::midges::Bug::kTag);
}

engine::Transform* BugController::Leader() const {
    // Skips only bugs that are gone; an inactive one can still be returned until the list is next
    // pruned.
    for (const engine::Ref<::midges::Bug>& bug : _bugs) {
        if (bug.Get() != nullptr) return &bug->GetTransform();
    }
    return nullptr;
}

// The points handed in are not used: every bug heads for the block's own transform.
void BugController::Attack(Wood& wood, const std::vector<engine::Ref<engine::Transform>>&) {
    AttackWood(wood.GetTransform());
    wood.BreakOpen();
    // The delayed bite holds a handle, not the reference, because the block may be gone when it
    // fires; BiteBug checks for that.
    engine::Ref<Wood> woodRef = &wood;
    _bugBites = engine::DelayedCall(kFirstBiteSeconds, [this, woodRef] {
                    BiteBug(woodRef);
                }).SetTarget(engine::Ref<engine::Object>(this));
}

void BugController::BiteBug(const engine::Ref<Wood>& wood) {
    Wood* block = wood.Get();
    // Returning here ends the chain, since no further bite is scheduled.
    if (block == nullptr || StateOf(GetObject().GetWorld()) == GameState::GameOver) return;
    for (auto bug = _bugs.rbegin(); bug != _bugs.rend(); ++bug) {
        if (!IsActiveMember(*bug)) continue;
        engine::SceneObject& object = (*bug)->GetObject();
        // Disabling the bug is what lowers _bugCounter, so it must come before the trace and the
        // tests below that read the count.
        object.SetActive(false);
        GetObject().GetWorld().Destroy(object);
        block->SetText();
        GameSounds::Play(GameSound::Bite);
        PlayHaptic(GameHaptic::Bite);
        if (engine::Trace::Enabled()) {
            engine::Trace::Emit("block_bite", {{"block", block->GetObject().Name()},
                                               {"shown", block->WoodCounter() + 1},
                                               {"count", _bugCounter}});
        }
        break;
    }
    // The empty swarm is tested first: if the last bug also finishes the block, the attempt is
    // still lost.
    if (_bugCounter <= 0) {
        CheckBugsCount();
    } else if (block->WoodCounter() < 0) {
        ReturnBugsToRun();
    } else {
        _bugBites = engine::DelayedCall(kBugBiteSeconds, [this, wood] {
                        BiteBug(wood);
                    }).SetTarget(engine::Ref<engine::Object>(this));
    }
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
    // The leader point moves again at once, but the swarm counts as attacking for two more
    // seconds.
    engine::DelayedCall(kAttackCooldownSeconds, [this] {
        _isAttack = false;
    }).SetTarget(engine::Ref<engine::Object>(this));
    _isMove = true;
    _currentWoodAttack = nullptr;
    // Without this exit the modulo below would divide by zero.
    if (_pointsForBugs.empty()) {
        engine::Log::Error("BugController: '{}' has no _pointsForBugs; the bugs keep their destinations",
                           GetObject().Name());
        return;
    }
    for (std::size_t i = 0; i < _bugs.size(); ++i) {
        if (::midges::Bug* bug = _bugs[i].Get()) {
            // Points are shared in turn: with 5 points, bug 7 goes to point 2.
            bug->SetDestinationPoint(_pointsForBugs[i % _pointsForBugs.size()].Get());
        }
    }
}

void BugController::Multy(MultyType multyType, int count) {
    BeginGateOperation(multyType);
    // Emptying _bugs first lets NewBug append to it while the loops below walk _collected, which
    // stays unchanged as copies are made.
    CollectActive(_bugs, _collected);
    const auto add = [this](::midges::Bug& bug) { bug.NewBug(*_bugTemplate); };
    switch (multyType) {
        case MultyType::Plus:
            // With no bug left there is none to add next to: the count stays, and the check loses.
            if (_collected.empty() && count > 0) {
                engine::Log::Warning("BugController: Plus {} with no active bug; no bug is added", count);
            } else {
                AddNextTo(_collected, count, add);
                _bugCounter += count;
            }
            break;
        case MultyType::Multiple:
            // Multiplying by 3 gives each of 4 bugs 2 copies, so 8 are added and the count goes
            // from 4 to 12.
            MultiplyEach(_collected, count, add);
            _bugCounter *= count;
            break;
        case MultyType::Minus:
            // The count is not touched here or in Divide, because each removed bug lowers it when
            // disabled; subtracting here as well would count it twice.
            RemoveFront(GetObject().GetWorld(), _collected, count);
            break;
        case MultyType::Divide: {
            const int32_t a = count != 0 ? _bugCounter / count : 0;
            // Keeps the rounded-down quotient: 10 divided by 3 leaves 3, so 7 go. When the
            // quotient is below 1, as for 2 divided by 5, just one bug is removed.
            RemoveFront(GetObject().GetWorld(), _collected, a >= 1 ? _bugCounter - a : 1);
            break;
        }
    }
    SetTextCounter(_bugCounter);
    // Older bugs go behind the new copies, so a later shrinking gate takes copies first and bites
    // take older bugs first. Removed bugs may still be among those put back; CheckBugsCount drops
    // them.
    _bugs.insert(_bugs.end(), _collected.begin(), _collected.end());
    _collected.clear();
    CheckBugsCount();
    EndGateOperation();
    TraceCount();
}

void BugController::SetTextCounter(int counter) {
    WriteLabel(fmt::format("{}", counter));
}

void BugController::BugListUpdate() {
    DropInactive(_bugs);
}

void BugController::CheckBugsCount() {
    BugListUpdate();
    LoseIfEmpty(_bugCounter);
}

void BugController::TraceCount() const {
    engine::Trace::Emit("bug_count", {{"count", _bugCounter}, {"listed", _bugs.size()}});
}

}  // namespace midges
