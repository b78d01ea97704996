#pragma once
// The time manager: the one place that pauses the game and changes the engine's time scale. It
// remembers the scale to return to after a pause and announces every write of either value.

#include "engine/scene/scene_object.h"
#include "engine/scene/single_instance.h"
#include "framework/utilities/event.h"

namespace tarnel {

class ITimeManager {
public:
    virtual ~ITimeManager() = default;
    virtual float LastTimeScale() const = 0;
    virtual float Timescale() const = 0;
    virtual void SetTimescale(float timescale) = 0;
    virtual bool IsPaused() const = 0;
    virtual void SetIsPaused(bool paused) = 0;
    virtual EventView<bool> OnPauseEvent() = 0;
    virtual EventView<float> OnTimescaleChangedEvent() = 0;
};

class TimeManager final : public engine::Component, public ITimeManager,
                          public engine::SingleInstance<TimeManager, ITimeManager> {
public:
    // Empty until the first manager is created; a destroyed manager still blocks a second one.
    static ITimeManager* Instance() { return SingleInstance::Instance(); }

    float LastTimeScale() const override { return _lastTimeScale; }
    // The engine's scale, read live: 0 while paused.
    float Timescale() const override;
    // While paused only the remembered scale changes. Announced on every write.
    void SetTimescale(float timescale) override;
    bool IsPaused() const override { return _isPaused; }
    // Sets the engine's scale to 0 or back to LastTimeScale. Announced on every write.
    void SetIsPaused(bool paused) override;
    EventView<bool> OnPauseEvent() override { return EventView(_onPauseEvent); }
    EventView<float> OnTimescaleChangedEvent() override { return EventView(_onTimescaleChangedEvent); }

    void Awake();

private:
    bool _isPaused = false;
    float _lastTimeScale = 1.0f;
    Event<bool> _onPauseEvent;
    Event<float> _onTimescaleChangedEvent;
};

}  // namespace tarnel
