/*
 * Polls the primary button each frame and raises events from one stored record, which is reset on
 * a press, advanced while held and reset again after the release.
 */
#include "framework/input/input_controller.h"

#include "engine/input/input.h"
#include "engine/runtime/input.h"

namespace tarnel {

void InputController::Awake() {
    if (!Claim({.refuse = engine::ClaimRules::Refuse::WhileClaimed, .removal = engine::ClaimRules::Removal::DestroyImmediate})) return;
    engine::Input::SetMultiTouchEnabled(false);
    _mouseData = MouseData::GetDefaultFromUpdate();
}

void InputController::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        _mouseData = MouseData::GetDefaultFromUpdate();
        Raise(_onMouseTouchedEvent, _mouseData);
    }
    if (engine::Input::GetMouseButton(0)) {
        Raise(_onMouseHoldEvent, _mouseData);
        _mouseData = MouseData(_mouseData, engine::Input::MousePosition());
    }
    if (engine::Input::GetMouseButtonUp(0)) {
        // Raised before the reset, so subscribers still see the totals of the touch that just
        // ended.
        Raise(_onMouseReleasedEvent, _mouseData);
        _mouseData = MouseData::GetDefaultFromUpdate();
    }
}

void InputController::Raise(const Event<const IMouseData&>& event, const MouseData& record) {
    if (!event.HasSubscribers()) return;
    // The parameter refers to _mouseData itself; the copy stays unchanged if that member is
    // altered during the invocation.
    const MouseData copy = record;
    event.Invoke(copy);
}

}  // namespace tarnel
