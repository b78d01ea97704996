#pragma once
// One midge of the swarm. During play the leader chases its swarm controller's follow point
// and every other midge the one before it in the swarm list, turning to face it. Any midge
// reaching the finish wins; the leader reports the obstacles that narrow the swarm's room.
// When the swarm attacks a block the midge's body flies to a spot at the block and drifts
// back afterwards. A midge that is deactivated lowers the swarm count by one.

#include <cstdint>
#include <span>
#include <vector>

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
    // A frame's chase and turn of every midge, in slot order. Each midge moves in turn (its
    // follower chases where it has just moved to), and the swarm turns afterwards, each midge as
    // it would have at once: the turns depend on no other midge, so they run side by side.
    static void UpdateAll(std::span<Midges* const> midges);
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
    // Where a midge has moved to and the way it has to turn.
    struct Turn {
        Midges* midge;
        engine::Vector3 position;
        engine::Vector3 look;
    };

    // Moves this midge; what is left of its update, if anything, goes to `turns`.
    void Move(float deltaTime, std::vector<Turn>& turns);
    void TurnTowards(const Turn& turn, float deltaTime);

    // What a frame reads and writes first, next to the component's own header.
    bool _isLeader = false;
    bool _isAttack = false;
    bool _endAttack = false;
    bool _isDead = false;
    int32_t _midgesIndex = 0;
    float _speedRotate = 0.0f;
    float _moveSpeedLeader = 0.0f;
    float _moveSpeedTail = 0.0f;
    engine::Vector3 _followMovementVelocity{0.0f};
    engine::Ref<MidgesController> _controller;

    float _speedAfterEnadAttack = 0.0f;
    float _defaulrMoveSpeedLeader = 0.0f;
    engine::Ref<engine::ParticleEffect> _midgesParticle;
    engine::Ref<Wood> _wood;
};

}  // namespace midges
