#pragma once
// What the gates, the blocks and the game controller see of a swarm, the midges' or the bugs':
// its count, the gate operations, the attack on a block, and whether it is busy with either.
// The swarm controller of a game scene lends it in its world on creation.

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/scene_object.h"
#include "game/flock/multy_type.h"
#include "engine/scene/world.h"

namespace midges {

class Wood;

class ISwarm {
public:
    // The number on the swarm's label.
    virtual int32_t Count() const = 0;
    // True for a while after each gate operation: gates ignore the swarm meanwhile.
    virtual bool IsInMulty() const = 0;
    // True from the start of an attack until a while after the return to running.
    virtual bool IsAttack() const = 0;
    // Whether a collider's object is the member whose contact applies a gate or a block.
    virtual bool IsFront(const engine::SceneObject& object) const = 0;
    virtual void Multy(MultyType multyType, int count) = 0;
    // The attack on `wood`, which the swarm breaks open and eats its way through.
    virtual void Attack(Wood& wood, const std::vector<engine::Ref<engine::Transform>>& pointForMidges) = 0;
    // The point that runs the track ahead of the swarm.
    virtual engine::Transform* FrontPoint() const = 0;
    // The member the others follow, which the counter rides above; nullptr once none is left.
    virtual engine::Transform* Leader() const = 0;

    // The swarm of `world`'s game scene, or nullptr.
    static ISwarm* Of(engine::World& world) { return world.GetServices().Find<ISwarm>(); }

protected:
    ~ISwarm() = default;
};

}  // namespace midges
