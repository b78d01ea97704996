#pragma once
// Candidate pairs for the contact tests. Colliders are kept in groups (same trigger flag and
// filter), and only groups that can touch are paired: midges that ignore one another are never
// paired at all. Only pairs in which at least one collider moved are given: two that stood
// still keep the answer of the step before, which the caller holds, so thousands of gates on a
// track do not test each other every step. Groups in which nothing moved are not looked at.
//
// Two groups of like size, or a group and itself: sort and sweep along z, the track axis.
// Everything in a level is strung out along z while the track is only a few units wide, so one
// sorted axis already separates nearly everything, and the order is restored from step to step
// in one pass: an entry that overtook a few neighbours moves back among them, and the few that
// jumped far are sorted apart and merged back in.
//
// A big group against a small one (a swarm against a level's few dozen triggers): while the big
// one moves, it is swept against the small one as long as its order is restored that way; a big
// group that loses its order (a crowd whose midges overtake each other all the time) is instead
// looked up, in slot order, in a grid of cells along z of the small one, reading its bounds where
// the caller keeps them. A big group that stands still (thousands of gates crossed by a few
// midges) is put in a grid, kept while it stands still, and the small one's movers are looked up
// in it. Either way the cost per collider stays flat however big the group grows. Entries of a
// group in which nothing moved are not refreshed.

#include <algorithm>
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
    // which at least one moved. Reads the spans given to the last Update.
    template <class Visit>
    void ForEachCandidate(Visit&& visit);

private:
    struct Entry {
        float minZ, maxZ, minX, maxX, minY, maxY;
        std::uint32_t slot;
        std::uint32_t moved;
    };
    static Entry EntryOf(const Aabb& box, std::uint32_t slot, std::uint32_t moved) {
        return {box.min.z, box.max.z, box.min.x, box.max.x, box.min.y, box.max.y, slot, moved};
    }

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

        // Without branches (NaN goes to the first cell): a swarm's midges lie anywhere.
        std::uint32_t CellOf(float z) const {
            const float at = std::max(0.0f, (z - low) * perCell);
            return static_cast<std::uint32_t>(std::min(at, static_cast<float>(cells - 1)));
        }
        // Whether items[item] is listed in the cell of z.
        bool InCell(float z, std::uint32_t item) const {
            const std::uint32_t cell = CellOf(z);
            return starts[cell] <= item && item < starts[cell + 1];
        }
    };

    struct Group {
        bool trigger = false;
        ContactFilter filter;
        // Along z in a group that is swept; only the slots count in one that is only looked up.
        std::vector<Entry> entries;
        std::vector<std::uint32_t> slots;  // of the entries, in their order at the last change
        std::size_t movedCount = 0;
        bool movedBefore = false;  // at the step before
        // The entries hold the bounds of the last step, and nothing left or joined since.
        bool refreshed = false;
        bool inOrder = false;  // and are sorted along z
        std::uint32_t disorders = 0;  // steps in a row it lost its order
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
    // Without branches: most tests fail, and which ones is not to be foreseen.
    static bool Overlap(const Entry& a, const Entry& b) {
        return (a.minZ <= b.maxZ) & (b.minZ <= a.maxZ) & (a.minX <= b.maxX) & (b.minX <= a.maxX) &
               (a.minY <= b.maxY) & (b.minY <= a.maxY);
    }
    static bool Finite(const Entry& e) { return e.minZ - e.minZ == 0.0f && e.maxZ - e.maxZ == 0.0f; }
    // The pair of groups is a big one against a small one, one looked up in the other's grid.
    static bool LooksUp(const Group& a, const Group& b);
    // Such a pair is swept when the big group moves and both are in order.
    static bool KeptOrder(const Group& a, const Group& b) {
        const Group& big = a.entries.size() < b.entries.size() ? b : a;
        return big.movedCount != 0 && a.inOrder && b.inOrder;
    }
    // Else, which of them is put in the grid.
    static bool ListsFirst(const Group& a, const Group& b) {
        const bool firstIsSmall = a.entries.size() < b.entries.size();
        return firstIsSmall == ((firstIsSmall ? b : a).movedCount != 0);
    }
    // Sorts entries that are nearly in order along z; false, leaving them out of order, when too
    // many left it for that to pay.
    bool Restore(std::vector<Entry>& entries);
    // Gives the entries this step's bounds.
    void Refresh(Group& group) const;
    static void Build(Group& group);

    template <class Visit>
    static void SweepWithin(const std::vector<Entry>& entries, Visit& visit);
    template <class Visit>
    static void SweepAcross(const std::vector<Entry>& a, const std::vector<Entry>& b, Visit& visit);
    template <class Visit>
    void LookUp(Group& listed, const Group& looking, Visit& visit);

    std::vector<Group> _groups;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> _groupPairs;
    std::vector<std::uint32_t> _listedIn;  // by slot: the group whose entries hold it
    // What a group's entries must hold this step: nothing but their slots (a group only looked
    // up), this step's bounds (put in a grid), those in order if that is cheap (swept, or else
    // looked up), or in order (swept).
    enum class Need : std::uint8_t { Slots, Bounds, OrderIfCheap, Order };
    std::vector<Need> _needs;  // by group
    std::span<const Aabb> _bounds;
    std::span<const std::uint8_t> _moved;
    // LookUp's scratch: the colliders that reach a listed cell, with the run of items there.
    struct Reach {
        std::uint32_t slot;
        std::uint32_t begin, end;
        bool severalCells;
    };
    std::vector<Reach> _reaches;
    std::vector<Entry> _strays;  // Restore's scratch
    std::vector<Entry> _merged;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> _hits;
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
        } else if (LooksUp(a, b) && !KeptOrder(a, b)) {
            ListsFirst(a, b) ? LookUp(a, b, visit) : LookUp(b, a, visit);
        } else {
            SweepAcross(a.Moving(), b.entries, visit);
            SweepAcross(a.Resting(), b.Moving(), visit);
        }
    }
}

