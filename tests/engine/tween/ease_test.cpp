/*
 * Checks the easing curves through Evaluate at chosen interior points, at both ends and beyond the
 * unit range. The interior points come from a table of hand-worked values, while the other two
 * checks walk the integers from 0 up to kEaseCount and cast them to Ease, so they rely on the
 * enumerators running from zero without gaps. Each loop sets a trace, because a bare failure would
 * not say which ease broke.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

struct EaseSample {
    Ease ease;
    float t;
    float expected;
};

// Reference values worked out by hand from the closed forms (e.g. InOutElastic at 0.25 lands on
// a sine of 50 degrees, the elastic eases at 0.5 on sines of 30 degrees).
constexpr EaseSample kSamples[] = {
    {Ease::Linear, 0.5f, 0.5f},
    {Ease::Linear, 0.25f, 0.25f},
    {Ease::InSine, 0.5f, 0.2928932f},
    {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f},
    {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InOutExpo, 0.75f, 0.984375f},
    {Ease::InCirc, 0.5f, 0.1339746f},
    {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InOutBack, 0.75f, 1.0996818f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.25f, 0.0119694f},
    {Ease::InOutElastic, 0.75f, 0.9880306f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.2f, 0.3025f},
    {Ease::OutBounce, 0.9f, 0.988125f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::InOutBounce, 0.75f, 0.8828125f},
};

TEST(Ease, MatchesReferenceValues) {
    for (const EaseSample& sample : kSamples) {
        SCOPED_TRACE(testing::Message()
                     << "ease " << static_cast<int>(sample.ease) << " at t = " << sample.t);
        // The table is rounded to about seven decimals, so the tolerance has to cover that as well
        // as float error. InSine at 0.5 is 1 - cos(45 degrees) = 0.29289322, stored as 0.2928932.
        EXPECT_NEAR(Evaluate(sample.ease, sample.t), sample.expected, 2e-6f);
    }
}

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < kEaseCount; ++i) {
        SCOPED_TRACE(testing::Message() << "ease " << i);
        const auto ease = static_cast<Ease>(i);
        // The ends get a tolerance because curves built on sines or powers may miss 0 and 1 by a
        // rounding step.
        EXPECT_NEAR(Evaluate(ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(ease, 1.0f), 1.0f, 1e-6f);
    }
}

TEST(Ease, ClampsProgressOutsideTheUnitRange) {
    for (int i = 0; i < kEaseCount; ++i) {
        SCOPED_TRACE(testing::Message() << "ease " << i);
        const auto ease = static_cast<Ease>(i);
        // Exact comparison works here even for a curve that only comes near its end value: clamped
        // input must give the very same result as the end itself.
        EXPECT_EQ(Evaluate(ease, -0.5f), Evaluate(ease, 0.0f));
        EXPECT_EQ(Evaluate(ease, 1.5f), Evaluate(ease, 1.0f));
        // Without the clamp, a circular curve at 2 would take the root of 1 - 4 = -3 and return
        // NaN.
        EXPECT_FALSE(std::isnan(Evaluate(ease, 2.0f)));
    }
}

TEST(Ease, DefaultIsOutQuad) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace engine
