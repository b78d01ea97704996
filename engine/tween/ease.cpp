/*
 * Turns a tween's linear progress into eased progress. Evaluate clamps the input and picks a
 * formula by enum value; short curves are written in place, while longer ones and those with
 * special end values have helpers. Many out-curves are the in-curve turned about the centre, 1 -
 * in(1 - t), and several in-out curves join the two halves through Mirror. Everything is a pure
 * function of its arguments, with no shared state.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Sets how far the Back curves overshoot: InBack dips to about -0.1 near t = 0.42.
constexpr float kBack = 1.70158f;
// The in-out form halves its curve, which would halve the dip too; the larger factor brings it
// back to about a tenth.
constexpr float kBackInOut = kBack * 1.525f;
// Multiplied by 10t, this gives a sine period of 0.3 in t; the in-out constant, multiplied by 20t,
// gives 0.225.
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;

float Square(float x) {
    return x * x;
}
float Cube(float x) {
    return x * x * x;
}

// In-out curves run the in-curve over the first half and its point mirror over the second;
// the arguments are the in-curve at 2t and at 2(1 - t).
float Mirror(float t, float inAtDoubleT, float inAtDoubleOneMinusT) {
    // For InOutQuad, t = 0.25 gives 0.25 / 2 = 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
    return t < 0.5f ? inAtDoubleT / 2.0f : 1.0f - inAtDoubleOneMinusT / 2.0f;
}

// Four parabolas that meet at height 1. As n equals d squared, the first reaches 1 at t = 1/d; the
// next ones bottom out at 0.75, 0.9375 and 0.984375. Changing one offset alone would open a jump
// between pieces.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) return n * Square(t - 1.5f / d) + 0.75f;
    if (t < 2.5f / d) return n * Square(t - 2.25f / d) + 0.9375f;
    return n * Square(t - 2.625f / d) + 0.984375f;
}

// The ends are pinned because the exponential never reaches zero: at t = 0 the formula would give
// about 0.0005. Both halves give 0.5 at the middle.
float InOutExpo(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
}

float InOutBack(float t) {
    if (t < 0.5f) return Square(2.0f * t) * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut) / 2.0f;
    return (Square(2.0f * t - 2.0f) * ((kBackInOut + 1.0f) * (2.0f * t - 2.0f) + kBackInOut) + 2.0f) / 2.0f;
}

// The phase puts the sine at -1 when t = 1, so the curve arrives at 1; at t = 0 a small remainder
// is left, hence the fixed ends here and in OutElastic.
float InElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
}

float OutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
}

float InOutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float wave = std::sin((20.0f * t - 11.125f) * kElasticInOut);
    return t < 0.5f ? -std::exp2(20.0f * t - 10.0f) * wave / 2.0f
                    : std::exp2(-20.0f * t + 10.0f) * wave / 2.0f + 1.0f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Beyond the range the circular curves would take the root of a negative number.
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1.0f - t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return (1.0f - std::cos(kPi * t)) / 2.0f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - u * u;
        case Ease::InOutQuad:
            return Mirror(t, Square(2.0f * t), Square(2.0f * u));
        case Ease::InCubic:
            return Cube(t);
        case Ease::OutCubic:
            return 1.0f - Cube(u);
        case Ease::InOutCubic:
            return Mirror(t, Cube(2.0f * t), Cube(2.0f * u));
        case Ease::InQuart:
            return Square(Square(t));
        case Ease::OutQuart:
            return 1.0f - Square(Square(u));
        case Ease::InOutQuart:
            return Mirror(t, Square(Square(2.0f * t)), Square(Square(2.0f * u)));
        case Ease::InQuint:
            return Square(Square(t)) * t;
        case Ease::OutQuint:
            return 1.0f - Square(Square(u)) * u;
        case Ease::InOutQuint:
            return Mirror(t, Square(Square(2.0f * t)) * 2.0f * t, Square(Square(2.0f * u)) * 2.0f * u);
        case Ease::InExpo:
            return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            return InOutExpo(t);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - u * u);
        case Ease::InOutCirc:
            // Both arguments are computed whichever half applies. At t = 0.75 the first takes the
            // root of 1 - 2.25 and is NaN, but Mirror returns only the second.
            return Mirror(t, 1.0f - std::sqrt(1.0f - Square(2.0f * t)),
                          1.0f - std::sqrt(1.0f - Square(2.0f * u)));
        case Ease::InBack:
            return (kBack + 1.0f) * Cube(t) - kBack * t * t;
        case Ease::OutBack:
            return 1.0f - ((kBack + 1.0f) * Cube(u) - kBack * u * u);
        case Ease::InOutBack:
            return InOutBack(t);
        case Ease::InElastic:
            return InElastic(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return InOutElastic(t);
        case Ease::InBounce:
            return 1.0f - OutBounce(u);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half is a full bounce at half height: t = 0.25 gives (1 - 0.765625) / 2, about
            // 0.117, and t = 0.75 about 0.883.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

}  // namespace engine
