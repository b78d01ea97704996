#pragma once
// The touch record: one value per frame for the primary pointer, copied for every subscriber
// and never shared. Position and the two durations are read live; everything else is frozen
// in the copy.

#include <optional>

#include "engine/core/maths.h"

namespace tarnel {

class IMouseData {
public:
    virtual ~IMouseData() = default;
    // True once the record has been advanced during the current touch.
    virtual bool IsTouching() const = 0;
    virtual float TouchTimeScaled() const = 0;
    virtual float TouchTimeUnscaled() const = 0;
    virtual float SummaryDragDistance() const = 0;
    virtual engine::Vector2 SummaryDragDelta() const = 0;
    virtual engine::Vector2 FrameDragDelta() const = 0;
    // The pointer now, in pixels.
    virtual engine::Vector2 Position() const = 0;
    virtual std::optional<engine::Vector2> PrevMousePos() const = 0;
    virtual float TouchDurationScaled() const = 0;
    virtual float TouchDurationUnscaled() const = 0;
};

class MouseData final : public IMouseData {
public:
    // A reset record stamped with the current scaled and unscaled times.
    static MouseData GetDefaultFromUpdate();
    static MouseData GetDefault(float touchTime, float touchTimeUnscaled);

    // The record that follows `mouseData` when the pointer is at `mousePos` this frame.
    MouseData(const MouseData& mouseData, engine::Vector2 mousePos);
    // A copy of what a view shows, for subscribers that keep the record they were given.
    explicit MouseData(const IMouseData& view);
    MouseData(const MouseData&) = default;
    MouseData& operator=(const MouseData&) = default;

    bool IsTouching() const override { return _isTouching; }
    float TouchTimeScaled() const override { return _touchTimeScaled; }
    float TouchTimeUnscaled() const override { return _touchTimeUnscaled; }
    float SummaryDragDistance() const override { return _summaryDragDistance; }
    engine::Vector2 SummaryDragDelta() const override { return _summaryDragDelta; }
    engine::Vector2 FrameDragDelta() const override { return _frameDragDelta; }
    engine::Vector2 Position() const override;
    std::optional<engine::Vector2> PrevMousePos() const override { return _previousFramePosition; }
    float TouchDurationScaled() const override;
    float TouchDurationUnscaled() const override;

private:
    MouseData(float touchTime, float touchTimeUnscaled)
        : _touchTimeScaled(touchTime), _touchTimeUnscaled(touchTimeUnscaled) {}

    bool _isTouching = false;
    float _touchTimeScaled = 0.0f;
    float _touchTimeUnscaled = 0.0f;
    std::optional<engine::Vector2> _previousFramePosition;
    float _summaryDragDistance = 0.0f;
    engine::Vector2 _summaryDragDelta{0.0f};
    engine::Vector2 _frameDragDelta{0.0f};
};

}  // namespace tarnel
