#pragma once
// Candidate pairs for the contact tests. Colliders are kept in groups (same trigger flag and
// filter), and only groups that can touch are paired: midges that ignore one another are never
// paired at all. Only pairs in which at least one collider moved are given: two that stood
// still keep the answer of the step before, which the caller holds, so thousands of gates on a
// track do not test each other every step. Groups in which nothing moved are not looked at.
//
// Two groups of like size, or a group and itself: sort and sweep along z, the track axis.
// Everything in a level is strung out along z while the track is only a few units wide, so one
// sorted axis already separates nearly everything, and an insertion sort keeps the order from
// step to step in close to linear time.
//
// A big group against a small one (a swarm against a level's few dozen triggers) is swept too
// while the big one keeps its order at little cost. Else the small one is put in a grid of
// cells along z, kept while it stands still, and each collider of the big one is looked up in
// it: a swarm whose midges chase each other through a crowd changes its order along z every
// step, and sorting it outright again would cost more per midge the bigger the swarm; a bounded
// insertion sort keeps it roughly in order, so that lookups one after the other meet the same
// cells.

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
    // restores the order along z of the groups that are swept.
    void Update(std::span<const Aabb> boundsBySlot, std::span<const std::uint8_t> movedBySlot);

    // Calls visit(slotA, slotB) once for every pair that may touch, whose bounds overlap and of
    // which at least one moved.
    template <class Visit>
    void ForEachCandidate(Visit&& visit);

private:
    struct Entry {
        float minZ, maxZ, minX, maxX, minY, maxY;
        std::uint32_t slot;
        std::uint32_t moved;
    };

    // Copies of a group's entries by cell along z; an entry is listed in every cell its bounds
    // reach. Entries whose bounds along z are not finite are kept apart and met by every lookup.
    struct Grid {
        float low = 0.0f;
        float perCell = 0.0f;  // cells per unit along z
        std::uint32_t cells = 0;
        std::vector<std::uint32_t> starts;  // cells + 1 offsets into items
        std::vector<Entry> items;
        std::vector<Entry> unbounded;
        std::vector<std::uint32_t> fill;  // Build's scratch
        bool stale = true;

        std::uint32_t CellOf(float z) const {
            const float at = (z - low) * perCell;
            if (!(at > 0.0f)) return 0;
            if (at >= static_cast<float>(cells - 1)) return cells - 1;
            return static_cast<std::uint32_t>(at);
        }
    };

    struct Group {
        bool trigger = false;
        ContactFilter filter;
        std::vector<Entry> entries;  // along z in a group that is swept, roughly so in a big one
        std::size_t movedCount = 0;
        bool movedBefore = false;  // at the step before
        bool inOrder = false;      // along z, this step
        // This step's entries split by whether they moved, each still in order along z, when
        // some moved and some did not.
        std::vector<Entry> moving;
        std::vector<Entry> resting;
        Grid grid;

        // Either list may be the whole group, with the other left empty.
        const std::vector<Entry>& Moving() const { return movedCount == entries.size() ? entries : moving; }
        const std::vector<Entry>& Resting() const { return movedCount == 0 ? entries : resting; }
    };

    static bool OverlapXY(const Entry& a, const Entry& b) {
        return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
    }
    static bool Overlap(const Entry& a, const Entry& b) {
        return a.minZ <= b.maxZ && b.minZ <= a.maxZ && OverlapXY(a, b);
    }
    static bool Finite(const Entry& e) { return e.minZ - e.minZ == 0.0f && e.maxZ - e.maxZ == 0.0f; }
    // The pair of groups is a big one against a small one, looked up in the small one's grid.
    static bool LooksUp(const Group& a, const Group& b);
    // False when it gave up, not exact, before the entries were in order.
    static bool Sort(std::vector<Entry>& entries, bool exact);
    static void Build(Group& group);

    template <class Visit>
    static void SweepWithin(const std::vector<Entry>& entries, Visit& visit);
    template <class Visit>
    static void SweepAcross(const std::vector<Entry>& a, const std::vector<Entry>& b, Visit& visit);
    template <class Visit>
    static void LookUp(Group& small, const Group& big, Visit& visit);

    std::vector<Group> _groups;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> _groupPairs;
    std::vector<std::uint32_t> _listedIn;  // by slot: the group whose entries hold it
    enum class Order : std::uint8_t { None, Rough, Exact };
    std::vector<Order> _orders;  // by group, this step
};

template <class Visit>
void Broadphase::ForEachCandidate(Visit&& visit) {
    for (const auto& [first, second] : _groupPairs) {
        Group& a = _groups[first];
        Group& b = _groups[second];
        if (first == second) {
            if (a.movedCount == 0) continue;
            SweepWithin(a.Moving(), visit);
            SweepAcross(a.Moving(), a.Resting(), visit);
        } else if (a.movedCount == 0 && b.movedCount == 0) {
            continue;
        } else if (LooksUp(a, b) && !(a.inOrder && b.inOrder)) {
            a.entries.size() < b.entries.size() ? LookUp(a, b, visit) : LookUp(b, a, visit);
        } else {
            SweepAcross(a.Moving(), b.entries, visit);
            SweepAcross(a.Resting(), b.Moving(), visit);
        }
    }
}

template <class Visit>
void Broadphase::LookUp(Group& small, const Group& big, Visit& visit) {
    if (small.grid.stale) Build(small);
    const Grid& grid = small.grid;
    const bool onlyMovers = small.movedCount == 0;
    const auto meet = [&](const Entry& e, const Entry& other) {
        if ((e.moved | other.moved) != 0 && Overlap(e, other)) visit(e.slot, other.slot);
    };
    for (const Entry& e : big.entries) {
        if (onlyMovers && e.moved == 0) continue;
        if (!Finite(e)) {
            for (const Entry& other : small.entries) meet(e, other);
            continue;
        }
        for (const Entry& other : grid.unbounded) meet(e, other);
        if (grid.cells == 0) continue;
        const std::uint32_t first = grid.CellOf(e.minZ);
        const std::uint32_t last = grid.CellOf(e.maxZ);
        for (std::uint32_t cell = first; cell <= last; ++cell) {
            for (std::uint32_t k = grid.starts[cell]; k < grid.starts[cell + 1]; ++k) {
                const Entry& other = grid.items[k];
                // A pair listed in several shared cells is met in one: where the later start lies.
                if (first != last && grid.CellOf(e.minZ < other.minZ ? other.minZ : e.minZ) != cell) continue;
                meet(e, other);
            }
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
