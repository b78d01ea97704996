#pragma once
// The host of runs without a window: it owns the headless devices (no window, a render device
// that records, the asset folder on disk), hands them to the runtime as its platform, and runs
// the frame loop at a fixed frame time. The desktop host has the same two calls.

#include <filesystem>
#include <optional>

#include "app/frame_driver.h"
#include "engine/platform/headless/disk_file_source.h"
#include "engine/platform/headless/recording_render_device.h"
#include "engine/platform/platform.h"

namespace engine {
class Runtime;
}

namespace midges_app {

class HeadlessHost {
public:
    explicit HeadlessHost(std::filesystem::path assetDirectory) : _files(std::move(assetDirectory)) {}
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // The devices, owned by the host, which outlives the runtime made with them.
    engine::Platform MakePlatform();
    // Frames of `frameTime` until the runtime asks to quit, the driver has finished or
    // `frameCap` frames have run; the driver, if any, acts before each frame.
    void Run(engine::Runtime& runtime, float frameTime, std::optional<int> frameCap, FrameDriver* driver);

    const engine::RecordingRenderDevice& Renderer() const { return _render; }

private:
    engine::DiskFileSource _files;
    engine::RecordingRenderDevice _render;
};

}  // namespace midges_app
