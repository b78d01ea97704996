#pragma once
// The swarm controller: drives the invisible follow point forward and sideways by the
// player's drag, keeps the swarm list in order (index 0 is the leader, which chases the
// follow point; every other midge chases the one before it), shows the swarm count as
// "<count>K", carries out the gates' operations and the attack on a wooden block, and ends
// the attempt as lost when the count reaches zero. The first press in TapToStart starts play.

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "game/flock/swarm_steering.h"

namespace midges {

class Midges;
class Wood;

class MidgesController final : public SwarmSteering {
public:
    static void Describe(engine::TypeBuilder<MidgesController>& type);

    void Awake();
    void Start();
    void Update();

    // A gate operation: adds, multiplies or removes midges and animates the label.
    void Multy(MultyType multyType, int count) override;
    // The attack on a block: the midges fly to it and are eaten one per bite.
    void AttackWood(Wood& wood, const std::vector<engine::Ref<engine::Transform>>& pointForMidges);
    // Narrows the bound on the side of dir (left: the lower bound) to posXClamp.
    void Obstacle(engine::Vector3 dir, float posXClamp);
    void ObstacleExit();
    void ReturnMidgessToRun();
    void SetTextCounter(int counter);
    // Drops gone and inactive midges from the list, re-numbers it, and loses at a count of 0.
    void CheckMidgesCount();

    // The swarm in order; midges append their copies to it.
    std::vector<engine::Ref<::midges::Midges>>& Midges() { return _midges; }
    const std::vector<engine::Ref<::midges::Midges>>& Midges() const { return _midges; }
    engine::Transform* FolowPointTransform() const { return _folowPointTransform.Get(); }

    int32_t MidgeCounter() const { return _midgeCounter; }
    void SetMidgeCounter(int32_t value) { _midgeCounter = value; }

    float ClampLeft() const { return _clampLeft; }
    float ClampRight() const { return _clampRight; }

    int32_t Count() const override { return _midgeCounter; }
    // The leader midge.
    bool IsFront(const engine::SceneObject& object) const override;
    // AttackWood, then the block breaks open.
    void Attack(Wood& wood, const std::vector<engine::Ref<engine::Transform>>& pointForMidges) override;
    engine::Transform* FrontPoint() const override { return FolowPointTransform(); }
    engine::Transform* Leader() const override;

private:
    void SetCounterTextAnimation(int from, int to);
    void MidgeListUpdate();
    // False, with a warning, when a Plus or Minus of count >= 1 finds no active midge.
    bool HasMidgesFor(MultyType multyType, int count) const;
    void StartBites(engine::Ref<Wood> wood, float timeToAttack);
    // One update of the bite sequence; returns the index it reached.
    int Bite(const engine::Ref<Wood>& wood, float value, int previous);
    void EatAt(int index, const engine::Ref<Wood>& wood);
    void TraceCount() const;

    engine::Ref<engine::Transform> _folowPointTransform;
    std::vector<engine::Ref<::midges::Midges>> _midges;
    engine::Ref<::midges::Midges> _midgesTemplate;
    engine::Ref<engine::Transform> _mainFolowPoint;
    float _clampLeft = 0.0f;
    float _clampRight = 0.0f;
    engine::Vector2 _clampDefault{-0.87f, 0.87f};
    int32_t _midgeCounter = 0;
    engine::Tween _floatTween;
    engine::Tween _returnTween;
    engine::Tween _attackTween;

    // Reused by every gate operation, so that a big swarm does not allocate per gate.
    std::vector<engine::Ref<::midges::Midges>> _collected;
};

}  // namespace midges
