#pragma once
// The enabled components of one kind (cameras, renderers, canvases, ...) in one world, kept as
// a flat list so that gathering a frame and the main-camera lookup never scan the whole world.
// A component joins in OnEnable and leaves in OnDisable; the list lives in the world's own
// services, so it goes with the world that frees the components.
//
// A member type declares `int _enabledSlot = -1;` and befriends EnabledSet<itself>.

#include <span>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

template <class T>
class EnabledSet {
public:
    static EnabledSet& Of(World& world) { return world.GetServices().Local<EnabledSet>(); }
    static EnabledSet& Of(const Component& component) { return Of(component.GetObject().GetWorld()); }

    void Add(T& item) {
        if (Contains(item)) return;
        item._enabledSlot = static_cast<int>(_items.size());
        _items.push_back(&item);
    }

    // Swaps the last member into the freed place: removal is constant time, order is not kept.
    void Remove(T& item) {
        if (!Contains(item)) return;
        const int slot = item._enabledSlot;
        _items[slot] = _items.back();
        _items[slot]->_enabledSlot = slot;
        _items.pop_back();
        item._enabledSlot = -1;
    }

    std::span<T* const> Items() const { return _items; }

private:
    bool Contains(const T& item) const {
        return item._enabledSlot >= 0 && item._enabledSlot < static_cast<int>(_items.size()) &&
               _items[item._enabledSlot] == &item;
    }

    std::vector<T*> _items;
};

}  // namespace engine
