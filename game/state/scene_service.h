#pragma once
// A service of the game scene that components below its provider find through their own world:
// the component that claims it is held by handle, so the service reads empty once that
// component (or its scene) is gone, and a later claim replaces an earlier one.

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace midges {

template <class I>
class SceneService {
public:
    static void Claim(engine::Component& owner, I& service) {
        Slot(owner.GetObject().GetWorld()) = {engine::Ref<engine::Component>(owner), &service};
    }
    // The service claimed in `world`, or nullptr.
    static I* Of(engine::World& world) {
        const Entry& entry = Slot(world);
        return entry.owner ? entry.service : nullptr;
    }

private:
    struct Entry {
        engine::Ref<engine::Component> owner;
        I* service = nullptr;
    };
    static Entry& Slot(engine::World& world) { return world.GetServices().Local<Entry>(); }
};

}  // namespace midges
