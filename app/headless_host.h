#pragma once
// The host of runs without a window: it owns the headless devices (no window, the asset folder
// on disk, and when asked a render device that records), hands them to the runtime as its
// platform, and runs the frame loop at a fixed frame time. Without the recording device the
// runtime gathers no frame packet: a headless run shows nobody a picture (screenshots are
// rendered offscreen by the desktop host), so it skips that work.

#include <filesystem>
#include <optional>

#include "app/frame_loop.h"
#include "app/host.h"
#include "backends/disk/disk_file_source.h"
#include "engine/platform/headless/recording_render_device.h"

namespace midges_app {

// Recorded: every frame is gathered into a packet and submitted to the recording device, for
// tests that read what a window would have shown.
enum class HeadlessFrames { Skipped, Recorded };

class HeadlessHost final : public Host {
public:
    explicit HeadlessHost(std::filesystem::path assetDirectory, float frameTime = 1.0f / 60.0f,
                          HeadlessFrames frames = HeadlessFrames::Skipped)
        : _files(std::move(assetDirectory)), _frameTime(frameTime), _frames(frames) {}
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    engine::Platform MakePlatform() override;
    void Run(engine::Runtime& runtime, std::optional<int> frameCap, FrameDriver* driver) override;
    std::optional<float> FixedFrameTime() const override { return _frameTime; }

    // Submits nothing unless the frames are recorded.
    const engine::RecordingRenderDevice& Renderer() const { return _render; }

private:
    backend::DiskFileSource _files;
    engine::RecordingRenderDevice _render;
    FrameLoop _loop;
    float _frameTime;
    HeadlessFrames _frames;
};

}  // namespace midges_app
