#pragma once
// The input controller turns the primary pointer into one touch record per frame and three
// events: touched, held and released. Game code steers by the hold event's FrameDragDelta, the
// pointer's movement between the two frames before the current one.

#include "engine/scene/scene_object.h"
#include "engine/scene/single_instance.h"
#include "framework/input/mouse_data.h"
#include "framework/utilities/event.h"

namespace tarnel {

class IInputController {
public:
    virtual ~IInputController() = default;
    // A copy of the current record.
    virtual MouseData GetMouseData() const = 0;
    virtual EventView<const IMouseData&> OnMouseTouchedEvent() = 0;
    virtual EventView<const IMouseData&> OnMouseHoldEvent() = 0;
    virtual EventView<const IMouseData&> OnMouseReleasedEvent() = 0;
};

class InputController final : public engine::Component, public IInputController,
                              public engine::SingleInstance<InputController, IInputController> {
public:
    // Empty until the first controller is created; a destroyed controller still blocks a second.
    static IInputController* Instance() { return SingleInstance::Instance(); }

    MouseData GetMouseData() const override { return _mouseData; }
    EventView<const IMouseData&> OnMouseTouchedEvent() override { return EventView(_onMouseTouchedEvent); }
    EventView<const IMouseData&> OnMouseHoldEvent() override { return EventView(_onMouseHoldEvent); }
    EventView<const IMouseData&> OnMouseReleasedEvent() override { return EventView(_onMouseReleasedEvent); }

    void Awake();
    // Pressed, held, released: three independent checks in this order. The hold event sends the
    // record as it was before this frame's advance.
    void Update();

private:
    // All subscribers of one invocation receive the same copy.
    static void Raise(const Event<const IMouseData&>& event, const MouseData& record);

    MouseData _mouseData = MouseData::GetDefault(0.0f, 0.0f);
    Event<const IMouseData&> _onMouseTouchedEvent;
    Event<const IMouseData&> _onMouseHoldEvent;
    Event<const IMouseData&> _onMouseReleasedEvent;
};

}  // namespace tarnel
