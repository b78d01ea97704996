#pragma once
// The bug swarm's controller: moves the leader point forward and sideways under the player's
// drag (the formation points around it move with it), starts play on the first tap, and
// offers the gate operations, the attack on a block and the return to run. Its label shows
// the count in plain digits; a count of 0 at a check loses the attempt.

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/label.h"
#include "game/gates/multy_type.h"

namespace tarnel {
class IMouseData;
}

namespace midges {

class Bug;

class BugController final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<BugController>& type);

    void Start();
    void Update();
    void OnDisable();

    // Every bug walks to the block; the leader point stops until ReturnBugsToRun.
    void AttackWood(engine::Transform& woodTr);
    // Bug i walks to formation point i mod the number of points; the leader point moves again.
    void ReturnBugsToRun();
    void Multy(MultyType multyType, int count);
    void SetTextCounter(int counter);
    // Drops gone and inactive bugs from the list and loses at a count of 0 or less.
    void CheckBugsCount();

    std::vector<engine::Ref<::midges::Bug>>& Bug() { return _bugs; }
    const std::vector<engine::Ref<::midges::Bug>>& Bug() const { return _bugs; }
    const std::vector<engine::Ref<engine::Transform>>& PointsForBugs() const { return _pointsForBugs; }
    engine::Transform* PointForLeader() const { return _pointForLeader.Get(); }

    engine::Transform* CurrentWoodAttack() const { return _currentWoodAttack.Get(); }
    bool IsMove() const { return _isMove; }
    bool IsInMulty() const { return _isInMulty; }
    bool IsAttack() const { return _isAttack; }
    int32_t BugCounter() const { return _bugCounter; }
    void SetBugCounter(int32_t value) { _bugCounter = value; }

    // Steering state, for observers.
    float PendingXPosition() const { return _pendingXPosition; }
    bool IsMouseInput() const { return _isMouseInut; }
    static constexpr float kSideBound = 0.87f;

private:
    void OnMouseHoldEvent(const tarnel::IMouseData& mouseData);
    void BugListUpdate();
    void CollectActiveBugs();
    void AddNextTo(int count);
    void MultiplyEach(int count);
    void RemoveFirst(int count);
    void TraceCount() const;

    engine::Ref<engine::Transform> _pointForLeader;
    std::vector<engine::Ref<::midges::Bug>> _bugs;
    std::vector<engine::Ref<engine::Transform>> _pointsForBugs;
    engine::Ref<::midges::Bug> _bugTemplate;
    engine::Ref<engine::TextMesh3D> _textLabel;
    engine::Ref<engine::Transform> _cameraFollowPoint;
    float _moveSpeed = 0.0f;
    float _sideSpeedScaler = 0.01f;
    float _lerpSmooth = 0.05f;
    engine::Ref<engine::Transform> _currentWoodAttack;
    bool _isMove = true;
    bool _isInMulty = false;
    bool _isAttack = false;
    int32_t _bugCounter = 0;
    engine::Vector2 _pendingMouseDelta{0.0f};
    float _pendingXPosition = 0.0f;
    bool _isMouseInut = false;

    bool _subscribed = false;
    std::vector<engine::Ref<::midges::Bug>> _collected;
};

}  // namespace midges
