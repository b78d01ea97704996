#pragma once
// Candidate pairs for the contact tests: sort and sweep along z, the track axis.
//
// Why not a grid: everything in a level is strung out along z while the track is only a few
// units wide, so one sorted axis already separates nearly everything; midge-sized spheres and
// track-wide gates live side by side, which no single cell size suits; and the order along z
// barely changes from step to step (the swarm runs forward together), so an insertion sort
// keeps it sorted in close to linear time with no hashing.
//
// Colliders are sorted in groups (same trigger flag and filter), and only groups that can touch
// are swept against each other: midges that ignore one another are never paired at all.
//
// Only pairs in which at least one collider moved are swept: two that stood still keep the
// answer of the step before, which the caller holds. Thousands of gates on a track would
// otherwise test each other every step, a cost that grows with the square of their density.
// Groups in which nothing moved are not swept at all, and a group in which everything moved
// (a running swarm) is swept as it lies, without being split.

#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "engine/physics/contact_filter.h"
#include "engine/physics/shapes.h"

namespace engine {

class Broadphase {
public:
    static constexpr std::uint32_t kNoGroup = std::numeric_limits<std::uint32_t>::max();

    // The group of colliders with this trigger flag and filter, made on first use.
    std::uint32_t GroupOf(bool trigger, ContactFilter filter);

    // groupBySlot[slot] is the slot's group, or kNoGroup for a slot that takes no part.
    void SetMembers(std::span<const std::uint32_t> groupBySlot);

    // Takes this step's bounds and whether each collider moved (both indexed by slot) and
    // restores the order along z.
    void Update(std::span<const Aabb> boundsBySlot, std::span<const std::uint8_t> movedBySlot);

    // Calls visit(slotA, slotB) once for every pair that may touch, whose bounds overlap and of
    // which at least one moved.
    template <class Visit>
    void ForEachCandidate(Visit&& visit) const;

private:
    struct Entry {
        float minZ, maxZ, minX, maxX, minY, maxY;
        std::uint32_t slot;
    };
    struct Group {
        bool trigger = false;
        ContactFilter filter;
        std::vector<Entry> entries;
        std::size_t movedCount = 0;
        // This step's entries split by whether they moved, each still in order along z, when
        // some moved and some did not.
        std::vector<Entry> moving;
        std::vector<Entry> resting;

        // Either list may be the whole group, with the other left empty.
        const std::vector<Entry>& Moving() const { return movedCount == entries.size() ? entries : moving; }
        const std::vector<Entry>& Resting() const { return movedCount == 0 ? entries : resting; }
    };

    static bool OverlapXY(const Entry& a, const Entry& b) {
        return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
    }
    static void Sort(std::vector<Entry>& entries);

    template <class Visit>
    static void SweepWithin(const std::vector<Entry>& entries, Visit& visit);
    template <class Visit>
    static void SweepAcross(const std::vector<Entry>& a, const std::vector<Entry>& b, Visit& visit);

    std::vector<Group> _groups;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> _groupPairs;
    std::vector<std::uint32_t> _listedIn;  // by slot: the group whose entries hold it
};

template <class Visit>
void Broadphase::ForEachCandidate(Visit&& visit) const {
    for (const auto& [first, second] : _groupPairs) {
        const Group& a = _groups[first];
        const Group& b = _groups[second];
        if (first == second) {
            if (a.movedCount == 0) continue;
            SweepWithin(a.Moving(), visit);
            SweepAcross(a.Moving(), a.Resting(), visit);
        } else if (a.movedCount != 0 || b.movedCount != 0) {
            SweepAcross(a.Moving(), b.entries, visit);
            SweepAcross(a.Resting(), b.Moving(), visit);
        }
    }
}

template <class Visit>
void Broadphase::SweepWithin(const std::vector<Entry>& entries, Visit& visit) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        for (std::size_t j = i + 1; j < entries.size() && entries[j].minZ <= e.maxZ; ++j) {
            if (OverlapXY(e, entries[j])) visit(e.slot, entries[j].slot);
        }
    }
}

// Two lists sorted by minZ: every overlapping pair is met once, from whichever of the two
// starts first along z (ties go to list a).
template <class Visit>
void Broadphase::SweepAcross(const std::vector<Entry>& a, const std::vector<Entry>& b, Visit& visit) {
    if (a.empty() || b.empty()) return;
    std::size_t first = 0;
    for (const Entry& e : a) {
        while (first < b.size() && b[first].minZ < e.minZ) ++first;
        for (std::size_t k = first; k < b.size() && b[k].minZ <= e.maxZ; ++k) {
            if (OverlapXY(e, b[k])) visit(e.slot, b[k].slot);
        }
    }
    first = 0;
    for (const Entry& e : b) {
        while (first < a.size() && a[first].minZ <= e.minZ) ++first;
        for (std::size_t k = first; k < a.size() && a[k].minZ <= e.maxZ; ++k) {
            if (OverlapXY(e, a[k])) visit(a[k].slot, e.slot);
        }
    }
}

}  // namespace engine