// In passes, so that no branch waits on where each collider is: which of them reach a cell that
// lists anything (most reach none, and which ones cannot be foreseen), then which of those
// overlap what the cells list, then the hits.
template <class Visit>
void Broadphase::LookUp(Group& listed, const Group& looking, Visit& visit) {
    if (listed.grid.stale) Build(listed);
    const Grid& grid = listed.grid;
    const bool onlyMovers = listed.movedCount == 0;
    const auto meet = [&](const Entry& e, const Entry& other) {
        if ((e.moved | other.moved) != 0 && Overlap(e, other)) visit(e.slot, other.slot);
    };
    _reaches.resize(looking.slots.size());
    std::size_t reaching = 0;
    if (grid.cells == 0) {
        for (const std::uint32_t slot : looking.slots) {
            const Entry e = EntryOf(_bounds[slot], slot, _moved[slot]);
            for (const Entry& other : grid.unbounded) meet(e, other);
        }
        return;
    }
    for (const std::uint32_t slot : looking.slots) {
        const std::uint32_t moved = _moved[slot];
        if (onlyMovers && moved == 0) continue;
        const Entry e = EntryOf(_bounds[slot], slot, moved);
        for (const Entry& other : grid.unbounded) meet(e, other);
        // Bounds that are not finite reach every cell, or none that they overlap (NaN).
        const std::uint32_t first = grid.CellOf(e.minZ);
        const std::uint32_t last = grid.CellOf(e.maxZ);
        const Reach reach{slot, grid.starts[first], grid.starts[last + 1], first != last};
        _reaches[reaching] = reach;
        reaching += reach.begin < reach.end;
    }
    std::size_t hits = 0;
    for (std::size_t r = 0; r < reaching; ++r) {
        const Reach reach = _reaches[r];
        const Entry e = EntryOf(_bounds[reach.slot], reach.slot, _moved[reach.slot]);
        if (_hits.size() < hits + (reach.end - reach.begin)) _hits.resize(2 * (hits + reach.end - reach.begin));
        for (std::uint32_t k = reach.begin; k < reach.end; ++k) {
            const Entry& other = grid.items[k];
            bool hit = Overlap(e, other) & ((e.moved | other.moved) != 0);
            // A pair listed in several shared cells is met in one: where the later start lies.
            if (reach.severalCells) hit = hit && grid.InCell(e.minZ < other.minZ ? other.minZ : e.minZ, k);
            _hits[hits] = {e.slot, other.slot};
            hits += hit;
        }
    }
    for (std::size_t h = 0; h < hits; ++h) visit(_hits[h].first, _hits[h].second);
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
