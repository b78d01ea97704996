#pragma once
// The upkeep of a swarm's member list that both swarm controllers share. A gate operation takes
// the active members out of the list in order, adds copies next to them or removes the first
// ones, and puts the survivors back behind the new members; `add(member)` places one copy next
// to a member and appends it to the list.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace midges {

template <class M>
bool IsActiveMember(const engine::Ref<M>& member) {
    const M* m = member.Get();
    return m != nullptr && m->GetObject().ActiveSelf();
}

// Moves the active members of `list`, in order, into `collected`; `list` is left empty.
template <class M>
void CollectActive(std::vector<engine::Ref<M>>& list, std::vector<engine::Ref<M>>& collected) {
    collected.clear();
    for (const engine::Ref<M>& member : list) {
        if (IsActiveMember(member)) collected.push_back(member);
    }
    list.clear();
}

// `count` copies, next to the collected members in turn from the first; needs one collected.
template <class M, class Add>
void AddNextTo(const std::vector<engine::Ref<M>>& collected, int count, Add add) {
    std::size_t cursor = 0;
    for (int n = 0; n < count; ++n) {
        add(*collected[cursor]);
        cursor = (cursor + 1) % collected.size();
    }
}

// `count` - 1 copies next to each collected member.
template <class M, class Add>
void MultiplyEach(const std::vector<engine::Ref<M>>& collected, int count, Add add) {
    for (const engine::Ref<M>& member : collected) {
        for (int i = 1; i < count; ++i) add(*member);
    }
}

// Deactivates and destroys the first `count` collected members; removing all empties the list.
template <class M>
void RemoveFront(engine::World& world, std::vector<engine::Ref<M>>& collected, int count) {
    const std::size_t n = std::min(collected.size(), static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < n; ++i) {
        engine::SceneObject& object = collected[i]->GetObject();
        object.SetActive(false);
        world.Destroy(object);
    }
    if (n == collected.size()) collected.clear();
}

// Drops the members that are gone or inactive, keeping the order.
template <class M>
void DropInactive(std::vector<engine::Ref<M>>& list) {
    std::erase_if(list, [](const engine::Ref<M>& member) { return !IsActiveMember(member); });
}

}  // namespace midges
