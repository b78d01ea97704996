// What a person sees at the four moments of a level and on the pause screen, drawn by the real renderer offscreen and
// read back from the picture: colours where the objects project, labels drawn, panels shown.

#include <cmath>

#include "app/attempts_run.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/scene/world.h"
#include "engine/time/clock.h"
#include "engine/ui/rect_transform.h"
#include "game/flock/swarm_counter.h"
#include "game/swarm/midges.h"
#include "game/swarm/midges_controller.h"
#include "tests/app/desktop/desktop_game.h"

namespace desktop_tests {
namespace {

using midges::GameState;

// The pixel checks read the last frame the host drew, so a test runs frames first and measures
// after. Places are found by projecting live objects, which lets a check follow the layout instead
// of fixed coordinates.
class RenderMoments : public DesktopGame {
protected:
    // Tests that name fixed pixels, such as At(270, 900), run at this default size. PhoneShapes
    // passes its own sizes.
    explicit RenderMoments(int width = engine::kDefaultScreenWidth, int height = engine::kDefaultScreenHeight)
        : DesktopGame(width, height) {}

    // The stand-in's play of the first level up to `frame`, in the style of the first call.
    void PlayTo(int frame, midges_app::PlayStyle style = midges_app::PlayStyle::Good) {
        // The driver is made on the first call and kept, so a later call carries on the same play.
        // A style passed to a later call has no effect.
        if (!_play) _play.emplace(midges_app::AttemptsOptions{.attempts = 1, .style = style, .seed = 1}, *runtime);
        // `frame` is a count on the runtime's clock, not a number of frames to add: with the clock
        // at 110, PlayTo(250) runs 140 more. It must not lie behind the clock.
        host.Run(*runtime, frame - runtime->GetClock().FrameCount(), &*_play);
    }
    // The level ends as the finish or an empty swarm ends it, and its screen plays a while.
    void EndLevel(bool win) {
        // A failed ASSERT leaves this helper but not the test that called it, so the test's own
        // checks still run and may fail after it.
        ASSERT_TRUE(WaitForTap());
        // Finger places are fractions of the window: on 540 by 960 this tap lands at (270, 672).
        Finger(SDL_FINGERDOWN, 0.5f, 0.7f);
        Finger(SDL_FINGERUP, 0.5f, 0.7f);
        Frames(60);
        ASSERT_TRUE(InState(GameState::GamePlay));
        // The end is called directly, so neither outcome depends on how the level would have been
        // played.
        Game()->GameOver(win);
        // A win's finish plays out before its panel shows.
        ASSERT_TRUE(RunUntil([&] { return runtime->GetWorld().Find(win ? "WinPanel" : "LosePanel") != nullptr; }, 120));
        Frames(70);
    }

private:
    // Plays on through every call, without the end of a run that Run gives a driver.
    struct Play final : midges_app::FrameDriver {
        Play(midges_app::AttemptsOptions options, engine::Runtime& runtime) : run(options, runtime) {}
        void BeforeFrame(engine::Runtime& runtime, int frame) override { run.BeforeFrame(runtime, frame); }
        void AfterRun(engine::Runtime&) override {}
        bool Finished() const override { return run.Finished(); }
        midges_app::AttemptsRun run;
    };
    // Empty until the first PlayTo, because the driver is built from the runtime and the style
    // given there.
    std::optional<Play> _play;

protected:
    // Pixels near (x, y) within `tolerance` of the colour, per channel.
    int Near(engine::Vector2 at, int radius, Rgba colour, int tolerance) const {
        // The radius is half the side of a square, not a circle. With tolerance 30, the colour
        // (46, 134, 222) accepts red 16 to 76, green 104 to 164 and blue 192 to 252. Alpha is not
        // compared.
        return CountAround(at, radius, radius, [&](Rgba c) {
            return std::abs(c.r - colour.r) <= tolerance && std::abs(c.g - colour.g) <= tolerance &&
                   std::abs(c.b - colour.b) <= tolerance;
        });
    }
    // The centre of a UI object's rect on the HUD, in pixels from the top left.
    engine::Vector2 CentreOf(std::string_view object) {
        engine::SceneObject* found = runtime->GetWorld().Find(object);
        EXPECT_NE(found, nullptr) << object;
        const auto* rect = found != nullptr ? found->GetComponent<engine::RectTransform>() : nullptr;
        EXPECT_NE(rect, nullptr) << object;
        // A missing object or rect has already been reported above. Returning the corner lets the
        // caller go on to its checks instead of following a null pointer.
        if (rect == nullptr) return {0, 0};
        const engine::Rect r = rect->CanvasRect();
        // The matrix comes from the last packet's first canvas, so a frame with a canvas must have
        // been drawn; at(0) throws if there is none.
        const engine::Vector4 clip =
            runtime->LastPacket().canvases.at(0).canvasToClip * engine::Vector4(r.x + r.width / 2, r.y + r.height / 2, 0, 1);
        const engine::ImageData& frame = host.LastFrame();
        // Clip space runs from -1 to 1 with y upwards, and pixels run from the top down, so y is
        // flipped. In a 540 by 960 frame, clip (0, 0.5) becomes pixel (270, 240).
        return {(clip.x + 1) * 0.5f * float(frame.width), (1 - (clip.y + 1) * 0.5f) * float(frame.height)};
    }
    // The sum of the three channel differences, 0 for equal colours and 765 between black and
    // white. Alpha is left out.
    static int Distance(Rgba a, Rgba b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    // Channels from 0..1 are scaled and cut to whole numbers, so 0.5 gives 127. Alpha is set to
    // 255 whatever the colour holds.
    static Rgba Rgb(engine::Color c) {
        return {static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255), 255};
    }
};

TEST_F(RenderMoments, TheStartScreenShowsItsTapPromptAndTheLevelNumber) {
    ASSERT_TRUE(WaitForTap());
    Frames(30);
    EXPECT_GT(CountAround(CentreOf("TapToStartText"), 200, 30, White), 800) << "TAP TO START";
    EXPECT_GT(CountAround(CentreOf("LevelText"), 40, 40, White), 80) << "the level number";
    const engine::Camera& camera = *runtime->GetWorld().Find("MainCamera")->GetComponent<engine::Camera>();
    const Rgba overhead = At(270, 3);
    // The pixel is compared with both camera colours and has to be nearer the sky's, so an exact
    // shade is not demanded of the renderer.
    EXPECT_LT(Distance(overhead, Rgb(camera.skyColor)), Distance(overhead, Rgb(camera.backgroundColor)))
        << "the top of the screen looks up into the sky";
    // The strip reaches 8 pixels to either side of x = 10 and 100 above and below y = 400. A pixel
    // counts as water when its blue exceeds its red by more than 60.
    EXPECT_GT(CountAround({10, 400}, 8, 100, [](Rgba c) { return c.b > c.r + 60; }), 400) << "water beside the track";
    // The toggles lie under the prompt, off the track ahead, in the colour of their state.
    const float promptY = CentreOf("TapToStartText").y;
    // Pixel y grows downwards, so a larger y means lower on the screen.
    for (const char* toggle : {"ModeSwitch", "SoundToggle", "MusicToggle", "VibrationToggle"}) {
        EXPECT_GT(CentreOf(toggle).y, promptY + 60) << toggle;
    }
    // The sample lies 90 pixels left of the toggle's centre. On is (46, 135, 222) and off, below,
    // is (107, 115, 128): with tolerance 30 their reds span 16 to 76 and 77 to 137, so no pixel
    // can pass for both.
    EXPECT_GT(Near(CentreOf("SoundToggle") + engine::Vector2(-90, 0), 6, {0x2E, 0x87, 0xDE, 255}, 30), 100)
        << "a toggle that is on";
    const engine::Vector2 sound = CentreOf("SoundToggle");
    const engine::ImageData& frame = host.LastFrame();
    // The centre is in pixels while SDL's finger events take fractions of the window, so it is
    // divided by the frame's size: 270 of 540 becomes 0.5.
    Finger(SDL_FINGERDOWN, sound.x / float(frame.width), sound.y / float(frame.height));
    Finger(SDL_FINGERUP, sound.x / float(frame.width), sound.y / float(frame.height));
    Frames(3);
    EXPECT_GT(Near(sound + engine::Vector2(-90, 0), 6, {0x6B, 0x73, 0x80, 255}, 30), 100) << "turned off: grey";
}

// The counter's place through whole attempts is tested headless (tests/app/autoplay/counter_test.cpp).
TEST_F(RenderMoments, PlayShowsTheSwarmWithItsCounterAGateInItsColourWithItsLabelAndABlockWithItsNumber) {
    PlayTo(110);
    EXPECT_GT(CountAround(ScreenOf(PositionOf("Midge0")), 20, 20, Dark), 20) << "the swarm's dark bodies";
    const engine::Vector2 leader = ScreenOf(Game()->MidgesController()->Leader()->Position());
    const engine::Vector2 counter = ScreenOf(PositionOf("SwarmCounter"));
    // The smaller y is the higher place on the screen. The next check bounds the distance, so a
    // counter far above the swarm fails too.
    EXPECT_LT(counter.y, leader.y) << "the counter rides above the leader";
    EXPECT_LT(glm::length(counter - leader), 160.0f);
    EXPECT_GT(CountAround(counter, 60, 25, White), 150) << "the counter's digits";

    engine::SceneObject* gate = runtime->GetWorld().Find("Gate0L");
    ASSERT_NE(gate, nullptr);
    engine::Transform* panelTransform = gate->GetTransform().Find("Panel");
    ASSERT_NE(panelTransform, nullptr);
    engine::SceneObject* panel = &panelTransform->GetObject();
    // The expected colour is read from the gate's own material, so the check holds whichever
    // colour this gate was given.
    const engine::Color colour = panel->GetComponent<engine::SpriteRenderer>()->GetMaterial().GetColor();
    const engine::Vector2 panelAt = ScreenOf(panel->GetTransform().Position() + engine::Vector3(0.3f, 0, 0));
    const Rgba seen = At(static_cast<int>(panelAt.x), static_cast<int>(panelAt.y));
    // Blended over the track: the gate's strongest channel stays the strongest.
    const int strongest = colour.b >= colour.r && colour.b >= colour.g ? seen.b : colour.r >= colour.g ? seen.r : seen.g;
    // `strongest` is the seen value of the channel that leads in the material, with ties going to
    // blue, then red. For a blue gate, a seen (90, 120, 200) passes, and (90, 120, 105) fails
    // because 105 is below 120 - 10.
    EXPECT_GE(strongest, std::max({seen.r, seen.g, seen.b}) - 10) << "gate colour at " << panelAt.x << "," << panelAt.y;
    EXPECT_GT(CountAround(ScreenOf(PositionOf("Gate0L") + engine::Vector3(0, 0.45f, 0)), 40, 25, White), 60) << "the gate's label";

    // This goes on with the play already at frame 110, so the swarm is the one that has passed
    // through the frames above.
    PlayTo(250);
    engine::SceneObject* row = runtime->GetWorld().Find("Row1");
    ASSERT_NE(row, nullptr);
    engine::Transform* wood = row->GetTransform().Find("Wood0");
    ASSERT_NE(wood, nullptr);
    engine::Transform* intact = wood->Find("Intact");
    ASSERT_NE(intact, nullptr);
    const engine::Color band = intact->GetObject().GetComponent<engine::MeshRenderer>()->GetMaterial().GetColor();
    const engine::Vector2 blockAt = ScreenOf(intact->Position());
    const Rgba block = At(static_cast<int>(blockAt.x), static_cast<int>(blockAt.y));
    // Red against blue is compared as an order, not as values, so light and shade on the block may
    // change its brightness without failing the check.
    EXPECT_EQ(block.r > block.b, band.r > band.b) << "the block in its colour band";
    // The sample is moved up and towards smaller z, the side the swarm comes from, to land on the
    // wood instead of the band.
    const engine::Vector2 plankAt = ScreenOf(intact->Position() + engine::Vector3(0, 0.13f, -0.15f));
    const Rgba plank = At(static_cast<int>(plankAt.x), static_cast<int>(plankAt.y));
    // Brown is red over green over blue with a clear gap: (150, 110, 80) passes, while a near grey
    // (120, 118, 115) fails on the gap of 40.
    EXPECT_TRUE(plank.r > plank.g && plank.g > plank.b && plank.r > plank.b + 40)
        << "brown wood above the band: " << plank.r << "," << plank.g << "," << plank.b;
    EXPECT_GT(CountAround(ScreenOf(wood->Position() + engine::Vector3(0, 0.55f, 0)), 30, 20, White), 30) << "its number";
}

TEST_F(RenderMoments, TheWinScreenShowsItsBannerAndPrompt) {
    EndLevel(true);
    // Sampled 150 pixels left of the centre, inside the banner but away from the middle of the
    // title.
    EXPECT_GT(Near(CentreOf("Banner") + engine::Vector2(-150, 0), 20, {0x2E, 0x86, 0xDE, 255}, 30), 400)
        << "the blue banner";
    // The title is popping towards its full size, and stays inside the banner.
    EXPECT_GT(CountAround(CentreOf("Banner"), 200, 40, White), 1500) << "LEVEL COMPLETE";
    const engine::Vector2 banner = CentreOf("Banner");
    // The narrower box is taken from the wider one, which leaves the strips 235 to 270 pixels
    // either side of the centre. No white there means that the title has not grown past the
    // banner's middle part.
    EXPECT_EQ(CountAround({banner.x, banner.y}, 270, 30, White) - CountAround({banner.x, banner.y}, 235, 30, White), 0)
        << "the title's ends";
    EXPECT_GT(CountAround(CentreOf("TapToContinue"), 200, 30, White), 800) << "TAP TO CONTINUE";
}

TEST_F(RenderMoments, TheLoseScreenShowsItsBannerOverADarkenedTrack) {
    EndLevel(false);
    EXPECT_GT(Near(CentreOf("Banner") + engine::Vector2(-150, 0), 20, {0xC0, 0x39, 0x2B, 255}, 30), 400)
        << "the red banner";
    EXPECT_GT(CountAround(CentreOf("TapToRestart"), 200, 30, White), 800) << "TAP TO RESTART";
    // A fixed point near the bottom of the screen, well below the banner, where the track shows
    // through the backdrop.
    const Rgba track = At(270, 900);
    EXPECT_LT(track.g, 120) << "the backdrop darkens the track";
}

// The pause button's screen as a player holding the phone sees it: the title in its banner,
// RESUME and RESTART in their colours, wide and centred, the switches under them, all over a
// darkened track that stands still.
TEST_F(RenderMoments, ThePauseScreenShowsItsTitleButtonsAndSwitchesOverTheStillTrack) {
    ASSERT_TRUE(WaitForTap());
    Finger(SDL_FINGERDOWN, 0.5f, 0.7f);
    Finger(SDL_FINGERUP, 0.5f, 0.7f);
    Frames(60);
    ASSERT_TRUE(InState(GameState::GamePlay));
    // The reference is kept across later frames, but just its width and height are used, to turn
    // pixels into finger fractions.
    const engine::ImageData& frame = host.LastFrame();
    const engine::Vector2 pause = CentreOf("PauseButton");
    EXPECT_GT(CountAround(pause, 20, 20, White), 60) << "the pause button's bars";
    Finger(SDL_FINGERDOWN, pause.x / float(frame.width), pause.y / float(frame.height));
    Finger(SDL_FINGERUP, pause.x / float(frame.width), pause.y / float(frame.height));
    Frames(3);
    // The time is read three frames after the tap, once the pause has taken hold. The check below
    // asks for exact equality, so even one small step of the clock in the 30 frames would show.
    const float paused = runtime->GetClock().Time();
    Frames(30);
    EXPECT_EQ(runtime->GetClock().Time(), paused) << "the game stands still";

    EXPECT_GT(Near(CentreOf("PauseBanner") + engine::Vector2(-150, 0), 20, {0x2E, 0x86, 0xDE, 255}, 30), 400)
        << "the blue banner";
    EXPECT_GT(CountAround(CentreOf("PauseBanner"), 160, 40, White), 1500) << "PAUSED";
    struct Case {
        const char* button;
        const char* label;
        Rgba colour;
    };
    for (const Case& c : {Case{"ResumeButton", "ResumeLabel", {0x27, 0xAE, 0x60, 255}},
                          Case{"RestartLevelButton", "RestartLevelLabel", {0xE6, 0x7E, 0x22, 255}}}) {
        SCOPED_TRACE(c.button);
        const engine::Vector2 at = CentreOf(c.button);
        // Two pixels of slack allow for rounding: at 540 wide, the centre may lie from 268 to 272.
        EXPECT_NEAR(at.x, float(frame.width) / 2, 2.0f) << "centred";
        EXPECT_GT(Near(at + engine::Vector2(-140, 0), 10, c.colour, 30), 300) << "its colour";
        EXPECT_GT(CountAround(CentreOf(c.label), 120, 20, White), 400) << "its label";
        // Taller than a thumb is wide: 80 of the screen's 960 pixels.
        EXPECT_GT(Near(at + engine::Vector2(0, -36), 4, c.colour, 30), 20) << "tall enough";
    }
    EXPECT_LT(CentreOf("ResumeButton").y, CentreOf("RestartLevelButton").y) << "RESUME first";
    for (const char* toggle : {"PauseSoundToggle", "PauseMusicToggle", "PauseVibrationToggle"}) {
        EXPECT_GT(CentreOf(toggle).y, CentreOf("RestartLevelButton").y + 40) << toggle;
        EXPECT_GT(Near(CentreOf(toggle) + engine::Vector2(-90, 0), 6, {0x2E, 0x87, 0xDE, 255}, 30), 100) << toggle;
    }
    EXPECT_NEAR(CentreOf("PauseVibrationToggle").x, float(frame.width) / 2, 2.0f);
    const Rgba track = At(270, 900);
    EXPECT_LT(track.g, 120) << "the backdrop darkens the track";

    // The centre is looked up while the panel still exists, since the tap removes the panel along
    // with its button.
    const engine::Vector2 resume = CentreOf("ResumeButton");
    Finger(SDL_FINGERDOWN, resume.x / float(frame.width), resume.y / float(frame.height));
    Finger(SDL_FINGERUP, resume.x / float(frame.width), resume.y / float(frame.height));
    Frames(3);
    EXPECT_EQ(runtime->GetWorld().Find("PausePanel"), nullptr) << "the pause screen went";
    EXPECT_GT(runtime->GetClock().Time(), paused) << "play goes on";
}

// The win plays out before its panel: the camera holds while the swarm gathers past the line,
// then the burst shows over the track and under the banner.
TEST_F(RenderMoments, AWinGathersTheSwarmAtTheLineThenItsBurstShowsAboveTheWorldAndUnderThePanel) {
    ASSERT_TRUE(WaitForTap());
    Finger(SDL_FINGERDOWN, 0.5f, 0.7f);
    Finger(SDL_FINGERUP, 0.5f, 0.7f);
    Frames(2);
    // The run to the line is skipped: the swarm starts its last stretch in the middle.
    const float last = PositionOf("Finish").z - 1.2f;
    // Both follow points are moved together, so the camera starts the last stretch beside the
    // swarm instead of catching up from the start.
    for (const char* point : {"FollowPoint", "CameraFollowPoint"}) {
        runtime->GetWorld().Find(point)->GetTransform().SetPosition({0.0f, 0.12f, last});
    }
    float z = last;
    // `z` drops by 0.05 before each use, so the midges stand in single file behind the point: the
    // first at last - 0.05, the second at last - 0.10. No two share a place.
    for (const auto& midge : Game()->MidgesController()->Midges()) midge->GetTransform().SetPosition({0.0f, 0.12f, z -= 0.05f});
    ASSERT_TRUE(RunUntil([] { return InState(GameState::GameOver); }, 300));
    ASSERT_TRUE(Game()->IsWin()) << "a straight run wins the first level";
    // Camera and line are recorded on the frame the game ended, the reference for what must hold
    // still or gather afterwards.
    const engine::Vector3 camera = PositionOf("MainCamera");
    const engine::Vector3 line = PositionOf("Finish");
    // The distance of the farthest midge from the finish on the ground plane. Height is left out,
    // so midges flying up or down do not count as spreading.
    const auto spread = [&] {
        float farthest = 0.0f;
        for (const auto& midge : Game()->MidgesController()->Midges()) {
            const engine::Vector3 at = midge->GetTransform().Position();
            farthest = std::max(farthest, glm::length(engine::Vector2(at.x - line.x, at.z - line.z)));
        }
        return farthest;
    };
    const float atTheFinish = spread();
    Frames(40);
    EXPECT_EQ(runtime->GetWorld().Find("WinPanel"), nullptr) << "the panel waits for the finish";
    EXPECT_EQ(PositionOf("MainCamera"), camera) << "the camera holds";
    // The bound is the smaller of two: a swarm 2.5 wide at the finish must come within 1.0, and
    // one at 0.6 must still draw closer than 0.6.
    EXPECT_LT(spread(), std::min(atTheFinish, 1.0f)) << "the swarm gathers at the line";

    // Gold is strong red, middling green and little blue: (240, 190, 60) passes. White fails on
    // green and blue, so labels are not counted as burst.
    const auto gold = [](Rgba c) { return c.r > 200 && c.g > 160 && c.g < 235 && c.b < 120; };
    // The half sizes reach from the centre to the frame's edges, so the count covers the whole
    // picture.
    const auto everywhere = [&](auto test) {
        const engine::ImageData& frame = host.LastFrame();
        return CountAround({frame.width / 2.0f, frame.height / 2.0f}, frame.width / 2, frame.height / 2, test);
    };
    // A count of zero here shows that the level itself draws no gold, so gold found later comes
    // from the burst.
    EXPECT_EQ(everywhere(gold), 0) << "no burst before the panel";
    ASSERT_TRUE(RunUntil([&] { return runtime->GetWorld().Find("WinPanel") != nullptr; }, 60));
    Frames(15);
    EXPECT_GT(everywhere(gold), 3000) << "the burst";
    Frames(45);
    EXPECT_GT(everywhere(gold), 100) << "the burst while the banner is up";
    // The burst is still on screen at this point, as the check above shows, so a banner without
    // gold means it was drawn later than the burst.
    EXPECT_EQ(CountAround(CentreOf("Banner"), 200, 40, gold), 0) << "the banner is drawn over the burst";
    EXPECT_GT(Near(CentreOf("Banner") + engine::Vector2(-150, 0), 20, {0x2E, 0x86, 0xDE, 255}, 30), 400)
        << "the blue banner";
}

// The name becomes the end of the test's name, so it must be unique and hold only letters, digits
// or underscores.
struct Shape {
    const char* name;
    int width;
    int height;
    midges_app::PlayStyle style;
};

class PhoneShapes : public RenderMoments, public ::testing::WithParamInterface<Shape> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so the size can be passed on
    // to the base here.
    PhoneShapes() : RenderMoments(GetParam().width, GetParam().height) {}
};

// The camera keeps its sideways place, so a swarm steered to a side must be in the view with
// the track's whole width around it, on every phone's shape from 9:16 to 9:21.
TEST_P(PhoneShapes, TheSwarmSteeredToASideAndTheTracksWholeWidthAreOnScreen) {
    PlayTo(360, GetParam().style);
    const engine::ImageData& frame = host.LastFrame();
    ASSERT_EQ(frame.height, GetParam().height);
    const engine::Transform* leader = Game()->MidgesController()->Leader();
    ASSERT_NE(leader, nullptr);
    // The absolute value serves both KeepLeft and KeepRight. Without this check, a swarm in the
    // middle would pass the view checks below without testing them.
    EXPECT_GT(std::abs(leader->Position().x), 0.6f) << "the swarm runs at a side";
    for (const auto& midge : Game()->MidgesController()->Midges()) {
        const engine::Vector2 at = ScreenOf(midge->GetTransform().Position());
        EXPECT_TRUE(at.x > 4.0f && at.x < frame.width - 4.0f && at.y > 0.0f && at.y < frame.height)
            << midge->GetObject().Name() << " at " << at.x << "," << at.y;
    }
    for (const float side : {-1.0f, 1.0f}) {
        // The rail is projected at the leader's own z, because perspective makes the track's width
        // in pixels depend on the distance from the camera.
        const float x = ScreenOf({side * 1.09f, 0.14f, leader->Position().z}).x;
        EXPECT_TRUE(x >= 0.0f && x <= frame.width) << "the rail's outer side at the leader, at " << x;
    }
    EXPECT_GT(CountAround(ScreenOf(leader->Position()), 15, 15, Dark), 10) << "the leader is drawn";
}

// The width stays 540, or 9 times 60, and the height follows the shape: 60 times 16 is 960, times
// 19.5 is 1170, and times 21 is 1260.
INSTANTIATE_TEST_SUITE_P(FromNineBySixteenToNineByTwentyOne, PhoneShapes,
                         ::testing::Values(Shape{"NineBySixteen", 540, 960, midges_app::PlayStyle::KeepRight},
                                           Shape{"NineByNineteenAndAHalf", 540, 1170, midges_app::PlayStyle::KeepLeft},
                                           Shape{"NineByTwentyOne", 540, 1260, midges_app::PlayStyle::KeepRight}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace desktop_tests
