/*
 * Runs material and transform tweens through simulated frames and compares the values they write
 * with hand-computed ones. Samples are taken midway and after the end, where the target must be
 * met. The tests also cover a tween whose renderer is destroyed and several tweens driving one
 * transform together.
 */
#include <gtest/gtest.h>

#include "engine/render/render_tweens.h"
#include "engine/render/renderers.h"
#include "engine/scene/world.h"
#include "engine/tween/shortcuts.h"
#include "support/runtime_fixture.h"

namespace render_tests {
namespace {

using RenderTweens = testing_support::RuntimeTest;

TEST_F(RenderTweens, MaterialColourAndFloatsReachTheirEndAndStopWithTheRenderer) {
    auto& object = World().CreateObject("block");
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.GetMaterial().SetColor({0, 0, 0, 1});
    engine::TweenMaterialColor(renderer, {1, 0.5f, 0, 1}, 0.5f).SetEase(engine::Ease::Linear);
    engine::TweenMaterialFloat(renderer, "_BuzzAmount", 2.0f, 1.0f).SetEase(engine::Ease::Linear);
    // The colour tween is halfway through its 0.5 s, so red is 0.5; the float is a quarter of the
    // way through 1 s towards 2, which is also 0.5. Linear easing is what makes these proportions
    // hold.
    Frames(15);  // 0.25 s
    EXPECT_NEAR(renderer.GetMaterial().GetColor().r, 0.5f, 0.02f);
    EXPECT_NEAR(renderer.GetMaterial().GetFloat("_BuzzAmount"), 0.5f, 0.02f);
    Frames(60);
    EXPECT_FLOAT_EQ(renderer.GetMaterial().GetColor().g, 0.5f);
    EXPECT_FLOAT_EQ(renderer.GetMaterial().GetFloat("_BuzzAmount"), 2.0f);

    auto& other = World().CreateObject("other").AddComponent<engine::MeshRenderer>();
    const engine::Tween running = engine::TweenMaterialColor(other, {1, 1, 1, 1}, 1.0f);
    // From here `other` refers to a destroyed component; only the tween handle may still be used.
    World().DestroyImmediate(other.GetObject());
    Frames(2);
    EXPECT_FALSE(running.IsActive()) << "a tween of a destroyed renderer ends silently";
}

TEST_F(RenderTweens, TransformShortcutsMoveInWorldAndLocalSpace) {
    auto& parent = World().CreateObject("parent").GetTransform();
    auto& item = World().CreateObject("item").GetTransform();
    item.SetParent(&parent, false);
    parent.SetPosition({10, 0, 0});
    // The parent stands at x = 10, so the world target (10, 0, 4) is (0, 0, 4) locally. Writing it
    // as a local position would put the item at world x = 20.
    engine::TweenPosition(item, {10, 0, 4}, 0.5f);
    engine::TweenLocalScale(item, {2, 2, 2}, 0.5f);
    Frames(40);
    EXPECT_FLOAT_EQ(item.Position().z, 4.0f);
    EXPECT_FLOAT_EQ(item.LocalScale().x, 2.0f);
    // These two run together on one transform, one on local y and one on world z, and neither may
    // overwrite the other's axis or x.
    engine::TweenLocalAxis(item, 1, 3.0f, 0.2f);
    engine::TweenPositionZ(item, -1.0f, 0.2f);
    Frames(20);
    EXPECT_FLOAT_EQ(item.LocalPosition().y, 3.0f);
    EXPECT_FLOAT_EQ(item.Position().z, -1.0f);
    EXPECT_FLOAT_EQ(item.Position().x, 10.0f);
}

}  // namespace
}  // namespace render_tests
