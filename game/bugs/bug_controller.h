#pragma once
// The bug swarm's controller: moves the leader point forward and sideways under the player's
// drag (the formation points around it move with it), starts play on the first tap, and
// offers the gate operations, the attack on a block and the return to run. A block under
// attack eats one bug per bite, the last of the list first, until its counter is gone. Its
// label shows the count in plain digits; a count of 0 at a check loses the attempt.

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "game/flock/swarm_steering.h"

namespace midges {

class Bug;

class BugController final : public SwarmSteering {
public:
    static void Describe(engine::TypeBuilder<BugController>& type);

    void Awake();
    void Start();
    void Update();

    // Every bug walks to the block; the leader point stops until ReturnBugsToRun.
    void AttackWood(engine::Transform& woodTr);
    // Bug i walks to formation point i mod the number of points; the leader point moves again.
    void ReturnBugsToRun();
    void Multy(MultyType multyType, int count) override;
    void SetTextCounter(int counter);
    // Drops gone and inactive bugs from the list and loses at a count of 0 or less.
    void CheckBugsCount();

    std::vector<engine::Ref<::midges::Bug>>& Bug() { return _bugs; }
    const std::vector<engine::Ref<::midges::Bug>>& Bug() const { return _bugs; }
    const std::vector<engine::Ref<engine::Transform>>& PointsForBugs() const { return _pointsForBugs; }
    engine::Transform* PointForLeader() const { return _pointForLeader.Get(); }

    int32_t BugCounter() const { return _bugCounter; }
    void SetBugCounter(int32_t value) { _bugCounter = value; }
    static constexpr float kSideBound = 0.87f;

    int32_t Count() const override { return _bugCounter; }
    // Any bug.
    bool IsFront(const engine::SceneObject& object) const override;
    // AttackWood on the block, which breaks open and from 0.35 s on eats a bug per bite.
    void Attack(Wood& wood, const std::vector<engine::Ref<engine::Transform>>& pointForMidges) override;
    engine::Transform* FrontPoint() const override { return PointForLeader(); }
    // The first bug of the list.
    engine::Transform* Leader() const override;

private:
    void BugListUpdate();
    void BiteBug(const engine::Ref<Wood>& wood);
    void TraceCount() const;

    engine::Ref<engine::Transform> _pointForLeader;
    std::vector<engine::Ref<::midges::Bug>> _bugs;
    std::vector<engine::Ref<engine::Transform>> _pointsForBugs;
    engine::Ref<::midges::Bug> _bugTemplate;
    int32_t _bugCounter = 0;

    engine::Tween _bugBites;
    std::vector<engine::Ref<::midges::Bug>> _collected;
};

}  // namespace midges
