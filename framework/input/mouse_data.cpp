/*
 * Derives each touch record from the one before it. A reset record carries only its two time
 * stamps; the advancing constructor passes those on unchanged and adds the movement up to the
 * given position. Durations are the current engine time minus the matching stamp, so they grow
 * between calls without a new record.
 */
#include "framework/input/mouse_data.h"

#include <glm/geometric.hpp>

#include "engine/input/input.h"
#include "engine/runtime/input.h"
#include "engine/runtime/time.h"
#include "engine/time/clock.h"

namespace tarnel {

MouseData MouseData::GetDefaultFromUpdate() {
    return GetDefault(engine::Time::Now(), engine::Time::UnscaledTime());
}

MouseData MouseData::GetDefault(float touchTime, float touchTimeUnscaled) {
    return MouseData(touchTime, touchTimeUnscaled);
}

MouseData::MouseData(const MouseData& mouseData, engine::Vector2 mousePos)
    : _isTouching(true),
      _touchTimeScaled(mouseData._touchTimeScaled),
      _touchTimeUnscaled(mouseData._touchTimeUnscaled),
      _previousFramePosition(mousePos) {
    // A reset record has no previous position, so the first step counts as no movement rather than
    // a jump from the origin. Positions (10,10), (13,14), (10,10) give deltas (0,0), (3,4),
    // (-3,-4): the summed delta is back at zero while the distance has grown to 10.
    const engine::Vector2 delta = mouseData._previousFramePosition
                                      ? mousePos - *mouseData._previousFramePosition
                                      : engine::Vector2(0.0f);
    _frameDragDelta = delta;
    _summaryDragDelta = mouseData._summaryDragDelta + delta;
    _summaryDragDistance = mouseData._summaryDragDistance + glm::length(delta);
}

MouseData::MouseData(const IMouseData& view)
    : _isTouching(view.IsTouching()),
      _touchTimeScaled(view.TouchTimeScaled()),
      _touchTimeUnscaled(view.TouchTimeUnscaled()),
      _previousFramePosition(view.PrevMousePos()),
      _summaryDragDistance(view.SummaryDragDistance()),
      _summaryDragDelta(view.SummaryDragDelta()),
      _frameDragDelta(view.FrameDragDelta()) {}

engine::Vector2 MouseData::Position() const {
    return engine::Input::MousePosition();
}

float MouseData::TouchDurationScaled() const {
    return engine::Time::Now() - _touchTimeScaled;
}

float MouseData::TouchDurationUnscaled() const {
    return engine::Time::UnscaledTime() - _touchTimeUnscaled;
}

}  // namespace tarnel
