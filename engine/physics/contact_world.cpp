#include "engine/physics/contact_world.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "engine/physics/narrowphase.h"

namespace engine {

namespace {

// Bounds are padded so that rounding in their corners never drops a pair the exact test
// would accept as touching.
constexpr float kBoundsMargin = 1e-3f;

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    const auto low = std::min(a, b);
    const auto high = std::max(a, b);
    return (std::uint64_t{low} << 32) | high;
}

std::uint32_t LowSlot(std::uint64_t pair) {
    return static_cast<std::uint32_t>(pair >> 32);
}
std::uint32_t HighSlot(std::uint64_t pair) {
    return static_cast<std::uint32_t>(pair);
}

}  // namespace

ColliderId ContactWorld::Add(const ColliderDesc& desc) {
    std::uint32_t index = 0;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back().generation = 1;
        _liveGenerations.push_back(0);
        _placements.emplace_back();
        _flags.push_back(0);
        _localSpheres.emplace_back(0.0f);
        _groupBySlot.push_back(Broadphase::kNoGroup);
        _centers.emplace_back(0.0f);
        _boxes.emplace_back();
        _motions.emplace_back(0.0f);
        _bounds.emplace_back();
        _moved.push_back(0);
        _restingPairCount.push_back(0);
    }
    Slot& slot = _slots[index];
    slot.desc = desc;
    slot.desc.placement = {};
    slot.state = SlotState::Live;
    _liveGenerations[index] = slot.generation;
    _placements[index] = desc.placement;
    _flags[index] = kRestart | (desc.enabled ? kTakesPart : 0);
    SetShapeOf(index, desc.shape);
    _membersChanged = true;
    return {index, slot.generation};
}

void ContactWorld::Remove(ColliderId id) {
    LiveSlot(id).state = SlotState::Removed;
    _liveGenerations[id.index] = 0;
    _flags[id.index] &= static_cast<std::uint8_t>(~kTakesPart);
    _removedSlots.push_back(id.index);
    _membersChanged = true;
}

std::uint64_t ContactWorld::User(ColliderId id) const {
    return LiveSlot(id).desc.user;
}

void ContactWorld::Teleport(ColliderId id, const Placement& placement) {
    LiveSlot(id);  // only to reject a dead id
    _placements[id.index] = placement;
    _flags[id.index] |= kRestart;
}

void ContactWorld::SetShape(ColliderId id, const ColliderShape& shape) {
    LiveSlot(id).desc.shape = shape;
    SetShapeOf(id.index, shape);
    _flags[id.index] |= kPlaced | kReshaped;
}

void ContactWorld::SetShapeOf(std::uint32_t index, const ColliderShape& shape) {
    const auto* sphere = std::get_if<Sphere>(&shape);
    _flags[index] = static_cast<std::uint8_t>(sphere != nullptr ? _flags[index] | kSphere : _flags[index] & ~kSphere);
    if (sphere != nullptr) _localSpheres[index] = glm::vec4{sphere->center, sphere->radius};
}

void ContactWorld::SetTrigger(ColliderId id, bool trigger) {
    Slot& slot = LiveSlot(id);
    _membersChanged |= slot.desc.trigger != trigger;
    slot.desc.trigger = trigger;
}

void ContactWorld::SetEnabled(ColliderId id, bool enabled) {
    Slot& slot = LiveSlot(id);
    if (slot.desc.enabled == enabled) return;
    slot.desc.enabled = enabled;
    _flags[id.index] = static_cast<std::uint8_t>(enabled ? _flags[id.index] | kTakesPart | kRestart
                                                         : _flags[id.index] & ~kTakesPart);
    _membersChanged = true;
}

void ContactWorld::SetFilter(ColliderId id, ContactFilter filter) {
    Slot& slot = LiveSlot(id);
    _membersChanged |= !(slot.desc.filter == filter);
    slot.desc.filter = filter;
}

void ContactWorld::Step() {
    _events.clear();
    std::fill(_moved.begin(), _moved.end(), std::uint8_t{0});
    RefreshMembers();
    PlaceColliders();
    _broadphase.Update(_bounds, _moved);
    FindPairs();
    EmitEvents();
    FinishStep();
}

// Both halves of each resting pair are kept, so a collider's resting partners are one range:
// thousands of crowded gates removed with their scene cost no walk over every pair each.
void ContactWorld::Partners(ColliderId id, std::vector<ColliderId>& partners) const {
    LiveSlot(id);  // only to reject a dead id
    const std::size_t first = partners.size();
    for (const std::uint64_t pair : _movingPairs) {
        const std::uint32_t low = LowSlot(pair);
        const std::uint32_t high = HighSlot(pair);
        if (low != id.index && high != id.index) continue;
        const std::uint32_t other = low == id.index ? high : low;
        partners.push_back({other, _slots[other].generation});
    }
    const std::uint64_t from = std::uint64_t{id.index} << 32;
    const auto begin = std::lower_bound(_restingHalves.begin(), _restingHalves.end(), from);
    for (auto half = begin; half != _restingHalves.end() && LowSlot(*half) == id.index; ++half) {
        partners.push_back({HighSlot(*half), _slots[HighSlot(*half)].generation});
    }
    std::sort(partners.begin() + static_cast<std::ptrdiff_t>(first), partners.end(),
              [](ColliderId a, ColliderId b) { return a.index < b.index; });
}

