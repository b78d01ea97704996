/*
 * Runs the game on a host without a window and checks the result through the runtime's clock,
 * active scene and last frame packet, and through the host's renderer. The fixture builds store,
 * host and runtime and loads the first scene; each test then drives the frames with Run. A derived
 * fixture changes only the frame mode, so the same 240 frames are played with packets and without.
 */
#include "app/headless_host.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/registration.h"
#include "backends/disk/disk_data_store.h"
#include "engine/runtime/asset_directory.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_system.h"
#include "engine/time/clock.h"
#include "support/runtime_fixture.h"

namespace app_tests {
namespace {

class HeadlessHostTest : public ::testing::Test {
protected:
    explicit HeadlessHostTest(midges_app::HeadlessFrames frames = midges_app::HeadlessFrames::Recorded)
        : host(engine::DefaultAssetDirectory(), 1.0f / 60.0f, frames) {
        midges_app::RegisterAllTypes();
        engine::RuntimeOptions options;
        options.platform = host.MakePlatform();
        options.dataStore = &store;
        options.consoleLog = false;
        // Built here and not in the initializer list, since the types are registered and the
        // options filled first.
        runtime.emplace(options);
        runtime->GetScenes().LoadNow("InitScene");
    }

    testing_support::TempDir data;
    backend::DiskDataStore store{data.Path()};
    midges_app::HeadlessHost host;
    // Declared last so that it is destroyed first: its options were given a pointer to the store
    // and the host's platform.
    std::optional<engine::Runtime> runtime;
};

TEST_F(HeadlessHostTest, RunsTheGameUpToTheFrameCapAndEveryFrameDrawsIt) {
    host.Run(*runtime, 240, nullptr);
    EXPECT_EQ(runtime->GetClock().FrameCount(), 240);
    EXPECT_EQ(host.Renderer().Submits(), 240);
    const engine::FramePacket& packet = runtime->LastPacket();
    EXPECT_EQ(runtime->GetScenes().ActiveSceneName(), "Game");
    EXPECT_GE(packet.cameras.size(), 1u);
    EXPECT_GT(packet.instances.size(), 0u) << "the track's blocks and gates";
    EXPECT_GT(packet.ui.size(), 0u) << "the HUD";
    const auto& meshes = host.Renderer().MeshNames();
    EXPECT_EQ(std::count(meshes.begin(), meshes.end(), "cube"), 1) << "uploaded once";
}

class UnrecordedHeadlessHostTest : public HeadlessHostTest {
protected:
    UnrecordedHeadlessHostTest() : HeadlessHostTest(midges_app::HeadlessFrames::Skipped) {}
};

TEST_F(UnrecordedHeadlessHostTest, PlaysTheSameFramesWithoutGatheringAPacket) {
    host.Run(*runtime, 240, nullptr);
    EXPECT_EQ(runtime->GetClock().FrameCount(), 240);
    EXPECT_EQ(runtime->GetScenes().ActiveSceneName(), "Game");
    EXPECT_EQ(host.Renderer().Submits(), 0);
    EXPECT_TRUE(runtime->LastPacket().instances.empty());
}

TEST_F(HeadlessHostTest, AQuitRequestEndsTheRunAfterItsFrame) {
    host.Run(*runtime, 10, nullptr);
    // Asked between two runs. The second has no frame cap, so this request has to end it, and the
    // count staying at 10 shows that no further frame was counted.
    engine::Application::Quit();
    host.Run(*runtime, std::nullopt, nullptr);
    EXPECT_EQ(runtime->GetClock().FrameCount(), 10) << "no cap, but the runtime asked to quit";
}

}  // namespace
}  // namespace app_tests
