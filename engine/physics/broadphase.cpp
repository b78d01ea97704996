#include "engine/physics/broadphase.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

std::uint32_t Broadphase::GroupOf(bool trigger, ContactFilter filter) {
    for (std::uint32_t g = 0; g < _groups.size(); ++g) {
        if (_groups[g].trigger == trigger && _groups[g].filter == filter) return g;
    }
    const auto added = static_cast<std::uint32_t>(_groups.size());
    Group& group = _groups.emplace_back();
    group.trigger = trigger;
    group.filter = filter;
    for (std::uint32_t g = 0; g <= added; ++g) {
        if (CanContact(_groups[g].trigger, _groups[g].filter, trigger, filter))
            _groupPairs.emplace_back(g, added);
    }
    return added;
}

// Keeps the surviving entries in their order, so the next sort only has to place newcomers.
void Broadphase::SetMembers(std::span<const std::uint32_t> groupBySlot) {
    _listedIn.resize(groupBySlot.size(), kNoGroup);
    for (std::uint32_t g = 0; g < _groups.size(); ++g) {
        std::erase_if(_groups[g].entries, [&](const Entry& e) {
            if (e.slot < groupBySlot.size() && groupBySlot[e.slot] == g) return false;
            if (e.slot < _listedIn.size()) _listedIn[e.slot] = kNoGroup;
            return true;
        });
    }
    for (std::uint32_t slot = 0; slot < groupBySlot.size(); ++slot) {
        const std::uint32_t g = groupBySlot[slot];
        if (g == kNoGroup || _listedIn[slot] == g) continue;
        _groups[g].entries.push_back(Entry{0, 0, 0, 0, 0, 0, slot});
        _listedIn[slot] = g;
    }
}

void Broadphase::Update(std::span<const Aabb> boundsBySlot, std::span<const std::uint8_t> movedBySlot) {
    for (Group& group : _groups) {
        bool sorted = true;
        float last = -std::numeric_limits<float>::infinity();
        std::size_t moved = 0;
        for (Entry& e : group.entries) {
            moved += movedBySlot[e.slot];
            const Aabb& box = boundsBySlot[e.slot];
            e = Entry{box.min.z, box.max.z, box.min.x, box.max.x, box.min.y, box.max.y, e.slot};
            // A NaN key would break the sort's ordering (and std::sort with it); such a collider
            // goes to the far end, where its NaN bounds meet nothing.
            if (std::isnan(e.minZ)) e.minZ = std::numeric_limits<float>::infinity();
            sorted = sorted && last <= e.minZ;
            last = e.minZ;
        }
        if (!sorted) Sort(group.entries);
        group.moving.clear();
        group.resting.clear();
        group.movedCount = moved;
        if (group.movedCount == 0 || group.movedCount == group.entries.size()) continue;
        for (const Entry& e : group.entries) (movedBySlot[e.slot] ? group.moving : group.resting).push_back(e);
    }
}

// Insertion sort, which is linear on the nearly sorted order of a running swarm (about one entry
// in a hundred moves per step); a list that was shuffled (a level just built, a swarm teleported)
// gives up early and is sorted outright.
void Broadphase::Sort(std::vector<Entry>& entries) {
    const std::size_t budget = 8 * entries.size() + 64;
    std::size_t moves = 0;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (entries[i - 1].minZ <= entries[i].minZ) continue;
        const Entry moving = entries[i];
        std::size_t j = i;
        for (; j > 0 && entries[j - 1].minZ > moving.minZ; --j) entries[j] = entries[j - 1];
        entries[j] = moving;
        moves += i - j;
        if (moves > budget) {
            std::sort(entries.begin(), entries.end(),
                      [](const Entry& a, const Entry& b) { return a.minZ < b.minZ; });
            return;
        }
    }
}

}  // namespace engine
