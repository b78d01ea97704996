/*
 * Checks which button a screen point lands on, and when a press and release become a click. Tests
 * query UI::ButtonAt or UI::ClickAt around two overlapping buttons built in SetUp, after changes
 * such as hiding one, covering both or moving to another render mode. Points are pixels from the
 * screen's bottom left and the fixture's canvas has one unit per pixel, so points and button
 * positions compare directly. The last test goes through queued pointer events and frames instead,
 * counting clicks with a listener.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/pointer_clicks.h"
#include "engine/ui/ui.h"
#include "ui_fixture.h"

namespace ui_tests {
namespace {

using engine::UI;
using engine::Vector2;

class HitTests : public UiTest {
protected:
    void SetUp() override {
        canvas = &PixelCanvas();
        // Lower covers 400 to 600 on both axes and Upper 500 to 700, so (450, 450) is in Lower
        // alone, (550, 550) in both and (900, 900) in neither. Creation order matters: Upper is on
        // top because it is the later sibling.
        lower = &ButtonAt("Lower", canvas->GetObject(), {500, 500}, {200, 200});
        upper = &ButtonAt("Upper", canvas->GetObject(), {600, 600}, {200, 200});
    }

    engine::Canvas* canvas = nullptr;
    engine::Button* lower = nullptr;
    engine::Button* upper = nullptr;
};

TEST_F(HitTests, TheTopmostButtonUnderThePointTakesIt) {
    EXPECT_EQ(UI::ButtonAt(World(), {450, 450}), lower);
    EXPECT_EQ(UI::ButtonAt(World(), {550, 550}), upper) << "later siblings draw on top";
    EXPECT_EQ(UI::ButtonAt(World(), {900, 900}), nullptr);
    upper->GetObject().SetActive(false);
    EXPECT_EQ(UI::ButtonAt(World(), {550, 550}), lower);
}

TEST_F(HitTests, ChildrenOfAButtonClickIt) {
    // Centred 100, 100 from Upper's bottom left at (500, 500), the label lies at (600, 600), right
    // under the tested point.
    auto& label = Element("Label", upper->GetObject(), {100, 100}, {50, 50});
    label.GetObject().AddComponent<engine::TextLabel>();
    EXPECT_EQ(UI::ButtonAt(World(), {600, 600}), upper);
}

TEST_F(HitTests, APanelDrawnOverButtonsShieldsThemUnlessItLetsRaycastsThrough) {
    // Covers the whole screen and comes after both buttons, so its image takes the point although
    // it is no button.
    auto& panel = Element("Panel", canvas->GetObject(), {540, 960}, {1080, 1920});
    panel.GetObject().AddComponent<engine::Image>();
    EXPECT_EQ(UI::ButtonAt(World(), {450, 450}), nullptr);
    panel.GetObject().AddComponent<engine::FadeGroup>().blocksRaycasts = false;
    EXPECT_EQ(UI::ButtonAt(World(), {450, 450}), lower);
}

TEST_F(HitTests, ALockedButtonOnTopStillTakesThePoint) {
    upper->interactable = false;
    EXPECT_EQ(UI::ButtonAt(World(), {550, 550}), nullptr) << "the point does not fall through to the button below";
    EXPECT_FALSE(UI::ClickAt(World(), {550, 550}));
}

TEST_F(HitTests, OverlaysDrawOverHigherSortedWorldAndCameraCanvases) {
    auto& cameraObject = World().CreateObject("Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    auto& back = PixelCanvas("Back");
    back.renderMode = engine::RenderMode::ScreenSpaceCamera;
    back.worldCamera = &camera;
    back.sortingOrder = 10;
    // Same place and size as Lower, so the answer depends on the canvases' draw order alone.
    auto& behind = ButtonAt("Behind", back.GetObject(), {500, 500}, {200, 200});
    EXPECT_EQ(UI::ButtonAt(World(), {450, 450}), lower);
    canvas->GetObject().SetActive(false);
    EXPECT_EQ(UI::ButtonAt(World(), {450, 450}), &behind);
}

TEST_F(HitTests, WorldCanvasesAreHitThroughTheCamera) {
    canvas->GetObject().SetActive(false);
    auto& cameraObject = World().CreateObject("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<engine::Camera>();
    // The board names no worldCamera, so the tagged camera serves. It looks from 10 units in
    // front, which puts the board's centre at the screen's centre, (540, 960).
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& board = World().CreateObject("Board");
    auto& world = board.AddComponent<engine::Canvas>();
    world.renderMode = engine::RenderMode::WorldSpace;
    auto& size = board.AddComponent<engine::RectTransform>();
    size.sizeDelta = {4, 4};
    // A 2 x 2 button at the board's centre: the board's origin is its pivot.
    auto& button = ButtonAt("OnBoard", board, {2, 2}, {2, 2});
    EXPECT_EQ(UI::ButtonAt(World(), {540, 960}), &button);
    EXPECT_EQ(UI::ButtonAt(World(), {1000, 960}), nullptr);
}

TEST_F(HitTests, PointerClicksNeedPressAndReleaseOverTheSameButton) {
    int count = 0;
    lower->AddListener([&] { ++count; });
    auto& runtime = Engine();
    // The frame loop turns the pointer into clicks right after it reads the input.
    auto frame = [&](engine::PlatformEvent::Kind kind, Vector2 at) {
        runtime.PushEvent({.kind = kind, .position = at, .key = engine::KeyCode::None, .width = 0, .height = 0});
        Frames(1);
        return count;
    };
    EXPECT_EQ(frame(engine::PlatformEvent::Kind::PointerDown, {450, 450}), 0);
    // The release is 10 pixels off the press on each axis but still inside Lower, which is enough
    // for a click. The count is never reset, so later checks compare with the running total.
    EXPECT_EQ(frame(engine::PlatformEvent::Kind::PointerUp, {460, 440}), 1);
    frame(engine::PlatformEvent::Kind::PointerDown, {450, 450});
    EXPECT_EQ(frame(engine::PlatformEvent::Kind::PointerUp, {900, 900}), 1) << "released elsewhere";
    // Queued without running a frame, so the next call's release is read together with it.
    runtime.PushEvent({.kind = engine::PlatformEvent::Kind::PointerDown,
                .position = {450, 450},
                .key = {},
                .width = 0,
                .height = 0});
    EXPECT_EQ(frame(engine::PlatformEvent::Kind::PointerUp, {450, 450}), 2) << "both in one frame";
}

}  // namespace
}  // namespace ui_tests
