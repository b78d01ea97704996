#pragma once
// Trigger contacts: which colliders overlap which triggers, step by step. The integrator mirrors
// each collider here under a ColliderId, hands over its world placement before every Step(),
// and afterwards reads the enter and leave events that Step() collected.
//
// Events of one step are ordered by pair: by the lower slot index, then the higher (a.index <
// b.index in every event). A pair that met and parted within the step (a fast crossing) gives
// Enter then Leave. A collider that is switched off or removed while overlapping gives its
// Leave events at the next Step(), which still carry its id and user value.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/broadphase.h"
#include "engine/physics/contact_filter.h"
#include "engine/physics/shapes.h"

namespace engine {

// Generational: an id stays dead after its collider is removed, even once its slot is reused.
struct ColliderId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a collider

    friend bool operator==(ColliderId, ColliderId) = default;
};

struct ColliderDesc {
    ColliderShape shape = Sphere{};
    bool trigger = false;
    bool enabled = true;
    ContactFilter filter;
    std::uint64_t user = 0;  // opaque here; handed back with every event
    Placement placement;
};

enum class ContactKind : std::uint8_t { Enter, Leave };

struct ContactEvent {
    ContactKind kind;
    ColliderId a;
    ColliderId b;
    std::uint64_t userA;
    std::uint64_t userB;
};

// Every call taking an id throws std::invalid_argument, naming the id, when that id is not live.
class ContactWorld {
public:
    ColliderId Add(const ColliderDesc& desc);
    // The id is dead at once; the collider's Leave events come with the next Step().
    void Remove(ColliderId id);
    bool Contains(ColliderId id) const {
        return id.index < _liveGenerations.size() && id.generation != 0 &&
               _liveGenerations[id.index] == id.generation;
    }
    // The value the collider was added with.
    std::uint64_t User(ColliderId id) const;

    // Moves the collider; the next Step() sweeps it from where it stood at the last one.
    // Inline: every collider is placed every step.
    void SetPlacement(ColliderId id, const Placement& placement) {
        if (!Contains(id)) ThrowNotLive(id);
        Placement& at = _placements[id.index];
        // A collider that stands still is not placed again, nor is its grid cell rebuilt.
        if (at.position == placement.position && at.rotation == placement.rotation && at.scale == placement.scale)
            return;
        at = placement;
        _flags[id.index] |= kPlaced;
    }
    // Puts the collider somewhere without passing through what lies between.
    void Teleport(ColliderId id, const Placement& placement);
    void SetShape(ColliderId id, const ColliderShape& shape);
    void SetTrigger(ColliderId id, bool trigger);
    // Switching a collider back on starts its motion afresh, as a teleport does.
    void SetEnabled(ColliderId id, bool enabled);
    void SetFilter(ColliderId id, ContactFilter filter);

    void Step();
    // What the last Step() found; valid until the next Step().
    std::span<const ContactEvent> Events() const { return _events; }
    // Appends the colliders that were touching this one at the last Step(), in slot order.
    void Partners(ColliderId id, std::vector<ColliderId>& partners) const;

private:
    enum class SlotState : std::uint8_t { Free, Live, Removed };

    // What the step needs of a slot is kept apart from its description, in arrays by slot that
    // the step runs through in order: a swarm's spheres are placed from a few bytes each.
    struct Slot {
        ColliderDesc desc;  // its placement is in _placements
        std::uint32_t generation = 0;
        SlotState state = SlotState::Free;
    };
    enum Flag : std::uint8_t {
        kPlaced = 1,     // given a new placement or shape since the last step
        kRestart = 2,    // its next motion starts afresh, as after a teleport
        kReshaped = 4,   // given a new shape since the last step
        kTakesPart = 8,  // live and enabled
        kSphere = 16,    // its shape is a sphere, kept in _localSpheres
    };
    // A box's world form; a sphere's is its entry in _centers alone.
    struct PlacedBox {
        glm::vec3 halfExtents{0.0f};
        glm::mat3 axes{1.0f};
    };

    [[noreturn]] static void ThrowNotLive(ColliderId id);
    Slot& LiveSlot(ColliderId id);
    const Slot& LiveSlot(ColliderId id) const;
    bool TakesPart(std::uint32_t index) const { return (_flags[index] & kTakesPart) != 0; }
    bool Resting(std::uint32_t index) const { return TakesPart(index) && _moved[index] == 0; }
    void SetShapeOf(std::uint32_t index, const ColliderShape& shape);
    WorldShape ShapeAt(std::uint32_t index) const;
    // Places the collider anew; true when it stands where it stood.
    bool PlaceAgain(std::uint32_t index, std::uint8_t flags, Aabb& bounds);
    void RefreshMembers();
    void PlaceColliders();
    void FindPairs();
    void ReleaseRestingPairs();
    void SettlePairs();
    void EmitEvents();
    void Emit(ContactKind kind, std::uint64_t pair);
    void FinishStep();

    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _freeSlots;
    std::vector<std::uint32_t> _removedSlots;
    bool _membersChanged = false;

    Broadphase _broadphase;
    // Indexed by slot.
    std::vector<std::uint32_t> _liveGenerations;  // 0 for a slot that is not live
    std::vector<Placement> _placements;
    std::vector<std::uint8_t> _flags;
    std::vector<glm::vec4> _localSpheres;  // a sphere's center and radius in its owner's space
    std::vector<std::uint32_t> _groupBySlot;
    // Where each collider stood at the last step it took part in: center and a sphere's radius,
    // and a box's extents and axes.
    std::vector<glm::vec4> _centers;
    std::vector<PlacedBox> _boxes;
    std::vector<glm::vec3> _motions;
    std::vector<Aabb> _bounds;
    // Placed elsewhere, changed shape or group, or newly taking part, this step.
    std::vector<std::uint8_t> _moved;

    // Pair keys (lower slot << 32 | higher slot), each list sorted once found. The pairs that
    // touched at the last step are _movingPairs and the resting pairs together.
    std::vector<std::uint64_t> _movingPairs;  // with a collider that moved
    // Pairs of two that stood still, kept until one moves; each twice, as (a << 32 | b) and
    // (b << 32 | a).
    std::vector<std::uint64_t> _restingHalves;
    std::vector<std::uint32_t> _restingPairCount;  // by slot
    std::vector<std::uint64_t> _released;  // resting pairs to test again this step
    std::vector<std::uint64_t> _settled;   // moving pairs whose colliders both stood still now
    std::vector<std::uint64_t> _before;    // the tested pairs that touched at the last step
    std::vector<std::uint64_t> _found;     // the tested pairs that touch now
    std::vector<std::uint64_t> _merged;
    std::vector<std::uint64_t> _crossed;
    std::vector<ContactEvent> _events;
};

}  // namespace engine
