#pragma once
// The host of runs without a window: it owns the headless devices (no window, a render device
// that records, the asset folder on disk), hands them to the runtime as its platform, and runs
// the frame loop at a fixed frame time.

#include <filesystem>
#include <optional>

#include "app/host.h"
#include "engine/platform/headless/disk_file_source.h"
#include "engine/platform/headless/recording_render_device.h"

namespace midges_app {

class HeadlessHost final : public Host {
public:
    explicit HeadlessHost(std::filesystem::path assetDirectory, float frameTime = 1.0f / 60.0f)
        : _files(std::move(assetDirectory)), _frameTime(frameTime) {}
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    engine::Platform MakePlatform() override;
    void Run(engine::Runtime& runtime, std::optional<int> frameCap, FrameDriver* driver) override;
    std::optional<float> FixedFrameTime() const override { return _frameTime; }

    const engine::RecordingRenderDevice& Renderer() const { return _render; }

private:
    engine::DiskFileSource _files;
    engine::RecordingRenderDevice _render;
    float _frameTime;
};

}  // namespace midges_app
