/*
 * Checks how RenderList::Gather flattens a live world into lists of cameras, lights, meshes,
 * sprites, labels, particles and UI elements. The fixture writes a small scene as JSON, loads it
 * and runs some frames, so components pass through the real loading path before a test gathers
 * them. One test compares the gathered entries with the numbers in the scene; the other changes
 * objects and gathers into the same list again, which shows that old entries are replaced and not
 * added to.
 */
#include "engine/ui/render_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/renderers.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "render_fixture.h"

namespace render_tests {
namespace {

// A camera, a light, a gate (sprite with a 3D label), a block (mesh), a midge body, and a HUD
// with a faded progress bar and a level label.
class RenderLists : public RenderTest {
protected:
    RenderLists() {
        WriteAsset("scenes/Small.json", R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 6, -6], "rotation": [35, 0, 0],
             "components": [{"type": "Camera", "fieldOfView": 50, "depth": 1}]},
            {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 0.8}]},
            {"id": "gate", "name": "Gate", "position": [0, 0, 10], "components": [
                {"type": "SpriteRenderer", "sprite": "gate", "material": {"name": "Gate", "color": "#30E6FF"}}]},
            {"name": "GateLabel", "parent": "#gate", "position": [0, 1, 0], "components": [
                {"type": "TextMesh3D", "text": "+7K", "characterSize": 0.05}]},
            {"name": "Block", "position": [0, 0, 20], "scale": [2, 1, 1], "components": [
                {"type": "MeshRenderer", "mesh": "block", "material": {"name": "Wood", "floats": {"_BuzzAmount": 0.3}}}]},
            {"name": "Hidden", "active": false, "components": [{"type": "MeshRenderer", "mesh": "hidden"}]},
            {"name": "Midge", "position": [0, 0.5, 1], "components": [
                {"type": "ParticleEffect", "settings": {"emissionRate": 100, "lifetime": 0.2, "radius": 0.1}}]},
            {"id": "hud", "name": "Hud", "components": [
                {"type": "Canvas", "referenceResolution": [1080, 1920]}, {"type": "FadeGroup", "alpha": 0.5}]},
            {"id": "bar", "name": "Bar", "parent": "#hud", "components": [
                {"type": "RectTransform", "anchoredPosition": [0, 800], "sizeDelta": [800, 40]},
                {"type": "FadeGroup", "alpha": 0.5},
                {"type": "Image", "sprite": "bar", "color": [0, 1, 0, 1], "fillMethod": "Horizontal", "fillAmount": 0.25}]},
            {"name": "Level", "parent": "#bar", "components": [
                {"type": "RectTransform", "sizeDelta": [100, 40]},
                {"type": "TextLabel", "text": "Level 3", "fontSize": 30}]}
        ]})");
        Engine().GetScenes().LoadNow("Small");
        // At 60 frames a second this is 0.25 s, longer than the midge's particle lifetime of 0.2
        // s, so by now particles die as fast as they are emitted and their number is steady.
        Frames(15);
    }
    engine::RenderList list;
};

