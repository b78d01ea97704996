/*
 * Exercises a progress bar whose value changes at once while its fill image follows through a
 * tween. The fixture loads a small scene with the bar, its fill and its level label, and the tests
 * then set values or press keys and run frames. Value is therefore checked right after a call, and
 * the fill only once enough frames have passed or something has finished the tween early.
 */
#include "game/widgets/progress_bar.h"

#include <gtest/gtest.h>

#include "engine/runtime/scene_system.h"
#include "engine/scene/component_store.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_types.h"
#include "support/runtime_fixture.h"

namespace widget_tests {
namespace {

class ProgressBarWidget : public testing_support::RuntimeTest {
protected:
    ProgressBarWidget() {
        // Both registrations come before the load, because the scene names its components by type.
        engine::RegisterUiTypes();
        engine::ComponentTypes::Of<midges::ProgressBar>();
        // The fill starts at 0.6 rather than 0, so the test of the empty start can tell that the
        // bar has overwritten it.
        WriteAsset("scenes/Bar.json", R"({"objects": [
          {"id": "bar", "name": "Bar", "components": [{"type": "ProgressBar", "_fillImage": "#fill", "_levelNumberText": "#level"}]},
          {"id": "fill", "name": "Fill", "parent": "#bar", "components": [{"type": "Image", "fillAmount": 0.6}]},
          {"id": "level", "name": "Level", "parent": "#bar", "components": [{"type": "TextLabel", "text": "?"}]}]})");
        Engine().GetScenes().LoadNow("Bar");
        bar = World().FindObjectOfType<midges::ProgressBar>();
        fill = World().FindObjectOfType<engine::Image>();
    }
    // Queues the press and the release together without running a frame, so several keys can
    // arrive in the same one.
    void Key(engine::KeyCode key) {
        engine::PlatformEvent down;
        down.kind = engine::PlatformEvent::Kind::KeyDown;
        down.key = key;
        Engine().PushEvent(down);
        engine::PlatformEvent up = down;
        up.kind = engine::PlatformEvent::Kind::KeyUp;
        Engine().PushEvent(up);
    }
    // Adding 0.5 rounds to the nearest frame; a plain cast could lose one when a product such as
    // 0.55 * 60 falls just under 33.
    void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    midges::ProgressBar* bar = nullptr;
    engine::Image* fill = nullptr;
};

TEST_F(ProgressBarWidget, StartsEmptyAndShowsTheLevelNumber) {
    EXPECT_EQ(fill->FillAmount(), 0.0f) << "set from the value on creation";
    bar->SetCurrentLevel(7);
    EXPECT_EQ(World().FindObjectOfType<engine::TextLabel>()->Text(), "7");
}

struct ClampCase {
    float requested;
    float value;
};

class Clamping : public ProgressBarWidget, public testing::WithParamInterface<ClampCase> {};

// Runs 0.05 seconds past the half-second tween, so the fill has settled at the clamped target.
TEST_P(Clamping, KeepsTheValueAndTheFillWithinZeroAndOne) {
    const ClampCase c = GetParam();
    bar->SetValue(c.requested, 0.5f);
    EXPECT_FLOAT_EQ(bar->Value(), c.value);
    RunFor(0.55f);
    EXPECT_FLOAT_EQ(fill->FillAmount(), c.value);
}

INSTANTIATE_TEST_SUITE_P(ProgressBarWidget, Clamping,
                         testing::Values(ClampCase{1.7f, 1.0f}, ClampCase{-0.2f, 0.0f},
                                         ClampCase{0.35f, 0.35f}));

// With no duration given, the tween still needs one frame before the fill moves and the handle
// becomes inactive.
TEST_F(ProgressBarWidget, WritingTheValueTakesEffectAtOnceWithAZeroLengthTween) {
    const engine::Tween tween = bar->SetValue(0.8f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.8f);
    EXPECT_TRUE(tween.IsActive());
    Frames(1);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.8f);
    EXPECT_FALSE(tween.IsActive());
}

// The second tween starts from the fill, not from the first target: from about 0.5 down to 0, half
// its time leaves about 0.25, whereas starting at 1 would leave 0.5.
TEST_F(ProgressBarWidget, ASecondValueContinuesFromTheFillReachedSoFar) {
    const engine::Tween first = bar->SetValue(1.0f, 1.0f, engine::Ease::Linear);
    RunFor(0.5f);
    const float reached = fill->FillAmount();
    EXPECT_NEAR(reached, 0.5f, 0.02f);
    bar->SetValue(0.0f, 1.0f, engine::Ease::Linear);
    EXPECT_FALSE(first.IsActive()) << "the first tween is killed where it stands";
    EXPECT_FLOAT_EQ(fill->FillAmount(), reached);
    RunFor(0.5f);
    EXPECT_NEAR(fill->FillAmount(), reached / 2.0f, 0.02f);
}

// Covers both ways of switching off, the component and its object. Either way the fill must jump
// to the target instead of stopping 0.3 seconds into a two-second tween.
TEST_F(ProgressBarWidget, DisablingOrEnablingMidTweenFinishesIt) {
    bar->SetValue(0.9f, 2.0f);
    RunFor(0.3f);
    bar->SetEnabled(false);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.9f);
    bar->SetEnabled(true);
    bar->SetValue(0.1f, 2.0f);
    RunFor(0.3f);
    bar->GetObject().SetActive(false);
    bar->GetObject().SetActive(true);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.1f);
}

TEST_F(ProgressBarWidget, TheArrowKeysNudgeByATenthOverASecond) {
    Key(engine::KeyCode::UpArrow);
    Frames(1);
    EXPECT_FLOAT_EQ(bar->Value(), 0.1f);
    RunFor(1.05f);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.1f);
    // The value goes from 0.1 to 0.2 and back to 0.1; a step down taken from the fill, still at
    // 0.1, would end at 0.
    Key(engine::KeyCode::UpArrow);
    Key(engine::KeyCode::DownArrow);
    Frames(1);
    EXPECT_FLOAT_EQ(bar->Value(), 0.1f)
        << "up then down in one frame: the second call sees the first's value";
    RunFor(1.05f);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.1f);
}

}  // namespace
}  // namespace widget_tests