void ContactWorld::ThrowNotLive(ColliderId id) {
    throw std::invalid_argument(fmt::format(
        "ContactWorld: collider {}:{} does not exist (removed, or not made by this world)", id.index, id.generation));
}

ContactWorld::Slot& ContactWorld::LiveSlot(ColliderId id) {
    return const_cast<Slot&>(std::as_const(*this).LiveSlot(id));
}

const ContactWorld::Slot& ContactWorld::LiveSlot(ColliderId id) const {
    if (!Contains(id)) ThrowNotLive(id);
    return _slots[id.index];
}

void ContactWorld::RefreshMembers() {
    if (!_membersChanged) return;
    for (std::uint32_t i = 0; i < _slots.size(); ++i) {
        const Slot& slot = _slots[i];
        const std::uint32_t group =
            TakesPart(i) ? _broadphase.GroupOf(slot.desc.trigger, slot.desc.filter) : Broadphase::kNoGroup;
        _moved[i] |= group != _groupBySlot[i];
        _groupBySlot[i] = group;
    }
    _broadphase.SetMembers(_groupBySlot);
    _membersChanged = false;
}

WorldShape ContactWorld::ShapeAt(std::uint32_t index) const {
    const glm::vec4 center = _centers[index];
    if ((_flags[index] & kSphere) != 0) {
        return {.kind = ShapeKind::Sphere, .center = glm::vec3{center}, .radius = center.w};
    }
    return {.kind = ShapeKind::Box,
            .center = glm::vec3{center},
            .halfExtents = _boxes[index].halfExtents,
            .axes = _boxes[index].axes};
}

// A sphere, most colliders, is placed from its few bytes here, without its description.
bool ContactWorld::PlaceAgain(std::uint32_t index, std::uint8_t flags, Aabb& bounds) {
    glm::vec4& center = _centers[index];
    const glm::vec4 before = center;
    const Placement& placement = _placements[index];
    if ((flags & kSphere) != 0) {
        const glm::vec4 local = _localSpheres[index];
        center = PlaceSphere(Sphere{glm::vec3{local}, local.w}, placement);
        const glm::vec3 at{center};
        bounds = {at - center.w, at + center.w};
        return center == before;
    }
    WorldShape placed;
    PlaceShape(_slots[index].desc.shape, placement, placed);
    PlacedBox& box = _boxes[index];
    const bool stood = center == glm::vec4{placed.center, 0.0f} && box.halfExtents == placed.halfExtents &&
                       box.axes == placed.axes;
    center = glm::vec4{placed.center, 0.0f};
    box = {placed.halfExtents, placed.axes};
    bounds = BoundsOf(placed);
    return stood;
}

// A collider with no new placement or shape that did not move at the last step either is where
// it was, with the same bounds, and is skipped.
void ContactWorld::PlaceColliders() {
    for (std::uint32_t i = 0; i < _slots.size(); ++i) {
        const std::uint8_t flags = _flags[i];
        if ((flags & (kPlaced | kRestart)) == 0 && _motions[i] == glm::vec3{0.0f}) continue;
        if ((flags & kTakesPart) == 0) {
            _flags[i] = static_cast<std::uint8_t>(flags & ~(kPlaced | kReshaped));
            _motions[i] = glm::vec3{0.0f};
            continue;
        }
        _flags[i] = static_cast<std::uint8_t>(flags & ~(kPlaced | kReshaped | kRestart));
        // The center is where the collider stood at the last step it took part in.
        const glm::vec3 lastCenter{_centers[i]};
        Aabb end;
        const bool stood = PlaceAgain(i, flags, end) && (flags & kReshaped) == 0;
        const bool restart = (flags & kRestart) != 0;
        _moved[i] |= restart || !stood;
        const glm::vec3 center{_centers[i]};
        const glm::vec3 motion = restart ? glm::vec3{0.0f} : center - lastCenter;
        _motions[i] = motion;
        _bounds[i] = {glm::min(end.min, end.min - motion) - kBoundsMargin,
                      glm::max(end.max, end.max - motion) + kBoundsMargin};
    }
}

