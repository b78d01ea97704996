/*
 * Runs a scene for a set number of frames without a host or a driver. RunHeadless registers the
 * types, builds the runtime, loads the scene and runs the frames, with trace events marking the
 * start and the end. A standard exception on the way goes through Fail instead, so a run emits
 * run_failed or run_ended, not both.
 */
#include "app/headless_run.h"

#include <exception>
#include <iostream>

#include "app/registration.h"
#include "engine/runtime/runtime.h"

namespace midges_app {
namespace {

int Fail(const std::exception& error, int status) {
    engine::Trace::Emit("run_failed", {{"error", error.what()}});
    std::cerr << "midges: " << error.what() << '\n';
    return status;
}

}  // namespace

int RunHeadless(const HeadlessOptions& options) {
    RegisterAllTypes();
    engine::RuntimeOptions runtimeOptions;
    // An empty path keeps the default already in RuntimeOptions.
    if (!options.assetDirectory.empty()) runtimeOptions.assetDirectory = options.assetDirectory;
    runtimeOptions.dataDirectory = options.dataDirectory;
    runtimeOptions.seed = options.seed;
    runtimeOptions.trace = options.trace;
    runtimeOptions.consoleLog = options.trace != &std::cout;
    engine::Runtime runtime(runtimeOptions);
    engine::Trace::Emit("run_started", {{"seed", options.seed},
                                        {"frameTime", options.frameTime},
                                        {"frames", options.frames},
                                        {"scene", options.scene}});
    try {
        runtime.GetScenes().LoadNow(options.scene);
        runtime.RunFrames(options.frames, options.frameTime);
    } catch (const engine::SceneNotFoundError& error) {
        // An unknown scene counts as bad input, so it is caught ahead of the general handler,
        // which gives 1.
        return Fail(error, 2);
    } catch (const std::exception& error) {
        return Fail(error, 1);
    }
    engine::Trace::Emit("run_ended", {{"frames", runtime.GetClock().FrameCount()},
                                      {"time", runtime.GetClock().Time()},
                                      {"objects", runtime.GetWorld().ObjectCount()}});
    return 0;
}

}  // namespace midges_app
