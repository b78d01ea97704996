/*
 * Steps tweens by hand with chosen frame lengths and checks the values they write, when they
 * complete and when they stop being active. Most tests animate the fixture's value through
 * TweenValue and move time on with Frames or Tweens::Update, which take a scaled and an unscaled
 * delta. Tests that loop over cases use a Tweens of their own for each one, so no tween carries
 * over to the next.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/runtime/tweening.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {

// Frame deltas are powers of two (or sums of them) so that elapsed times add up exactly.
class TweenTiming : public testing::Test {
protected:
    // The getter and setter work on the fixture's value, so a second tween in the same test starts
    // from wherever the first one left it.
    Tween TweenValue(float end, float duration) {
        return tweens.To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    void Frames(int count, float scaled, float unscaled) {
        for (int i = 0; i < count; ++i) tweens.Update(scaled, unscaled);
    }
    void Frames(int count, float delta) { Frames(count, delta, delta); }

    Tweens tweens;
    float value = 0.0f;
    int completions = 0;
};

TEST_F(TweenTiming, RunsOverItsDurationAndEndsOnTheFrameItsTimeRunsOut) {
    Tween tween = TweenValue(8.0f, 1.0f).SetEase(Ease::Linear).OnComplete([this] { ++completions; });
    EXPECT_EQ(value, 0.0f) << "nothing moves before the first update";
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(tween.IsActive());
        tweens.Update(0.25f, 0.25f);
        seen.push_back(value);
    }
    EXPECT_EQ(seen, (std::vector<float>{2.0f, 4.0f, 6.0f, 8.0f}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
    // Three more frames after the end show that completion is reported once and that the finished
    // tween is no longer counted.
    Frames(3, 0.25f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTiming, UsesOutQuadUnlessGivenAnEase) {
    TweenValue(1.0f, 1.0f);
    tweens.Update(0.5f, 0.5f);
    // Out-quad at half time gives 1 - 0.5 * 0.5 = 0.75, where linear would give 0.5.
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTiming, ReadsTheStartValueAtItsFirstUpdate) {
    TweenValue(10.0f, 1.0f).SetEase(Ease::Linear);
    value = 6.0f;  // moved after the tween was made: the tween starts from here
    tweens.Update(0.5f, 0.5f);
    // Halfway from 6 to 10 is 8. Had the start been read when the tween was made, it would be 5.
    EXPECT_FLOAT_EQ(value, 8.0f);
}

TEST_F(TweenTiming, OvershootEndsExactlyAtTheEndValue) {
    value = 0.1f;
    TweenValue(0.7f, 1.0f).SetEase(Ease::InOutSine).OnComplete([this] { ++completions; });
    // Three frames reach 0.9 s, just short of the end, and the fourth goes on to 1.2 s. The value
    // is then compared exactly, so rounding in the interpolation must not show in the last write.
    Frames(3, 0.3f);
    EXPECT_EQ(completions, 0);
    tweens.Update(0.3f, 0.3f);
    EXPECT_EQ(value, 0.7f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTiming, TweensVectorsAndColours) {
    glm::vec3 position(0.0f);
    glm::vec4 colour(1.0f, 1.0f, 1.0f, 0.0f);
    tweens
        .To([&] { return position; }, [&](glm::vec3 p) { position = p; }, glm::vec3(2.0f, -4.0f, 8.0f), 1.0f)
        .SetEase(Ease::Linear);
    tweens
        .To([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, glm::vec4(0.0f, 0.5f, 1.0f, 1.0f), 2.0f)
        .SetEase(Ease::Linear);
    tweens.Update(0.5f, 0.5f);
    // Position is halfway through its 1 s, colour only a quarter through its 2 s: red goes from 1
    // to 0.75, green from 1 towards 0.5 to 0.875, and alpha from 0 to 0.25.
    EXPECT_EQ(position, glm::vec3(1.0f, -2.0f, 4.0f));
    EXPECT_EQ(colour, glm::vec4(0.75f, 0.875f, 1.0f, 0.25f));
}

TEST_F(TweenTiming, FloatPassesEachValueToItsCallback) {
    std::vector<float> seen;
    tweens.Float(10.0f, 17.0f, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    // The tween is over after two frames, and the third must not call back again.
    Frames(3, 0.25f);
    EXPECT_EQ(seen, (std::vector<float>{13.5f, 17.0f}));
}

TEST_F(TweenTiming, RestartLoopsCarryTheRemainderIntoTheNextLoop) {
    Tween tween =
        TweenValue(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, LoopType::Restart).OnComplete([this] {
            ++completions;
        });
    tweens.Update(0.75f, 0.75f);
    EXPECT_EQ(value, 0.75f);
    // 1.5 s have passed in all. The first loop used 1 s, and the other 0.5 s count towards the
    // second.
    tweens.Update(0.75f, 0.75f);
    EXPECT_EQ(value, 0.5f) << "second loop, 0.5 s in";
    EXPECT_TRUE(tween.IsActive());
    // At 2.25 s both loops are over, so the value rests on the end and does not wrap round to
    // 0.25.
    tweens.Update(0.75f, 0.75f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTiming, YoyoLoopsRunBackAndEndOnTheSideOfTheirLastLoop) {
    std::vector<float> seen;
    TweenValue(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo).OnUpdate([&] {
        seen.push_back(value);
    });
    // Three loops of 1 s take six frames of 0.5 s. The seventh adds no entry, because OnUpdate
    // stops with the tween.
    Frames(7, 0.5f);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f}));

    TweenValue(4.0f, 1.0f).SetLoops(2, LoopType::Yoyo);  // from 1: an even count ends back at the start
    Frames(5, 0.5f);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTiming, YoyoRetracesTheEasedPath) {
    TweenValue(1.0f, 1.0f).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo);
    tweens.Update(0.25f, 0.25f);
    const float forward = value;
    // At 0.25 s out-quad gives 1 - 0.75 * 0.75 = 0.4375, and the way back must pass the same
    // value. Easing the return afresh would give 1 - 0.9375 = 0.0625 here.
    tweens.Update(1.5f, 1.5f);  // 0.75 s into the way back: the same point as 0.25 s on the way out
    EXPECT_FLOAT_EQ(value, forward);
}

TEST_F(TweenTiming, AFrameCanCrossSeveralLoopsAtOnce) {
    struct Case {
        int loops;
        LoopType type;
        float delta;
        float expected;
        bool active;
    };
    // 0.25 s loops from 0 to 1, linear, after one frame of delta.
    const Case cases[] = {
        {-1, LoopType::Restart, 0.8125f, 0.25f, true},  // three boundaries, 0.0625 s into the fourth loop
        {-1, LoopType::Yoyo, 0.8125f, 0.75f, true},     // the fourth loop runs back
        {-1, LoopType::Restart, 0.5f, 0.0f, true},      // landing on a boundary starts the next loop
        {5, LoopType::Restart, 0.8125f, 0.25f, true},
        {3, LoopType::Restart, 0.875f, 1.0f, false},  // past the last loop: ends on the end value
        {4, LoopType::Yoyo, 1.5f, 0.0f, false},       // an even yoyo ends back at the start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loops " << c.loops << ", delta " << c.delta);
        Tweens local;
        // No case expects -1, so a callback that was never made cannot pass for a result.
        float seen = -1.0f;
        Tween tween = local.Float(0.0f, 1.0f, 0.25f, [&](float v) { seen = v; })
                          .SetEase(Ease::Linear)
                          .SetLoops(c.loops, c.type);
        // One update covers the whole delta. 0.8125 s is three loops of 0.25 s and 0.0625 s more,
        // a quarter of the fourth: 0.25 when restarting, 0.75 when that loop runs back.
        local.Update(c.delta, c.delta);
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(tween.IsActive(), c.active);
    }
}

TEST_F(TweenTiming, EndlessLoopsRunUntilKilledAndNeverComplete) {
    Tween tween =
        TweenValue(1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([this] {
            ++completions;
        });
    Frames(1001, 0.125f);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(value, 0.25f) << "125.125 s: 250 swings done, 0.125 s into a forward one";
    tween.Kill(true);  // nothing to complete: ends where it stands
    EXPECT_FALSE(tween.IsActive());
    // More time after the kill must neither move the value nor report a completion.
    Frames(2, 0.125f);
    EXPECT_EQ(value, 0.25f);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTiming, ZeroLengthTweenSetsItsEndValueOnceAtItsFirstUpdate) {
    int writes = 0;
    Tween tween = tweens
                      .To([this] { return value; },
                          [&](float v) {
                              value = v;
                              ++writes;
                          },
                          3.0f, 0.0f)
                      .OnComplete([this] { ++completions; });
    // Making the tween writes nothing, even with no length; the end value waits for an update.
    EXPECT_EQ(writes, 0);
    tweens.Update(0.0f, 0.0f);  // even with the clock stopped
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTiming, DelayCountsOnTheTweensClockAndCarriesItsRemainder) {
    Tween tween = TweenValue(1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    tweens.Update(0.25f, 0.25f);
    EXPECT_EQ(value, 0.0f);
    // A tween still waiting out its delay counts as playing.
    EXPECT_TRUE(tween.IsPlaying());
    tweens.Update(0.5f, 0.5f);
    // Of the 0.75 s passed, 0.5 s went to the delay and 0.25 s to the movement. Dropping the
    // remainder would leave the value at 0.
    EXPECT_EQ(value, 0.25f);
}

TEST_F(TweenTiming, DelayedCallsFollowTheTimeScale) {
    struct Case {
        float scaled;
        float unscaled;
        bool independent;
        int expectedFrame;  // 0: never within 40 frames
    };
    const Case cases[] = {
        {0.125f, 0.125f, false, 8},    // scale 1
        {0.0625f, 0.125f, false, 16},  // scale 0.5
        {0.0f, 0.125f, false, 0},      // scale 0: waits
        {0.0f, 0.125f, true, 8},       // independent of the scale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scaled " << c.scaled << (c.independent ? ", independent" : ""));
        Tweens local;
        int firedAt = 0;
        int frame = 0;
        // The callback reads the loop's frame number when it fires. Frames count from 1, so
        // firedAt stays 0 if the call never comes.
        local.DelayedCall(1.0f, [&] { firedAt = frame; }).SetUpdate(c.independent);
        for (frame = 1; frame <= 40; ++frame) local.Update(c.scaled, c.unscaled);
        EXPECT_EQ(firedAt, c.expectedFrame);
    }
}

TEST_F(TweenTiming, IndependentTweenMovesWhileScaledTimeStands) {
    float scaledValue = 0.0f;
    TweenValue(1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    tweens.Float(0.0f, 1.0f, 1.0f, [&](float v) { scaledValue = v; }).SetEase(Ease::Linear).SetDelay(0.25f);
    Frames(2, 0.0f, 0.25f);
    EXPECT_EQ(value, 0.5f);
    // This tween's delay runs on scaled time, which stands still. On unscaled time the delay would
    // be over after the first frame and the value would now be 0.25.
    EXPECT_EQ(scaledValue, 0.0f);
}

TEST_F(TweenTiming, PausedTweenHoldsUntilPlayed) {
    Tween tween = TweenValue(1.0f, 1.0f).SetEase(Ease::Linear);
    tweens.Update(0.25f, 0.25f);
    tween.Pause();
    // These four frames last a full second, enough to finish the tween if pausing did not hold it.
    Frames(4, 0.25f);
    EXPECT_EQ(value, 0.25f);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();
    tweens.Update(0.25f, 0.25f);
    EXPECT_EQ(value, 0.5f);
    EXPECT_TRUE(tween.IsPlaying());
}

TEST_F(TweenTiming, NegativeDeltaCountsAsZero) {
    TweenValue(1.0f, 1.0f).SetEase(Ease::Linear);
    tweens.Update(0.5f, 0.5f);
    tweens.Update(-0.25f, -0.25f);
    // Taking the negative delta at its word would move the tween back to 0.25.
    EXPECT_EQ(value, 0.5f);
}

}  // namespace
}  // namespace engine
