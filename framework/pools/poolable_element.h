#pragma once
// The part of a pooled copy that knows its pool: it lets the copy return or remove itself and
// tells the copy's own code when it is handed out or given back.

#include "engine/scene/scene_object.h"
#include "framework/utilities/event.h"

namespace tarnel {

class IPool;

class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual bool Return() = 0;
    virtual bool Remove() = 0;
    // Called by the pool only.
    virtual void _OnActivated() = 0;
    virtual void _OnDeactivated() = 0;
};

class PoolableElement final : public engine::Component, public IPoolable {
public:
    // The owning pool; nullptr once it is gone.
    IPool* GetPool() const { return _poolObject ? _pool : nullptr; }
    // `pool` is a component (a Pool).
    void SetPool(IPool* pool);

    bool Return() override;
    bool Remove() override;
    void _OnActivated() override { _onActivatedEvent.Invoke(); }
    void _OnDeactivated() override { _onDeactivatedEvent.Invoke(); }

    EventView<> OnActivatedEvent() { return EventView(_onActivatedEvent); }
    EventView<> OnDeactivatedEvent() { return EventView(_onDeactivatedEvent); }

private:
    IPool* _pool = nullptr;
    engine::Ref<engine::Object> _poolObject;  // tells whether _pool is still alive
    Event<> _onActivatedEvent;
    Event<> _onDeactivatedEvent;
};

}  // namespace tarnel
