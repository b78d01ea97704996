/*
 * Starts the fade and fill helpers on a real UI object, runs them halfway, then destroys the
 * object and checks that no tween stays active.
 */
#include <gtest/gtest.h>

#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "ui_fixture.h"

namespace ui_tests {
namespace {

class UiTweens : public UiTest {};

TEST_F(UiTweens, FadeAndFillRunOnScaledTimeAndStopWithTheirTarget) {
    auto& object = World().CreateObject("Prompt");
    auto& group = object.AddComponent<engine::FadeGroup>();
    auto& image = object.AddComponent<engine::Image>();
    group.SetAlpha(0.0f);
    image.SetFillAmount(0.0f);
    engine::TweenAlpha(group, 1.0f, 0.5f).SetEase(engine::Ease::Linear);
    engine::TweenFillAmount(image, 2.0f, 0.5f).SetEase(engine::Ease::Linear);
    Frames(15);  // a quarter second
    // A quarter second is half of the fade's 0.5 s, so a linear fade from 0 to 1 stands at 0.5.
    EXPECT_NEAR(group.Alpha(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(image.FillAmount(), 1.0f) << "written through the clamping setter";
    World().DestroyImmediate(object);
    Frames(30);
    EXPECT_EQ(Engine().GetTweens().ActiveCount(), 0);
}

}  // namespace
}  // namespace ui_tests
