/*
 * Lends the runtime pointers to the host's own file source and, for recorded frames, its recording
 * device, then runs the loop with a constant frame time.
 */
#include "app/headless_host.h"

#include "engine/runtime/runtime.h"

namespace midges_app {

engine::Platform HeadlessHost::MakePlatform() {
    engine::Platform platform;
    if (_frames == HeadlessFrames::Recorded) platform.render = &_render;
    platform.files = &_files;
    return platform;
}

void HeadlessHost::Run(engine::Runtime& runtime, std::optional<int> frameCap, FrameDriver* driver) {
    _loop.Run(runtime, frameCap, driver, [this] { return _frameTime; });
}

}  // namespace midges_app
