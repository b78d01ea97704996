#pragma once
// What both swarm controllers do alike: they take the player's drags from the input controller,
// start play on the first tap, run a point forward along the track with the camera point beside
// it at x = 0, steer the point sideways by the drag within bounds, show the count on a 3D label,
// lose the attempt when the count is gone, and are busy with each gate for a while. The member
// lists' upkeep is in swarm_list.h.

#include <cstdint>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/single_instance.h"
#include "engine/ui/label.h"
#include "game/flock/swarm.h"

namespace tarnel {
class IMouseData;
}

namespace midges {

class IGameController;

class SwarmSteering : public engine::Component,
                      public ISwarm,
                      public engine::SingleInstance<SwarmSteering, ISwarm> {
public:
    void OnDisable();

    engine::Transform* CurrentWoodAttack() const { return _currentWoodAttack.Get(); }
    bool IsMove() const { return _isMove; }
    bool IsInMulty() const override { return _isInMulty; }
    bool IsAttack() const override { return _isAttack; }

    // Steering state, for observers.
    float MoveSpeed() const { return _moveSpeed; }
    float PendingXPosition() const { return _pendingXPosition; }
    bool IsMouseInput() const { return _isMouseInut; }

protected:
    // On creation: this becomes its world's swarm; the latest one created replaces any earlier one.
    void ClaimSwarm();
    // On the first frame: the drags start reaching the swarm.
    void SubscribeInput();
    // Every frame. `advance` false holds the point (and its steering) where it is.
    void Steer(engine::Transform& point, bool advance, float clampLeft, float clampRight);
    void WriteLabel(const std::string& text);
    // At a count of 0 or less the label goes and the attempt is lost.
    void LoseIfEmpty(int32_t count);
    // A gate operation begins: gates ignore the swarm from now on, and its sound plays.
    void BeginGateOperation(MultyType multyType);
    // ... until 2 s of game time after it ends.
    void EndGateOperation();
    IGameController* Game() const;

    engine::Ref<engine::Transform> _cameraFollowPoint;
    engine::Ref<engine::TextMesh3D> _textLabel;
    float _moveSpeed = 0.0f;
    float _sideSpeedScaler = 0.01f;
    float _lerpSmooth = 0.05f;
    float _pendingXPosition = 0.0f;
    engine::Vector2 _pendingMouseDelta{0.0f};
    bool _isMouseInut = false;
    engine::Ref<engine::Transform> _currentWoodAttack;
    bool _isMove = true;
    bool _isInMulty = false;
    bool _isAttack = false;

private:
    void OnMouseHoldEvent(const tarnel::IMouseData& mouseData);

    bool _subscribed = false;
};

}  // namespace midges
