/*
 * Step tests a snapshot of bodies pairwise and compares the touching pairs with those of the step
 * before, which gives the events that Events returns until the next Step. Pairs are remembered by
 * slot, so a slot has to mean the same collider from one step to the next. The work grows with the
 * square of the bodies: 100 of them make 4950 pairs.
 */
#pragma once
// Every pair tested, one by one, and the enter/leave diff done the plain way: the reference the
// broadphase must agree with, and the baseline its benchmark is measured against.

#include <algorithm>
#include <cstdint>
#include <span>
#include <tuple>
#include <vector>

#include "engine/physics/contact_filter.h"
#include "engine/physics/contact_world.h"
#include "engine/physics/narrowphase.h"
#include "engine/physics/shapes.h"

namespace physics_tests {

struct AllPairsBody {
    std::uint32_t slot;  // the collider's slot in the world it mirrors
    engine::WorldShape shape;
    glm::vec3 motion;
    bool trigger;
    engine::ContactFilter filter;
};

struct AllPairsEvent {
    engine::ContactKind kind;
    std::uint32_t low;
    std::uint32_t high;

    friend bool operator==(const AllPairsEvent&, const AllPairsEvent&) = default;
};

class AllPairsContacts {
public:
    void Step(std::span<const AllPairsBody> bodies) {
        _touching.clear();
        _crossed.clear();
        _events.clear();
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            for (std::size_t j = i + 1; j < bodies.size(); ++j) {
                Test(bodies[i], bodies[j]);
            }
        }
        // The binary searches need sorted pairs, both in this step and in the next, when this list
        // has become _previous.
        std::sort(_touching.begin(), _touching.end());
        for (const Pair& pair : _touching) {
            if (!Touched(pair)) Add(engine::ContactKind::Enter, pair);
        }
        // A pair also leaves when one of its bodies is no longer in the span, since it is then not
        // tested at all.
        for (const Pair& pair : _previous) {
            if (!std::binary_search(_touching.begin(), _touching.end(), pair))
                Add(engine::ContactKind::Leave, pair);
        }
        for (const Pair& pair : _crossed) {
            // A pair that touched before and only crossed now has already got its Leave from the
            // loop above. A new one gets both events in the same step.
            if (Touched(pair)) continue;
            Add(engine::ContactKind::Enter, pair);
            Add(engine::ContactKind::Leave, pair);
        }
        // Makes the result independent of the order in which the bodies were passed.
        std::sort(_events.begin(), _events.end(), [](const AllPairsEvent& a, const AllPairsEvent& b) {
            return std::tie(a.low, a.high, a.kind) < std::tie(b.low, b.high, b.kind);
        });
        // Comes last because Touched reads _previous; the old list lands in _touching and is
        // cleared by the next Step.
        std::swap(_previous, _touching);
    }

    const std::vector<AllPairsEvent>& Events() const { return _events; }

private:
    using Pair = std::pair<std::uint32_t, std::uint32_t>;

    void Test(const AllPairsBody& first, const AllPairsBody& second) {
        if (!engine::CanContact(first.trigger, first.filter, second.trigger, second.filter)) return;
        // Ordering by slot gives each pair a single key: slots 9 and 4 become (4, 9) whichever
        // comes first.
        const bool inOrder = first.slot < second.slot;
        const AllPairsBody& low = inOrder ? first : second;
        const AllPairsBody& high = inOrder ? second : first;
        switch (engine::TestPair(low.shape, low.motion, high.shape, high.motion)) {
            case engine::PairState::Overlapping:
                _touching.emplace_back(low.slot, high.slot);
                break;
            case engine::PairState::Crossed:
                _crossed.emplace_back(low.slot, high.slot);
                break;
            case engine::PairState::Apart:
                break;
        }
    }

    bool Touched(const Pair& pair) const {
        return std::binary_search(_previous.begin(), _previous.end(), pair);
    }
    void Add(engine::ContactKind kind, const Pair& pair) {
        _events.push_back({kind, pair.first, pair.second});
    }

    std::vector<Pair> _previous;
    std::vector<Pair> _touching;
    std::vector<Pair> _crossed;
    std::vector<AllPairsEvent> _events;
};

}  // namespace physics_tests
