// The swarm's counter rides above the leader through whole attempts, whole on screen, and never
// covers a gate's or a block's label: checked after every frame of the stand-in's play.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/attempts_run.h"
#include "app/headless_host.h"
#include "app/registration.h"
#include "backends/disk/disk_data_store.h"
#include "engine/render/camera.h"
#include "engine/runtime/asset_directory.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_system.h"
#include "engine/scene/world.h"
#include "game/flock/swarm_counter.h"
#include "game/flow/game_controller.h"
#include "game/swarm/midges_controller.h"
#include "support/runtime_fixture.h"

namespace app_tests {
namespace {

// The comparisons are strict, so boxes that merely touch do not overlap: one from x 0 to 10 and
// one starting at x 10 are apart.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Plays the stand-in and, before each frame, looks at where the last one left the counter.
struct Watch final : midges_app::FrameDriver {
    Watch(engine::Runtime& runtime, midges_app::PlayStyle style)
        : run({.attempts = 3, .style = style, .seed = 1}, runtime) {}
    // The look comes first, so that it sees the finished last frame before the player acts on this
    // one.
    void BeforeFrame(engine::Runtime& runtime, int frame) override {
        Look(runtime.GetWorld(), frame);
        run.BeforeFrame(runtime, frame);
    }
    void AfterRun(engine::Runtime& runtime) override { run.AfterRun(runtime); }
    bool Finished() const override { return run.Finished(); }

    // Sorts one frame into the lists below. Frames outside play, or without a camera, counter or
    // leader, are left out and not counted in looked.
    void Look(engine::World& world, int frame) {
        const midges::GameController* game = midges::GameController::Instance();
        const engine::Camera* camera = engine::Camera::Main(world);
        engine::SceneObject* counter = world.Find("SwarmCounter");
        if (game == nullptr || game->GameState() != midges::GameState::GamePlay || camera == nullptr ||
            counter == nullptr || game->MidgesController()->Leader() == nullptr) {
            return;
        }
        ++looked;
        const engine::Vector3 leader = game->MidgesController()->Leader()->Position();
        const engine::Vector3 at = counter->GetTransform().Position();
        const engine::Vector3 seen = camera->WorldToScreenPoint(at);
        const engine::Vector3 under = camera->WorldToScreenPoint(leader);
        // Screen y grows upwards here, so the counter must have the larger y. Both axes count
        // towards the 160 pixels: 80 above the leader passes, 170 above is recorded.
        if (seen.y <= under.y || glm::length(engine::Vector2(seen - under)) > 160.0f) away.push_back(frame);
        // The counter's resting place is 0.3 above the leader. With the leader at height 1.0, a
        // counter at 1.3 rests and one at 1.5 has moved out of a label's way, which is allowed and
        // only counted.
        if (std::abs(at.y - leader.y - 0.3f) > 0.01f) ++gaveWay;
        const auto* label = counter->GetComponent<engine::TextMesh3D>();
        const std::optional<engine::Rect> box = midges::SwarmCounter::ScreenBox(*camera, *label, at);
        // Without a screen box the two checks above still hold for this frame; only the edge and
        // label checks are skipped.
        if (!box) return;
        const engine::Rect view = camera->PixelRect();
        // One pixel of slack on the left and right edges: in a view from 0 to 540, a box starting
        // at -0.5 passes and one at -2 is cut. The top and bottom are not checked.
        if (box->x < view.x - 1.0f || box->x + box->width > view.x + view.width + 1.0f) cut.push_back(frame);
        for (const engine::TextMesh3D* other : engine::TextMesh3D::AllEnabled(world)) {
            // The counter would always overlap itself, and a label without text has nothing to
            // cover.
            if (other == label || other->Text().empty()) continue;
            const auto theirs = midges::SwarmCounter::ScreenBox(*camera, *other, other->GetTransform().Position());
            if (theirs && Overlap(*box, *theirs)) covering.push_back(frame);
        }
    }

    midges_app::AttemptsRun run;
    // Frames that were really examined; the test needs many of them, or the empty lists below
    // would prove nothing.
    int looked = 0;
    int gaveWay = 0;
    std::vector<int> away;
    std::vector<int> covering;
    std::vector<int> cut;
};

TEST(SwarmCounterInPlay, RidesAboveTheLeaderWholeOnScreenAndNeverCoversAGateOrBlockLabel) {
    // The careful player meets the labels; one that keeps right holds the swarm at the edge.
    for (const midges_app::PlayStyle style : {midges_app::PlayStyle::Good, midges_app::PlayStyle::KeepRight}) {
        SCOPED_TRACE(static_cast<int>(style));
        midges_app::RegisterAllTypes();
        // Each style gets its own directory, store and runtime, so both begin without saved
        // progress. The order matters: locals are destroyed in reverse, so the store, which the
        // runtime holds by pointer, outlives it.
        testing_support::TempDir data;
        backend::DiskDataStore store{data.Path()};
        midges_app::HeadlessHost host(engine::DefaultAssetDirectory());
        engine::RuntimeOptions options;
        options.platform = host.MakePlatform();
        options.dataStore = &store;
        options.consoleLog = false;
        engine::Runtime runtime(options);
        runtime.GetScenes().LoadNow("InitScene");
        Watch watch(runtime, style);
        // The 20000 frames are a ceiling. Finished tells a play that completed its three attempts
        // from one that ran into it.
        host.Run(runtime, 20000, &watch);

        ASSERT_TRUE(watch.Finished());
        EXPECT_GT(watch.looked, 1000);
        // The message is evaluated only when the check fails, so front is not called on an empty
        // list. The same holds for the two checks below.
        EXPECT_TRUE(watch.away.empty()) << watch.away.size() << " frames with the counter away from the leader, from frame "
                                        << watch.away.front();
        EXPECT_TRUE(watch.covering.empty())
            << watch.covering.size() << " frames with the counter over a label, from frame " << watch.covering.front();
        EXPECT_TRUE(watch.cut.empty()) << watch.cut.size() << " frames with the counter cut by a screen edge, from frame "
                                       << watch.cut.front();
        if (style == midges_app::PlayStyle::Good) {
            EXPECT_GT(watch.gaveWay, 0) << "no label came in the counter's way: the play tests nothing";
        }
    }
}

}  // namespace
}  // namespace app_tests
