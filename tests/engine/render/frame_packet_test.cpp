/*
 * Checks the packet of draw data that the engine hands to a recording render device each frame.
 * The fixture writes one small scene, loads it and runs some frames; a test then changes objects,
 * adds more or installs an image source, runs further frames and reads the last packet. Batches
 * point into one instance array and text items into one text buffer, so the tests follow those
 * references to reach colours, placements and strings. Mesh and texture ids are turned back into
 * names through the device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/render/particle_effect.h"
#include "engine/render/render_resources.h"
#include "engine/render/renderers.h"
#include "engine/runtime/scene_system.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "render_fixture.h"

namespace render_tests {
namespace {

using engine::PacketUiItem;

// A camera, a light, a gate (sprite with a 3D label), a block (mesh), a midge body, and a HUD
// with a faded progress bar and a level label.
class FramePackets : public RenderTest {
protected:
    // GoogleTest builds a new fixture for each test, so what one test does to the world does not
    // reach the next.
    FramePackets() {
        // Children name their parent as "#id". Hud and Bar each carry a fade group, and Level
        // hangs under Bar so that both apply to it. The tests look objects up by these names and
        // count what is visible, so another visible object here changes the expected sizes.
        WriteAsset("scenes/Small.json", R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 6, -6], "rotation": [35, 0, 0],
             "components": [{"type": "Camera", "fieldOfView": 50, "depth": 1}]},
            {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 0.8}]},
            {"id": "gate", "name": "Gate", "position": [0, 0, 10], "components": [
                {"type": "SpriteRenderer", "sprite": "gate", "size": [2, 3], "material": {"name": "Gate", "color": "#30E6FF"}}]},
            {"name": "GateLabel", "parent": "#gate", "position": [0, 1, 0], "components": [
                {"type": "TextMesh3D", "text": "+7K", "characterSize": 0.05}]},
            {"name": "Block", "position": [0, 0, 20], "scale": [2, 1, 1], "components": [
                {"type": "MeshRenderer", "mesh": "cube", "material": {"name": "Wood", "color": [0.5, 0.25, 0, 1]}}]},
            {"name": "Hidden", "active": false, "components": [{"type": "MeshRenderer", "mesh": "sphere"}]},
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
        // The file must be written before this load. The load itself submits nothing: the device
        // counts 15 submits, all from the frames below, which take 15 / 60 = 0.25 s.
        Engine().GetScenes().LoadNow("Small");
        Frames(15);
    }
    // Hands out the engine's own packet, not a copy. The tests call it after their last Frames, so
    // that they read the frame they mean.
    const engine::FramePacket& Packet() { return Engine().LastPacket(); }
    // The mesh the device made for an id, by its name.
    std::string MeshName(engine::MeshId id) { return RenderDevice().MeshNames().at(id - 1); }
};

TEST_F(FramePackets, EveryFrameSubmitsWhatIsVisibleWithItsPlacementAndColours) {
    const engine::FramePacket& packet = Packet();
    EXPECT_EQ(RenderDevice().Submits(), 15);
    EXPECT_EQ(packet.width, 1080);
    EXPECT_EQ(packet.height, 1920);
    // ASSERT stops the test on a wrong size, where EXPECT would carry on and index past the end.
    ASSERT_EQ(packet.cameras.size(), 1u);
    const auto* camera = engine::Camera::Main(World());
    EXPECT_EQ(packet.cameras[0].view, camera->ViewMatrix());
    EXPECT_EQ(packet.cameras[0].viewport.height, 1920.0f);
    ASSERT_EQ(packet.lights.size(), 1u);
    EXPECT_FLOAT_EQ(packet.lights[0].intensity, 0.8f);

    ASSERT_EQ(packet.batches.size(), 2u) << "the inactive renderer is left out";
    ASSERT_EQ(packet.instances.size(), 2u);
    // Ids count from 1, so MeshName reads entry id - 1; an id of 0 would make at() throw. The loop
    // goes by name and does not rely on which batch comes first.
    for (const engine::InstanceBatch& batch : packet.batches) {
        EXPECT_FALSE(batch.transparent);
        EXPECT_EQ(batch.instanceCount, 1u);
        const engine::PacketInstance& instance = packet.instances[batch.firstInstance];
        if (MeshName(batch.mesh) == "cube") {
            // Column 3 of the matrix is the translation. Column 0 is the x axis, and as the block
            // is not rotated its first entry is the x scale of [2, 1, 1].
            EXPECT_EQ(instance.localToWorld[3], engine::Vector4(0, 0, 20, 1));
            EXPECT_FLOAT_EQ(instance.localToWorld[0][0], 2.0f) << "scale included";
            EXPECT_EQ(instance.color, (engine::Color{0.5f, 0.25f, 0, 1})) << "the renderer's own colour";
        } else {
            EXPECT_EQ(MeshName(batch.mesh), "quad") << "a sprite draws as a quad of its size";
            // The gate has no scale in the file: the 3 is the height from "size": [2, 3], carried
            // in the matrix.
            EXPECT_FLOAT_EQ(instance.localToWorld[1][1], 3.0f);
            EXPECT_EQ(batch.texture, engine::NoTexture) << "no image source: plain colour";
        }
    }

    ASSERT_EQ(packet.worldTexts.size(), 1u);
    EXPECT_EQ(packet.Text(packet.worldTexts[0].text), "+7K");
    // The label's local (0, 1, 0) on top of its gate's (0, 0, 10).
    EXPECT_EQ(packet.worldTexts[0].localToWorld[3], engine::Vector4(0, 1, 10, 1));
    // The scene sets no font size, so 36 is the component's default; with a characterSize of 0.05
    // that gives 1.8.
    EXPECT_FLOAT_EQ(packet.worldTexts[0].fontSize, 36.0f * 0.05f) << "world units";

    ASSERT_EQ(packet.particles.size(), 1u);
    EXPECT_FLOAT_EQ(packet.particles[0].settings.emissionRate, 100.0f);
    // 0.25 s is more than the 0.2 s a particle lives, so the age is that of the effect's run and
    // not of one particle.
    EXPECT_NEAR(packet.particles[0].age, 15.0f / 60.0f, 1e-4f) << "played as the scene loaded";

    ASSERT_EQ(packet.canvases.size(), 1u);
    EXPECT_FALSE(packet.canvases[0].depthTest) << "an overlay";
    // The canvas's reference resolution equals the 1080 x 1920 frame, so its far corner is at
    // (1080, 1920) and has to land on (1, 1) in clip space.
    const engine::Vector4 topRight = packet.canvases[0].canvasToClip * engine::Vector4(1080, 1920, 0, 1);
    EXPECT_NEAR(topRight.x, 1.0f, 1e-5f);
    EXPECT_NEAR(topRight.y, 1.0f, 1e-5f);
    ASSERT_EQ(packet.ui.size(), 2u);
    const PacketUiItem& bar = packet.ui[0];
    EXPECT_EQ(bar.kind, PacketUiItem::Kind::Image);
    EXPECT_EQ(bar.fill, engine::FillKind::Horizontal);
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(bar.color.a, 0.25f) << "two fade groups of 0.5";
    // The bar is centred on the canvas and moved up by 800: its centre is (540, 960 + 800) = (540,
    // 1760). Half of 800 x 40 off that gives the corner (140, 1740).
    EXPECT_EQ(bar.rect.x, 140.0f);
    EXPECT_EQ(bar.rect.y, 1740.0f);
    EXPECT_EQ(bar.rect.width, 800.0f);
    const PacketUiItem& level = packet.ui[1];
    EXPECT_EQ(level.kind, PacketUiItem::Kind::Text);
    EXPECT_EQ(packet.Text(level.text), "Level 3");
    // Level has no fade group of its own; the 0.25 comes from Bar and Hud above it.
    EXPECT_FLOAT_EQ(level.color.a, 0.25f);
}

TEST_F(FramePackets, FollowChangesFromFrameToFrame) {
    World().Find("Gate")->SetActive(false);
    World().Find("Block")->GetComponent<engine::MeshRenderer>()->GetMaterial().SetColor({1, 0, 0, 1});
    auto* bar = World().Find("Bar");
    bar->GetComponent<engine::Image>()->SetFillAmount(0.75f);
    bar->GetComponent<engine::FadeGroup>()->SetAlpha(0.0f);
    World().Find("Level")->GetComponent<engine::TextLabel>()->SetText("Level 4");
    World().Find("Midge")->GetComponent<engine::ParticleEffect>()->Stop();
    // 30 frames are 0.5 s, longer than the 0.2 s lifetime, so even the particles emitted just
    // before Stop are gone.
    Frames(30);
    const engine::FramePacket& packet = Packet();
    ASSERT_EQ(packet.instances.size(), 1u) << "the sprite went with its gate";
    EXPECT_TRUE(packet.worldTexts.empty()) << "the label went with its gate";
    EXPECT_EQ(packet.instances[0].color, (engine::Color{1, 0, 0, 1}));
    EXPECT_TRUE(packet.particles.empty()) << "a stopped effect whose particles have died";
    EXPECT_FLOAT_EQ(packet.ui[0].fillAmount, 0.75f);
    // Bar's 0 times Hud's 0.5. As the item stays in the list, the label is still at index 1 for
    // the next check.
    EXPECT_FLOAT_EQ(packet.ui[0].color.a, 0.0f) << "faded out, still listed";
    EXPECT_EQ(packet.Text(packet.ui[1].text), "Level 4");
    // The strings of a frame share this one buffer. "+7K" left with the gate, so anything besides
    // "Level 4" would be text kept from an earlier frame.
    EXPECT_EQ(packet.text, "Level 4") << "the texts of this frame only";
}

TEST_F(FramePackets, InstancesShareABatchPerMeshAndTransparentOnesFollowInSortingOrder) {
    // Opaque or transparent follows from the colour's alpha: the calls with 0.5 are expected in
    // transparent batches, those with 1 in opaque ones.
    auto add = [&](const char* mesh, engine::Color color, int sortingOrder) {
        auto& renderer = World().CreateObject(mesh).AddComponent<engine::MeshRenderer>();
        renderer.mesh = mesh;
        renderer.GetMaterial().SetColor(color);
        renderer.sortingOrder = sortingOrder;
    };
    // The spheres arrive with orders 2, 1, 1 and must come out as 1, 1, 2. The cylinders' 9 and 0
    // must not split them into two batches.
    add("sphere", {1, 1, 1, 0.5f}, 2);
    add("cylinder", {1, 1, 1, 1}, 9);
    add("sphere", {1, 0, 0, 0.5f}, 1);
    add("cylinder", {0, 1, 0, 1}, 0);
    add("sphere", {0, 0, 1, 0.5f}, 1);
    Frames(1);
    const engine::FramePacket& packet = Packet();
    struct Expected {
        std::string mesh;
        bool transparent;
        int32_t sortingOrder;
        uint32_t count;
    };
    // The gate's quad and the block's cube, then both cylinders in one; the spheres blend in order.
    const Expected expected[] = {{"quad", false, 0, 1},  {"cube", false, 0, 1},   {"cylinder", false, 0, 2},
                                 {"sphere", true, 1, 2}, {"sphere", true, 2, 1}};
    ASSERT_EQ(packet.batches.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const engine::InstanceBatch& batch = packet.batches[i];
        EXPECT_EQ(MeshName(batch.mesh), expected[i].mesh) << i;
        EXPECT_EQ(batch.transparent, expected[i].transparent) << i;
        // An opaque batch can mix orders, here 9 and 0, so its sortingOrder is not compared and
        // the 0 in those rows of the table has no effect.
        if (batch.transparent) {
            EXPECT_EQ(batch.sortingOrder, expected[i].sortingOrder) << i;
        }
        EXPECT_EQ(batch.instanceCount, expected[i].count) << i;
    }
    // Batch 3 holds the two spheres of order 1. Its firstInstance is an index into the instances
    // of the whole packet, not of the batch.
    const uint32_t ordered = packet.batches[3].firstInstance;
    EXPECT_EQ(packet.instances[ordered].color, (engine::Color{1, 0, 0, 0.5f})) << "then in the order gathered";
    EXPECT_EQ(packet.instances[ordered + 1].color, (engine::Color{0, 0, 1, 0.5f}));
}

TEST_F(FramePackets, MeshesDrawWithTheirMaterialsTextureAndATintMaskKeepsABatchOfItsOwn) {
    // The fixture's frames ran without an image source. From here any sprite or texture name gets
    // a white 1 x 1 picture, so a missing texture in a batch comes from the material and not from
    // a failed lookup.
    Engine().GetRenderResources()->SetImageSource(
        [](std::string_view sprite) -> std::optional<engine::ImageData> {
            return engine::ImageData{std::string(sprite), 1, 1, {255, 255, 255, 255}};
        });
    WriteAsset("templates/crates.json", R"({"objects": [
        {"id": "crates", "name": "Crates"},
        {"name": "Painted", "parent": "#crates", "components": [{"type": "MeshRenderer", "mesh": "cube",
         "material": {"name": "Wood", "texture": "wood", "tintMask": true}}]},
        {"name": "Plain", "parent": "#crates", "components": [{"type": "MeshRenderer", "mesh": "cube",
         "material": {"name": "Wood", "texture": "wood"}}]},
        {"name": "Bare", "parent": "#crates", "components": [{"type": "MeshRenderer", "mesh": "cube",
         "material": {"name": "Wood", "tintMask": true}}]}]})");
    World().Instantiate(Engine().GetAssets().Template("templates/crates"));
    Frames(1);
    // Four cubes end up in three batches. Their order is not the order gathered: Painted comes
    // before Plain in the file, yet its masked batch is expected after the plain one.
    std::vector<std::tuple<engine::TextureId, bool, uint32_t>> cubes;
    for (const engine::InstanceBatch& batch : Packet().batches) {
        if (MeshName(batch.mesh) != "cube") continue;
        cubes.emplace_back(batch.texture, batch.tintMask, batch.instanceCount);
    }
    // Texture ids are given out from 1 as names are first resolved, so this number depends on what
    // the scene draws before the crates. The next line checks it by name.
    const engine::TextureId wood = 2;  // after the gate's sprite
    ASSERT_EQ(RenderDevice().TextureNames().at(wood - 1), "wood");
    // The scene's block and the bare crate share the plain batch: a mask needs a texture.
    EXPECT_EQ(cubes, (std::vector<std::tuple<engine::TextureId, bool, uint32_t>>{
                         {engine::NoTexture, false, 2}, {wood, false, 1}, {wood, true, 1}}));
}

TEST_F(FramePackets, NamesResolveOnceAndAnUnknownOneIsReportedOnce) {
    Engine().GetRenderResources()->SetImageSource([](std::string_view sprite) -> std::optional<engine::ImageData> {
        if (sprite != "gate") return std::nullopt;
        return engine::ImageData{"gate", 1, 1, {255, 255, 255, 255}};
    });
    // Three objects over three frames make nine uses of the unknown name, which must still give a
    // single log line.
    for (int i = 0; i < 3; ++i) World().CreateObject("Stone").AddComponent<engine::MeshRenderer>().mesh = "stone";
    Frames(3);
    // "stone" is missing from the list too: a name that does not resolve makes no mesh on the
    // device.
    EXPECT_EQ(RenderDevice().MeshNames(), (std::vector<std::string>{"quad", "cube"})) << "each made once";
    EXPECT_EQ(RenderDevice().TextureNames(), (std::vector<std::string>{"gate"}));
    EXPECT_EQ(Packet().instances.size(), 2u) << "an unknown mesh draws nothing";
    const auto& quad = *std::find_if(Packet().batches.begin(), Packet().batches.end(),
                                     [&](const auto& b) { return MeshName(b.mesh) == "quad"; });
    // The gate's picture is the only one the source supplies, so it has the first id.
    EXPECT_EQ(quad.texture, 1u);
    EXPECT_EQ(Packet().ui[0].texture, engine::NoTexture) << "an image without a picture is plain colour";
    const auto lines = log.Lines();
    auto count = [&](std::string_view part) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const engine::LogLine& l) { return l.text.find(part) != std::string::npos; });
    };
    EXPECT_EQ(count("mesh 'stone' of 'Stone' does not exist"), 1);
    EXPECT_EQ(count("sprite 'bar' of 'Bar' has no image"), 1);
}

}  // namespace
}  // namespace render_tests