// Two colliders that both stood still touch as they did at the last step: their pair rests
// apart, and costs nothing a step until one of them moves. Only pairs with a moving collider
// are tested; the pairs that touched before are those left in _before.
void ContactWorld::FindPairs() {
    ReleaseRestingPairs();
    _settled.clear();
    _before.clear();
    for (const std::uint64_t pair : _movingPairs) {
        (Resting(LowSlot(pair)) && Resting(HighSlot(pair)) ? _settled : _before).push_back(pair);
    }
    SettlePairs();
    if (!_released.empty()) {
        _merged.clear();
        std::merge(_before.begin(), _before.end(), _released.begin(), _released.end(), std::back_inserter(_merged));
        std::swap(_before, _merged);
    }
    _found.clear();
    _crossed.clear();
    _broadphase.ForEachCandidate([this](std::uint32_t a, std::uint32_t b) {
        const std::uint64_t pair = PairKey(a, b);
        const std::uint32_t low = LowSlot(pair);
        const std::uint32_t high = HighSlot(pair);
        switch (TestPair(ShapeAt(low), _motions[low], ShapeAt(high), _motions[high])) {
            case PairState::Overlapping:
                _found.push_back(pair);
                break;
            case PairState::Crossed:
                _crossed.push_back(pair);
                break;
            case PairState::Apart:
                break;
        }
    });
    std::sort(_found.begin(), _found.end());
    std::sort(_crossed.begin(), _crossed.end());
}

// The resting pairs of a collider that moved, changed or left go back to be tested. The walk
// over all resting pairs is taken only on a step that needs it.
void ContactWorld::ReleaseRestingPairs() {
    _released.clear();
    if (_restingHalves.empty()) return;
    bool needed = false;
    for (std::uint32_t i = 0; i < _slots.size() && !needed; ++i) needed = _restingPairCount[i] > 0 && !Resting(i);
    if (!needed) return;
    std::erase_if(_restingHalves, [this](std::uint64_t half) {
        const std::uint32_t self = LowSlot(half);
        const std::uint32_t other = HighSlot(half);
        if (Resting(self) && Resting(other)) return false;
        --_restingPairCount[self];
        // The halves come in order, and the ones that name the lower slot first in pair order.
        if (self < other) _released.push_back(half);
        return true;
    });
}

void ContactWorld::SettlePairs() {
    if (_settled.empty()) return;
    const std::size_t pairs = _settled.size();
    for (std::size_t i = 0; i < pairs; ++i) {
        const std::uint64_t pair = _settled[i];
        ++_restingPairCount[LowSlot(pair)];
        ++_restingPairCount[HighSlot(pair)];
        _settled.push_back((std::uint64_t{HighSlot(pair)} << 32) | LowSlot(pair));
    }
    std::sort(_settled.begin(), _settled.end());
    _merged.clear();
    std::merge(_restingHalves.begin(), _restingHalves.end(), _settled.begin(), _settled.end(),
               std::back_inserter(_merged));
    std::swap(_restingHalves, _merged);
}

// One walk over three sorted lists, so the events come out in pair order. A crossing of a pair
// that already touched is just its Leave.
void ContactWorld::EmitEvents() {
    std::size_t p = 0;
    std::size_t c = 0;
    std::size_t x = 0;
    constexpr std::uint64_t kEnd = ~std::uint64_t{0};
    while (p < _before.size() || c < _found.size() || x < _crossed.size()) {
        const std::uint64_t prev = p < _before.size() ? _before[p] : kEnd;
        const std::uint64_t cur = c < _found.size() ? _found[c] : kEnd;
        const std::uint64_t cross = x < _crossed.size() ? _crossed[x] : kEnd;
        const std::uint64_t pair = std::min({prev, cur, cross});
        const bool wasTouching = prev == pair;
        const bool touches = cur == pair;
        const bool crossed = cross == pair;
        p += wasTouching;
        c += touches;
        x += crossed;
        if (touches && !wasTouching) {
            Emit(ContactKind::Enter, pair);
        } else if (!touches && wasTouching) {
            Emit(ContactKind::Leave, pair);
        } else if (crossed && !wasTouching) {
            Emit(ContactKind::Enter, pair);
            Emit(ContactKind::Leave, pair);
        }
    }
}

void ContactWorld::Emit(ContactKind kind, std::uint64_t pair) {
    const Slot& low = _slots[LowSlot(pair)];
    const Slot& high = _slots[HighSlot(pair)];
    _events.push_back({kind,
                       {LowSlot(pair), low.generation},
                       {HighSlot(pair), high.generation},
                       low.desc.user,
                       high.desc.user});
}

void ContactWorld::FinishStep() {
    std::swap(_movingPairs, _found);
    // Only now may removed slots be reused: their Leave events above still had to name them.
    for (const std::uint32_t index : _removedSlots) {
        Slot& slot = _slots[index];
        slot.state = SlotState::Free;
        slot.desc = {};
        slot.generation = slot.generation == ~std::uint32_t{0} ? 1 : slot.generation + 1;
        _freeSlots.push_back(index);
    }
    _removedSlots.clear();
}

}  // namespace engine
