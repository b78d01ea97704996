#include "engine/physics/broadphase.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>

namespace engine {
namespace {

// A group this many times the size of the other is looked up in the other's grid.
constexpr std::size_t kLookUpRatio = 8;
// Cells per listed entry, and at most: a few entries a cell on a track where they are strung
// out along z. A cell is never shorter than the entries are long on average, else each would
// be listed in many cells (thousands of thin gates a few hundredths apart).
constexpr std::uint32_t kCellsPerEntry = 2;
constexpr std::uint32_t kMostCells = 1u << 16;

}  // namespace

std::uint32_t Broadphase::GroupOf(bool trigger, ContactFilter filter) {
    for (std::uint32_t g = 0; g < _groups.size(); ++g) {
        if (_groups[g].trigger == trigger && _groups[g].filter == filter) return g;
    }
    const auto added = static_cast<std::uint32_t>(_groups.size());
    Group& group = _groups.emplace_back();
    group.trigger = trigger;
    group.filter = filter;
    for (std::uint32_t g = 0; g <= added; ++g) {
        if (CanContact(_groups[g].trigger, _groups[g].filter, trigger, filter)) _groupPairs.emplace_back(g, added);
    }
    return added;
}

// Keeps the surviving entries in their order, so the next sort only has to place newcomers.
void Broadphase::SetMembers(std::span<const std::uint32_t> groupBySlot) {
    _listedIn.resize(groupBySlot.size(), kNoGroup);
    for (std::uint32_t g = 0; g < _groups.size(); ++g) {
        const std::size_t before = _groups[g].entries.size();
        std::erase_if(_groups[g].entries, [&](const Entry& e) {
            if (e.slot < groupBySlot.size() && groupBySlot[e.slot] == g) return false;
            if (e.slot < _listedIn.size()) _listedIn[e.slot] = kNoGroup;
            return true;
        });
        const bool changed = _groups[g].entries.size() != before;
        _groups[g].grid.stale |= changed;
        _groups[g].refreshed &= !changed;
    }
    for (std::uint32_t slot = 0; slot < groupBySlot.size(); ++slot) {
        const std::uint32_t g = groupBySlot[slot];
        if (g == kNoGroup || _listedIn[slot] == g) continue;
        _groups[g].entries.push_back(Entry{0, 0, 0, 0, 0, 0, slot, 1});
        _groups[g].grid.stale = true;
        _groups[g].refreshed = false;
        _listedIn[slot] = g;
    }
    for (Group& group : _groups) {
        group.slots.clear();
        for (const Entry& e : group.entries) group.slots.push_back(e.slot);
    }
}

bool Broadphase::LooksUp(const Group& a, const Group& b) {
    const std::size_t small = std::min(a.entries.size(), b.entries.size());
    const std::size_t big = std::max(a.entries.size(), b.entries.size());
    return small * kLookUpRatio <= big;
}

void Broadphase::Update(std::span<const Aabb> boundsBySlot, std::span<const std::uint8_t> movedBySlot) {
    _bounds = boundsBySlot;
    _moved = movedBySlot;
    // The movers first: they decide which group of a lookup is put in a grid.
    for (Group& group : _groups) {
        std::size_t moved = 0;
        for (const std::uint32_t slot : group.slots) moved += movedBySlot[slot];
        group.movedCount = moved;
    }
    _needs.assign(_groups.size(), Need::Slots);
    for (const auto& [first, second] : _groupPairs) {
        if (first == second || !LooksUp(_groups[first], _groups[second])) {
            _needs[first] = _needs[second] = Need::Order;
            continue;
        }
        // A big group that moves is swept while it keeps its order at little cost, and else
        // looked up in the small one's grid; a big one that stands still is put in a grid.
        const bool firstIsSmall = _groups[first].entries.size() < _groups[second].entries.size();
        const std::uint32_t small = firstIsSmall ? first : second;
        const std::uint32_t big = firstIsSmall ? second : first;
        if (_groups[big].movedCount != 0) {
            _needs[small] = Need::Order;
            _needs[big] = std::max(_needs[big], Need::OrderIfCheap);
        } else {
            _needs[big] = std::max(_needs[big], Need::Bounds);
        }
    }
    for (std::uint32_t g = 0; g < _groups.size(); ++g) {
        Group& group = _groups[g];
        const std::size_t moved = group.movedCount;
        // Bounds that moved at the step before have shrunk back to the collider since.
        const bool still = moved == 0 && !group.movedBefore;
        group.grid.stale |= !still;
        group.movedBefore = moved != 0;
        group.moving.clear();
        group.resting.clear();
        if (_needs[g] == Need::Slots) {
            group.refreshed = false;
            continue;
        }
        if (!still || !group.refreshed) Refresh(group);
        if (_needs[g] >= Need::OrderIfCheap && !group.inOrder) {
            // A group that keeps losing its order (a dense swarm whose midges trade places by the
            // dozen) is put back in order, and looked up between, ever more seldom, to find when
            // the order holds again; one that lost it once (a level just built) is sorted outright.
            const bool tries = _needs[g] == Need::Order || std::has_single_bit(group.disorders + 1);
            const bool restored = tries && Restore(group.entries);
            group.disorders = restored ? 0 : group.disorders + 1;
            if (tries && !restored) {
                std::sort(group.entries.begin(), group.entries.end(),
                          [](const Entry& a, const Entry& b) { return a.minZ < b.minZ; });
            }
            group.inOrder = tries;
        }
        if (!group.inOrder || _needs[g] < Need::OrderIfCheap || moved == 0 || moved == group.entries.size()) continue;
        for (const Entry& e : group.entries) (e.moved ? group.moving : group.resting).push_back(e);
    }
}

void Broadphase::Refresh(Group& group) const {
    bool sorted = true;
    float last = -std::numeric_limits<float>::infinity();
    for (Entry& e : group.entries) {
        e = EntryOf(_bounds[e.slot], e.slot, _moved[e.slot]);
        // A NaN key would break the sort's ordering (and std::sort with it); such a collider
        // goes to the far end, where its NaN bounds meet nothing.
        if (std::isnan(e.minZ)) e.minZ = std::numeric_limits<float>::infinity();
        sorted = sorted && last <= e.minZ;
        last = e.minZ;
    }
    group.refreshed = true;
    group.inOrder = sorted;
}

void Broadphase::Build(Group& group) {
    Grid& grid = group.grid;
    grid.stale = false;
    grid.unbounded.clear();
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();
    std::uint32_t listed = 0;
    float extents = 0.0f;
    for (const Entry& e : group.entries) {
        if (!Finite(e)) {
            grid.unbounded.push_back(e);
            continue;
        }
        low = std::min(low, e.minZ);
        high = std::max(high, e.maxZ);
        extents += e.maxZ - e.minZ;
        ++listed;
    }
    const float length = high - low;
    std::uint32_t cells = listed * kCellsPerEntry;
    if (extents > 0.0f && length / extents * static_cast<float>(listed) < static_cast<float>(cells)) {
        cells = static_cast<std::uint32_t>(length / extents * static_cast<float>(listed));
    }
    grid.cells = listed == 0 ? 0 : std::clamp(cells, 1u, kMostCells);
    grid.low = low;
    grid.perCell = length > 0.0f ? static_cast<float>(grid.cells) / length : 0.0f;
    if (grid.cells != 0 && !(grid.perCell > 0.0f && std::isfinite(grid.perCell))) {
        grid.cells = 1;
        grid.perCell = 0.0f;
    }
    grid.starts.assign(grid.cells + 1, 0);
    grid.items.clear();
    if (grid.cells == 0) return;
    for (const Entry& e : group.entries) {
        if (!Finite(e)) continue;
        for (std::uint32_t c = grid.CellOf(e.minZ), end = grid.CellOf(e.maxZ); c <= end; ++c) ++grid.starts[c + 1];
    }
    for (std::uint32_t c = 0; c < grid.cells; ++c) grid.starts[c + 1] += grid.starts[c];
    grid.items.resize(grid.starts[grid.cells]);
    grid.fill.assign(grid.starts.begin(), grid.starts.end() - 1);
    for (const Entry& e : group.entries) {
        if (!Finite(e)) continue;
        for (std::uint32_t c = grid.CellOf(e.minZ), end = grid.CellOf(e.maxZ); c <= end; ++c) {
            grid.items[grid.fill[c]++] = e;
        }
    }
}

// In one pass, however far a few entries jumped (a midge wrapped round to the start, a crowd
// teleported): an entry that overtook a few neighbours is moved back among them, one that jumped
// further is set aside, and those are sorted alone and merged back.
bool Broadphase::Restore(std::vector<Entry>& entries) {
    constexpr std::size_t kNear = 8;
    const std::size_t count = entries.size();
    _strays.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Entry e = entries[i];
        // Ahead of the next two as well: it jumped forward.
        if (i + 2 < count && e.minZ > entries[i + 1].minZ && e.minZ > entries[i + 2].minZ) {
            _strays.push_back(e);
            continue;
        }
        std::size_t at = kept;
        while (at > 0 && kept - at < kNear && entries[at - 1].minZ > e.minZ) --at;
        if (at > 0 && entries[at - 1].minZ > e.minZ) {
            _strays.push_back(e);
            continue;
        }
        for (std::size_t k = kept; k > at; --k) entries[k] = entries[k - 1];
        entries[at] = e;
        ++kept;
    }
    const auto byZ = [](const Entry& a, const Entry& b) { return a.minZ < b.minZ; };
    if (_strays.size() > count / 8 + 16) {
        std::copy(_strays.begin(), _strays.end(), entries.begin() + static_cast<std::ptrdiff_t>(kept));
        return false;
    }
    if (_strays.empty()) return true;
    std::sort(_strays.begin(), _strays.end(), byZ);
    _merged.clear();
    std::merge(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(kept), _strays.begin(), _strays.end(),
               std::back_inserter(_merged), byZ);
    std::swap(entries, _merged);
    return true;
}

}  // namespace engine
