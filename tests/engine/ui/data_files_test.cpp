/*
 * Loads UI from JSON written by the test itself and checks what the engine makes of it. A scene
 * file yields live components with layout, fading and click listeners, and a template yields a
 * source object that the world then copies. A bad value has to raise a DataError that says where
 * it stands. WriteAsset comes before the load in each test, since the load reads the file it
 * wrote.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/runtime/scene_system.h"
#include "engine/scene/data_error.h"
#include "engine/ui/ui.h"
#include "ui_fixture.h"

namespace ui_tests {
namespace {

class UiDataFiles : public UiTest {};

TEST_F(UiDataFiles, AScenesUiIsBuiltFromItsFile) {
    WriteAsset("scenes/Hud.json", R"({"objects": [
        {"id": "canvas", "name": "Canvas", "components": [
            {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "referenceResolution": [540, 960], "sortingOrder": 2},
            {"type": "FadeGroup", "alpha": 0.5}]},
        {"id": "fill", "name": "Fill", "parent": "#canvas", "components": [
            {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0, 1], "sizeDelta": [0, 20]},
            {"type": "Image", "sprite": "bar", "color": "#FF0000", "fillMethod": "Horizontal", "fillAmount": 1.5}]},
        {"id": "level", "name": "Level", "parent": "#canvas", "components": [
            {"type": "RectTransform"},
            {"type": "TextLabel", "text": "Level 1", "fontSize": 48, "alignment": "Left", "raycastTarget": false}]},
        {"id": "restart", "name": "Restart", "parent": "#canvas", "components": [
            {"type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [200, 80]},
            {"type": "Button", "interactable": true,
             "onClick": [{"target": "#restart", "call": "ClickProbe.Note", "argument": "restart"},
                         {"target": "#level", "call": "SceneObject.SetActive", "argument": false}]},
            {"type": "ClickProbe", "name": "sound"}]}
    ]})");
    Engine().GetScenes().LoadNow("Hud");

    auto* fill = World().Find("Fill")->GetComponent<engine::Image>();
    EXPECT_EQ(fill->sprite, "bar");
    EXPECT_EQ(fill->fillMethod, engine::FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f) << "a file's value is clamped too";
    // Scale 2: the bar spans the top 40 pixels of the screen.
    const engine::Rect bar = fill->GetComponent<engine::RectTransform>()->CanvasRect();
    // The reference size of 540 by 960 at scale 2 gives a screen of 1080 by 1920. Heights count up
    // from the bottom, so a bar 20 units tall starts at 1920 - 40 = 1880.
    EXPECT_FLOAT_EQ(bar.y, 1880.0f);
    EXPECT_FLOAT_EQ(bar.width, 1080.0f);
    // The fill has no FadeGroup of its own; the 0.5 comes from the canvas above it.
    EXPECT_FLOAT_EQ(engine::FadeGroup::EffectiveAlpha(fill->GetObject()), 0.5f);

    auto* label = World().Find("Level")->GetComponent<engine::TextLabel>();
    EXPECT_EQ(label->Text(), "Level 1");
    EXPECT_EQ(label->alignment, engine::TextAlignment::Left);
    EXPECT_FALSE(label->raycastTarget);

    // The button sits 100 canvas units (200 pixels) below the centre.
    ASSERT_TRUE(engine::UI::ClickAt(World(), {540, 760}));
    // The first entry comes from the file's listener, which passes its argument to
    // ClickProbe.Note; the prefix is the probe's name from the file. The comparison also fixes the
    // order of the two entries.
    EXPECT_EQ(ClickProbe::Log(), (std::vector<std::string>{"sound:restart", "sound:OnClick"}));
    // The button's second listener called SetActive with false on the label's object.
    EXPECT_FALSE(label->GetObject().ActiveSelf());
}

TEST_F(UiDataFiles, TemplateCopiesCarryUiFieldsButNotListeners) {
    WriteAsset("templates/popup.json", R"({"objects": [{"name": "Popup", "components": [
        {"type": "RectTransform", "sizeDelta": [10, 20]}, {"type": "Button", "interactable": false},
        {"type": "FadeGroup", "alpha": 0.25, "blocksRaycasts": false}]}]})");
    auto& source = Engine().GetAssets().Template("templates/popup");
    // The listener goes on the source before the copy is made, so a count of zero on the copy
    // shows that it was left behind.
    source.GetComponent<engine::Button>()->AddListener([] {});
    auto& copy = World().Instantiate(source);
    EXPECT_FALSE(copy.GetComponent<engine::Button>()->interactable);
    EXPECT_EQ(copy.GetComponent<engine::Button>()->ListenerCount(), 0)
        << "listeners belong to code, not data";
    EXPECT_EQ(copy.GetComponent<engine::RectTransform>()->sizeDelta, engine::Vector2(10, 20));
    EXPECT_FLOAT_EQ(copy.GetComponent<engine::FadeGroup>()->Alpha(), 0.25f);
    EXPECT_FALSE(copy.GetComponent<engine::FadeGroup>()->blocksRaycasts);
}

TEST_F(UiDataFiles, BadValuesNameTheField) {
    WriteAsset("templates/bad.json",
               R"({"objects": [{"components": [{"type": "Canvas", "renderMode": "Sideways"}]}]})");
    try {
        // FAIL below runs only if this returns normally. It leaves the test without throwing, so
        // the catch does not see it.
        Engine().GetAssets().Template("templates/bad");
        FAIL() << "expected a DataError";
    } catch (const engine::DataError& error) {
        // The whole text is compared: the file, the path to the field with places counted from 0,
        // and the reason. Rewording the error breaks this test.
        EXPECT_STREQ(error.what(),
                     "assets/templates/bad.json:/objects/0/components/0/renderMode: expected a member name "
                     "or integer");
    }
}

}  // namespace
}  // namespace ui_tests
