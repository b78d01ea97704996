/*
 * Runs frames until the runtime asks to quit, the cap is reached or the driver has finished,
 * asking the driver before and after it acts so that no frame follows its finish, then calls its
 * AfterRun.
 */
#include "app/host.h"

#include "engine/runtime/runtime.h"
#include "engine/time/clock.h"

namespace midges_app {

void RunFrameLoop(engine::Runtime& runtime, std::optional<int> frameCap, FrameDriver* driver,
                  const std::function<float()>& nextFrameTime) {
    for (int i = 0; !frameCap || i < *frameCap; ++i) {
        if (runtime.QuitRequested()) break;
        if (driver != nullptr) {
            if (driver->Finished()) break;
            driver->BeforeFrame(runtime, runtime.GetClock().FrameCount() + 1);
            if (driver->Finished()) break;
        }
        runtime.Frame(nextFrameTime());
    }
    if (driver != nullptr) driver->AfterRun(runtime);
}

}  // namespace midges_app
