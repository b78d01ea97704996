#include "engine/physics/broadphase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// A group this many times the size of the other is looked up in the other's grid.
constexpr std::size_t kLookUpRatio = 8;
// Sorting outright costs a few compares per entry for each doubling of the group, a lookup a
// constant: below this size the sort and sweep is the cheaper of the two even in no order.
constexpr std::size_t kSortedOutrightBelow = 8192;
// Cells per listed entry, and at most: a few entries a cell on a track where they are strung
// out along z.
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
        _groups[g].grid.stale |= _groups[g].entries.size() != before;
    }
    for (std::uint32_t slot = 0; slot < groupBySlot.size(); ++slot) {
        const std::uint32_t g = groupBySlot[slot];
        if (g == kNoGroup || _listedIn[slot] == g) continue;
        _groups[g].entries.push_back(Entry{0, 0, 0, 0, 0, 0, slot, 1});
        _groups[g].grid.stale = true;
        _listedIn[slot] = g;
    }
}

bool Broadphase::LooksUp(const Group& a, const Group& b) {
    const std::size_t small = std::min(a.entries.size(), b.entries.size());
    const std::size_t big = std::max(a.entries.size(), b.entries.size());
    return small * kLookUpRatio <= big;
}

void Broadphase::Update(std::span<const Aabb> boundsBySlot, std::span<const std::uint8_t> movedBySlot) {
    // A group that is swept needs its order along z. A big one against a small one is sorted
    // only while that stays cheap: in order it is swept, else looked up in the small one's grid.
    std::vector<Order>& orders = _orders;
    orders.assign(_groups.size(), Order::None);
    for (const auto& [first, second] : _groupPairs) {
        if (first == second || !LooksUp(_groups[first], _groups[second])) {
            orders[first] = orders[second] = Order::Exact;
            continue;
        }
        const bool firstIsBig = _groups[first].entries.size() >= _groups[second].entries.size();
        orders[firstIsBig ? second : first] = Order::Exact;
        const std::uint32_t big = firstIsBig ? first : second;
        orders[big] = std::max(orders[big], _groups[big].entries.size() < kSortedOutrightBelow ? Order::Exact : Order::Rough);
    }
    for (std::uint32_t g = 0; g < _groups.size(); ++g) {
        Group& group = _groups[g];
        bool sorted = true;
        float last = -std::numeric_limits<float>::infinity();
        std::size_t moved = 0;
        for (Entry& e : group.entries) {
            const Aabb& box = boundsBySlot[e.slot];
            e = Entry{box.min.z, box.max.z, box.min.x, box.max.x, box.min.y, box.max.y, e.slot, movedBySlot[e.slot]};
            moved += e.moved;
            // A NaN key would break the sort's ordering (and std::sort with it); such a collider
            // goes to the far end, where its NaN bounds meet nothing.
            if (std::isnan(e.minZ)) e.minZ = std::numeric_limits<float>::infinity();
            sorted = sorted && last <= e.minZ;
            last = e.minZ;
        }
        group.movedCount = moved;
        // Bounds that moved at the step before have shrunk back to the collider since.
        group.grid.stale |= moved != 0 || group.movedBefore;
        group.movedBefore = moved != 0;
        group.moving.clear();
        group.resting.clear();
        if (!sorted && orders[g] != Order::None) sorted = Sort(group.entries, orders[g] == Order::Exact);
        group.inOrder = sorted;
        if (!sorted || moved == 0 || moved == group.entries.size()) continue;
        for (const Entry& e : group.entries) (e.moved ? group.moving : group.resting).push_back(e);
    }
}

void Broadphase::Build(Group& group) {
    Grid& grid = group.grid;
    grid.stale = false;
    grid.unbounded.clear();
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();
    std::uint32_t listed = 0;
    for (const Entry& e : group.entries) {
        if (!Finite(e)) {
            grid.unbounded.push_back(e);
            continue;
        }
        low = std::min(low, e.minZ);
        high = std::max(high, e.maxZ);
        ++listed;
    }
    grid.cells = listed == 0 ? 0 : std::clamp(listed * kCellsPerEntry, 1u, kMostCells);
    grid.low = low;
    const float length = high - low;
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

// Insertion sort, which is linear on the nearly sorted order of a running swarm (about one entry
// in a hundred moves per step); a list that was shuffled (a level just built, a swarm teleported)
// gives up early and is sorted outright when it must be exact, else left as far as it got.
bool Broadphase::Sort(std::vector<Entry>& entries, bool exact) {
    const std::size_t budget = (exact ? 8 : 2) * entries.size() + 64;
    std::size_t moves = 0;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (entries[i - 1].minZ <= entries[i].minZ) continue;
        const Entry moving = entries[i];
        std::size_t j = i;
        for (; j > 0 && entries[j - 1].minZ > moving.minZ; --j) entries[j] = entries[j - 1];
        entries[j] = moving;
        moves += i - j;
        if (moves > budget) {
            if (!exact) return false;
            std::sort(entries.begin(), entries.end(),
                      [](const Entry& a, const Entry& b) { return a.minZ < b.minZ; });
            return true;
        }
    }
    return true;
}

}  // namespace engine