TEST_F(RenderLists, GatherWhatIsVisibleWithItsPlacementAndMaterials) {
    list.Gather(World());
    ASSERT_EQ(list.Cameras().size(), 1u);
    const auto* camera = engine::Camera::Main(World());
    EXPECT_EQ(list.Cameras()[0].view, camera->ViewMatrix());
    EXPECT_EQ(list.Cameras()[0].depth, 1);
    ASSERT_EQ(list.Lights().size(), 1u);
    EXPECT_FLOAT_EQ(list.Lights()[0].intensity, 0.8f);

    ASSERT_EQ(list.Meshes().size(), 1u) << "the inactive renderer is left out";
    const engine::MeshDraw& block = list.Meshes()[0];
    EXPECT_EQ(block.mesh, "block");
    EXPECT_FLOAT_EQ(block.material->GetFloat("_BuzzAmount"), 0.3f);
    // glm matrices are stored by column: column 3 holds the world position, and [0][0] is the x
    // scale because the block has no rotation.
    EXPECT_EQ(block.localToWorld[3], engine::Vector4(0, 0, 20, 1));
    EXPECT_FLOAT_EQ(block.localToWorld[0][0], 2.0f) << "scale included";
    ASSERT_EQ(list.Sprites().size(), 1u);
    EXPECT_EQ(list.Sprites()[0].sprite, "gate");

    ASSERT_EQ(list.Labels3D().size(), 1u);
    EXPECT_EQ(list.Labels3D()[0].text, "+7K");
    // The label's local (0, 1, 0) is added to its gate's (0, 0, 10).
    EXPECT_EQ(list.Labels3D()[0].localToWorld[3], engine::Vector4(0, 1, 10, 1));

    ASSERT_EQ(list.Particles().size(), 1u);
    std::vector<engine::ParticlePoint> points;
    engine::SampleParticles(list.Particles()[0], points);
    // 100 particles a second, each living 0.2 s, leave 20 alive; one more or less depends on where
    // the sample falls between two emissions.
    EXPECT_NEAR(static_cast<float>(points.size()), 20.0f, 1.0f);

    ASSERT_EQ(list.Canvases().size(), 1u);
    EXPECT_EQ(list.Canvases()[0].mode, engine::RenderMode::ScreenSpaceOverlay);
    // The order matters for the indexing below: the bar comes before its child, the level label.
    // The HUD object has a canvas but no image or text, so it adds no element.
    ASSERT_EQ(list.UiElements().size(), 2u);
    const engine::UiDraw& bar = list.UiElements()[0];
    EXPECT_EQ(bar.kind, engine::UiDraw::Kind::Image);
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(bar.alpha, 0.25f) << "two fade groups of 0.5";
    // The scene gives the colour an alpha of 1, so the groups' 0.25 is already multiplied into it.
    EXPECT_FLOAT_EQ(bar.color.a, 0.25f);
    // The screen equals the reference resolution, so the canvas scale is 1. The bar's centre is
    // the screen centre (540, 960) moved by (0, 800) to (540, 1760); taking off half its size,
    // (400, 20), gives the corner (140, 1740), with y growing upwards.
    EXPECT_EQ(bar.rect, (engine::Rect{140, 1740, 800, 40}));
    const engine::UiDraw& level = list.UiElements()[1];
    EXPECT_EQ(level.kind, engine::UiDraw::Kind::Text);
    EXPECT_EQ(level.text, "Level 3");
    // The label has no fade group of its own; both factors of 0.5 come from its ancestors.
    EXPECT_FLOAT_EQ(level.alpha, 0.25f);
}

TEST_F(RenderLists, FollowChangesFromFrameToFrame) {
    // This first gather fills the list, so the empty lists expected further down prove that the
    // second one clears what it held.
    list.Gather(World());
    World().Find("Gate")->SetActive(false);
    World().Find("Block")->GetComponent<engine::MeshRenderer>()->GetMaterial().SetColor({1, 0, 0, 1});
    auto* bar = World().Find("Bar");
    bar->GetComponent<engine::Image>()->SetFillAmount(0.75f);
    bar->GetComponent<engine::FadeGroup>()->SetAlpha(0.0f);
    World().Find("Midge")->GetComponent<engine::ParticleEffect>()->Stop();
    // Stop ends the emission but leaves living particles to run out; 30 frames are 0.5 s, well
    // past their 0.2 s lifetime.
    Frames(30);
    list.Gather(World());
    EXPECT_TRUE(list.Sprites().empty());
    EXPECT_TRUE(list.Labels3D().empty()) << "the label went with its gate";
    EXPECT_EQ(list.Meshes()[0].material->GetColor(), (engine::Color{1, 0, 0, 1}));
    EXPECT_TRUE(list.Particles().empty()) << "a stopped effect whose particles have died";
    EXPECT_FLOAT_EQ(list.UiElements()[0].fillAmount, 0.75f);
    EXPECT_FLOAT_EQ(list.UiElements()[0].alpha, 0.0f) << "faded out, still listed";
}

}  // namespace
}  // namespace render_tests
