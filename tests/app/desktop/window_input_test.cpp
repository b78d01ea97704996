// A person at the window: SDL's finger and mouse events steer the swarm (SDL's made-up copies
// do not), leaving pauses the game and saves at once, Escape pauses play on the pause screen and
// asks before quitting from the start.

#include "engine/prefs/preference_store.h"
#include "engine/runtime/scene_system.h"
#include "engine/time/clock.h"
#include "framework/time/time_manager.h"
#include "game/flow/pause_screen.h"
#include "tests/app/desktop/desktop_game.h"

namespace desktop_tests {
namespace {

using midges::GameState;

// The tests send SDL events and then run frames, since an event takes effect in the game when a
// frame handles it.
class WindowInput : public DesktopGame {
protected:
    // Starts play with a press in the middle and drags to `x` (0..1 across the window).
    void DragTo(float x, bool finger) {
        // Fingers are sent in fractions of the window and the mouse in pixels. The mouse numbers
        // assume a window 540 wide, where (270, 670) is almost the finger's (0.5, 0.7).
        if (finger) {
            Finger(SDL_FINGERDOWN, 0.5f, 0.7f);
            Frames(2);
            for (int step = 1; step <= 20; ++step) {
                // The drag is cut into 20 even moves with a frame after each, as a moving finger
                // would send them. For x = 0.9 the first goes to 0.52 and the last to 0.9.
                Finger(SDL_FINGERMOTION, 0.5f + (x - 0.5f) * float(step) / 20, 0.7f);
                Frames(1);
            }
            Finger(SDL_FINGERUP, x, 0.7f);
        } else {
            Mouse(SDL_MOUSEBUTTONDOWN, 270, 670);
            Frames(2);
            for (int step = 1; step <= 20; ++step) {
                Mouse(SDL_MOUSEMOTION, 270 + static_cast<int>((x - 0.5f) * 540 * float(step) / 20), 670);
                Frames(1);
            }
            Mouse(SDL_MOUSEBUTTONUP, static_cast<int>(x * 540), 670);
        }
        // The swarm eases after its point, so it gets 30 frames to catch up before a test looks at
        // it.
        Frames(30);
    }
};

TEST_F(WindowInput, AFingerOrTheMouseStartsPlayAndSteersTheSwarmSideways) {
    for (bool finger : {true, false}) {
        SCOPED_TRACE(finger ? "finger" : "mouse");
        // Loading the scene again puts the second pass back on the start screen, so the mouse
        // cannot profit from what the finger did.
        runtime->GetScenes().LoadNow("Game");
        ASSERT_TRUE(WaitForTap());
        DragTo(0.9f, finger);
        EXPECT_TRUE(InState(GameState::GamePlay));
        EXPECT_GT(PositionOf("FollowPoint").x, 0.3f);
        EXPECT_GT(PositionOf("Midge0").x, 0.2f) << "the leader follows the point";
    }
}

TEST_F(WindowInput, MouseEventsThatSdlMadeUpFromTouchesAreIgnored) {
    ASSERT_TRUE(WaitForTap());
    // SDL marks the mouse events it makes from touches with this id. Taken as real ones, the press
    // would start play and the move would steer.
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 670, SDL_TOUCH_MOUSEID);
    Mouse(SDL_MOUSEMOTION, 500, 670, SDL_TOUCH_MOUSEID);
    Frames(30);
    EXPECT_TRUE(InState(GameState::TapToStart)) << "no press reached the game";
    EXPECT_FLOAT_EQ(PositionOf("FollowPoint").x, 0.0f);
}

TEST_F(WindowInput, LosingFocusPausesAndSavesBeforeTheFrameGoesOnAndFocusResumes) {
    ASSERT_TRUE(WaitForTap());
    // A changed preference gives the flush something to write when focus goes.
    runtime->GetPreferences().SetInt("probe", 7);
    const int flushes = store.flushes;
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(1);
    ASSERT_NE(tarnel::TimeManager::Instance(), nullptr);
    EXPECT_TRUE(tarnel::TimeManager::Instance()->IsPaused());
    EXPECT_GT(store.flushes, flushes) << "the write lasts before the game goes to the background";
    const float before = runtime->GetClock().Time();
    Frames(10);
    EXPECT_FLOAT_EQ(runtime->GetClock().Time(), before) << "game time stands still";
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(2);
    EXPECT_FALSE(tarnel::TimeManager::Instance()->IsPaused());
}

TEST_F(WindowInput, EscapePausesPlayUntilPressedAgainAndAsksBeforeQuittingFromTheStartScreen) {
    ASSERT_TRUE(WaitForTap());
    // A drag to 0.5 ends where it began, so it starts play without steering.
    DragTo(0.5f, true);
    ASSERT_TRUE(InState(GameState::GamePlay));
    Key(SDLK_ESCAPE);
    Frames(1);
    EXPECT_TRUE(tarnel::TimeManager::Instance()->IsPaused());
    EXPECT_TRUE(midges::PauseScreen::Instance()->IsPaused()) << "the pause screen shows";
    EXPECT_FALSE(runtime->QuitRequested());
    // Focus goes and returns while the player's own pause is on. Regaining it may lift the pause
    // that losing it made, but not this one.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(1);
    EXPECT_TRUE(tarnel::TimeManager::Instance()->IsPaused()) << "coming back keeps the player's pause";
    Key(SDLK_ESCAPE);
    Frames(1);
    EXPECT_FALSE(tarnel::TimeManager::Instance()->IsPaused());

    runtime->GetScenes().LoadNow("Game");
    ASSERT_TRUE(WaitForTap());
    Key(SDLK_AC_BACK);
    Frames(1);
    EXPECT_FALSE(runtime->QuitRequested());
    EXPECT_TRUE(midges::PauseScreen::Instance()->IsAskingToQuit());
    // The first press opened the question; a second press while it is open is the answer that
    // quits.
    Key(SDLK_AC_BACK);
    Frames(1);
    EXPECT_TRUE(runtime->QuitRequested());
}

// Input latency, counted in pictures: the framework's input controller hands a frame's drag to
// the swarm in the next frame's hold event (its contract), and the leader eases after the point.
TEST_F(WindowInput, ADragShowsInThePictureAtMostTwoFramesAfterTheFrameThatTookIt) {
    ASSERT_TRUE(WaitForTap());
    Finger(SDL_FINGERDOWN, 0.5f, 0.7f);
    // The finger stays down while play starts and the swarm settles, so the later motion continues
    // a hold instead of beginning a new press.
    Frames(40);
    ASSERT_TRUE(InState(GameState::GamePlay));
    // The right edge of the swarm's dark bodies, in pixels.
    const auto swarmRight = [this] {
        int right = 0;
        const engine::ImageData& frame = host.LastFrame();
        // The scan leaves out the top third of the picture and looks for dark pixels from there
        // down. With none found, the result stays 0.
        for (int y = frame.height / 3; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                if (Dark(At(x, y))) right = std::max(right, x);
            }
        }
        return right;
    };
    int before = swarmRight();
    int steady = 0;
    for (int i = 0; i < 5; ++i) {
        Frames(1);
        // The wingbeat of a swarm at rest also moves the edge, so the largest change between
        // neighbouring frames is kept as noise. `before` ends as the edge in the last frame ahead
        // of the drag.
        steady = std::max(steady, std::abs(swarmRight() - before));
        before = swarmRight();
    }
    Finger(SDL_FINGERMOTION, 0.95f, 0.7f);
    int latency = -1;
    for (int frame = 0; frame < 5 && latency < 0; ++frame) {
        Frames(1);
        if (frame == 1) {
            EXPECT_GT(PositionOf("FollowPoint").x, 0.05f) << "the point moves the frame after";
        }
        // With noise of 3 and an edge at 300, the edge must pass 305 to count. `latency` is 0 for
        // the frame that took the drag and 2 for the second one after it.
        if (swarmRight() - before > steady + 2) latency = frame;
    }
    EXPECT_GE(latency, 0) << "the swarm never moved in the picture";
    EXPECT_LE(latency, 2);
    RecordProperty("latency_frames", latency);
}

}  // namespace
}  // namespace desktop_tests
