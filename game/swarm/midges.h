#pragma once
// One midge of the swarm. During play the leader chases its swarm controller's follow point
// and every other midge the one before it in the swarm list, turning to face it. Any midge
// reaching the finish wins; the leader reports the obstacles that narrow the swarm's room.
// When the swarm attacks a block the midge's body flies to a spot at the block and drifts
// back afterwards. A midge that is deactivated lowers the swarm count by one.

#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"

namespace engine {
class Collider;
}

namespace midges {

class MidgesController;
class Wood;

class Midges final : public engine::Component {
public:
    static constexpr const char* kTag = "Midge";
    static constexpr const char* kObstacleTag = "Obstacle";
    static constexpr const char* kFinishTag = "Finish";

    static void Describe(engine::TypeBuilder<Midges>& type);

    void Start();
    void Update();
    void OnTriggerEnter(engine::Collider& other);
    void OnTriggerExit(engine::Collider& other);
    void OnDisable();

    // Places a copy of the template `midges` next to this midge and appends it to the swarm.
    void NewMidges(const Midges& midges);
    void SetNumber(int index);
    // The swarm this midge belongs to; its copies belong to the same one.
    void SetController(MidgesController& controller);
    void Attack(engine::Transform& trWood, engine::Transform& pointForMidges);
    void EndAttack();

    bool IsLeader() const { return _isLeader; }
    void SetIsLeader(bool value) { _isLeader = value; }
    bool IsDead() const { return _isDead; }
    int32_t MidgesIndex() const { return _midgesIndex; }
    bool IsAttacking() const { return _isAttack; }
    bool IsEndingAttack() const { return _endAttack; }
    // The visible body, which flies to the block during an attack.
    engine::Transform* Body() const;

private:

    float _speedRotate = 0.0f;
    float _moveSpeedLeader = 0.0f;
    float _moveSpeedTail = 0.0f;
    float _speedAfterEnadAttack = 0.0f;
    bool _isLeader = false;
    int32_t _midgesIndex = 0;
    engine::Ref<engine::ParticleEffect> _midgesParticle;
    float _defaulrMoveSpeedLeader = 0.0f;
    engine::Quaternion _lookRotation{0.0f, 0.0f, 0.0f, 0.0f};
    bool _isDead = false;
    bool _isAttack = false;
    bool _endAttack = false;
    engine::Ref<Wood> _wood;
    engine::Vector3 _followMovementVelocity{0.0f};

    engine::Ref<MidgesController> _controller;
};

}  // namespace midges
