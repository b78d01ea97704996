#include "app/headless_host.h"

#include "engine/runtime/runtime.h"

namespace midges_app {

engine::Platform HeadlessHost::MakePlatform() {
    engine::Platform platform;
    platform.render = &_render;
    platform.files = &_files;
    return platform;
}

void HeadlessHost::Run(engine::Runtime& runtime, float frameTime, std::optional<int> frameCap, FrameDriver* driver) {
    for (int i = 0; !frameCap || i < *frameCap; ++i) {
        if (runtime.QuitRequested()) break;
        if (driver != nullptr) {
            if (driver->Finished()) break;
            driver->BeforeFrame(runtime, runtime.GetClock().FrameCount() + 1);
            if (driver->Finished()) break;
        }
        runtime.Frame(frameTime);
    }
    if (driver != nullptr) driver->AfterRun(runtime);
}

}  // namespace midges_app
