#pragma once
// The enabled components of one kind (cameras, renderers, canvases, ...), kept as a flat list
// so that a frame's render list and the main-camera lookup never scan the whole world. A
// component joins in OnEnable and leaves in OnDisable; the list is emptied when the runtime is
// torn down, because the world then frees components without call-ins.
//
// A member type declares `int _enabledSlot = -1;` and befriends EnabledSet<itself>.

#include <span>
#include <vector>

#include "engine/runtime/runtime.h"

namespace engine {

template <class T>
class EnabledSet {
public:
    static void Add(T& item) {
        Runtime::AtTeardown(&Clear);
        if (Contains(item)) return;
        item._enabledSlot = static_cast<int>(List().size());
        List().push_back(&item);
    }

    // Swaps the last member into the freed place: removal is constant time, order is not kept.
    static void Remove(T& item) {
        if (!Contains(item)) return;
        auto& list = List();
        const int slot = item._enabledSlot;
        list[slot] = list.back();
        list[slot]->_enabledSlot = slot;
        list.pop_back();
        item._enabledSlot = -1;
    }

    static std::span<T* const> Items() { return List(); }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
    static bool Contains(const T& item) {
        const auto& list = List();
        return item._enabledSlot >= 0 && item._enabledSlot < static_cast<int>(list.size()) &&
               list[item._enabledSlot] == &item;
    }
    static void Clear() { List().clear(); }
};

}  // namespace engine
