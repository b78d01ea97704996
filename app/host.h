#pragma once
// What a run's frames run on: the headless host (no window, fixed frame time) or the desktop
// one (a window, or an offscreen GL context for screenshots). Each runs its frames in a frame
// loop of its own (app/frame_loop.h), which holds the app's lifecycle across its runs.

#include <optional>

#include "app/frame_driver.h"
#include "engine/platform/platform.h"

namespace engine {
class Runtime;
}

namespace midges_app {

class Host {
public:
    virtual ~Host() = default;

    // The devices, owned by the host, which outlives the runtime made with them.
    virtual engine::Platform MakePlatform() = 0;
    // Frames until the runtime asks to quit, the driver has finished or `frameCap` frames have
    // run; the driver, if any, acts before each frame. The preferences are saved at the end.
    virtual void Run(engine::Runtime& runtime, std::optional<int> frameCap, FrameDriver* driver) = 0;
    // Seconds a frame lasts; empty when each frame's time comes from the clock.
    virtual std::optional<float> FixedFrameTime() const = 0;
};

}  // namespace midges_app
