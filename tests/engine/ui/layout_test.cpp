/*
 * Checks where RectTransforms end up: anchors, pivots, scale, canvas scaling and conversion
 * between canvas, screen and world positions. Tests build a small tree on the fixture's 1080 x
 * 1920 canvas, change one element or the canvas, and read the result back through CanvasRect,
 * Position or ScaleFactor. Rects are in screen pixels, given as the bottom left corner and then
 * the size. Further tests cover values that travel with UI elements: clamped fill amounts, alphas
 * multiplied down the tree, and the trace of label texts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "ui_fixture.h"

namespace ui_tests {
namespace {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

class Layout : public UiTest {};

// Compares field by field with a tolerance of a thousandth of a pixel, since the rects come out of
// float arithmetic.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

TEST_F(Layout, AnchorsPivotsAndSizesPlaceRectsInTheirParent) {
    auto& canvas = PixelCanvas();
    auto& panel = World().CreateObject("Panel");
    panel.GetTransform().SetParent(&canvas.GetTransform(), false);
    auto& stretched = panel.AddComponent<engine::RectTransform>();
    stretched.anchorMin = {0, 0};
    stretched.anchorMax = {1, 1};
    // With the anchors at opposite corners, sizeDelta is added to the parent's size: 1080 - 80 =
    // 1000 and 1920 - 120 = 1800.
    stretched.sizeDelta = {-80, -120};  // 40 and 60 pixel margins
    ExpectRect(stretched.CanvasRect(), {40, 60, 1000, 1800});

    auto& corner = Element("Corner", panel, {0, 0}, {100, 50});
    // Anchor and pivot are both the top right corner, so the element hangs inside the panel's
    // corner at (1040, 1860): 1040 - 100 = 940 and 1860 - 50 = 1810.
    corner.anchorMin = corner.anchorMax = {1, 1};
    corner.pivot = {1, 1};
    ExpectRect(corner.CanvasRect(), {940, 1810, 100, 50});
    EXPECT_EQ(corner.ParentRect(), &stretched);
    EXPECT_EQ(corner.GetCanvas(), &canvas);
}

TEST_F(Layout, ScaleAppliesAboutThePivotToTheWholeSubtree) {
    auto& canvas = PixelCanvas();
    auto& banner = Element("Banner", canvas.GetObject(), {540, 960}, {400, 200});
    auto& title = Element("Title", banner.GetObject(), {300, 150}, {100, 20});
    // A zero scale flattens the banner onto its pivot's height, 960, and must not spoil the later
    // reading at scale 2, where the half size of 200, 100 becomes 400, 200 around the same centre.
    banner.GetTransform().SetLocalScale({1, 0, 1});
    ExpectRect(banner.CanvasRect(), {340, 960, 400, 0});
    banner.GetTransform().SetLocalScale({2, 2, 1});
    ExpectRect(banner.CanvasRect(), {140, 760, 800, 400});
    // Title's pivot sits 100, 50 from the banner's centre in banner units: 200, 100 pixels now.
    ExpectRect(title.CanvasRect(), {640, 1040, 200, 40});
}

TEST_F(Layout, ScreenCanvasesScaleTheirReferenceResolution) {
    auto& canvas = PixelCanvas();
    // The 1080 x 1920 screen is 1080 / 540 = 2 times the reference in width and 1920 / 1200 = 1.6
    // times in height; matchWidthOrHeight picks between the two, 1 meaning height.
    canvas.referenceResolution = {540, 1200};
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2.0f) << "matching the width";
    canvas.matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1.6f) << "matching the height";
    auto& full = Element("Full", canvas.GetObject(), {0, 0}, {0, 0});
    full.anchorMin = {0, 0};
    full.anchorMax = {1, 1};
    ExpectRect(full.CanvasRect(), {0, 0, 1080, 1920});
    EXPECT_NEAR(full.Size().x, 1080 / 1.6f, 1e-3f) << "in canvas units";
}

TEST_F(Layout, PositionsOnScreenAndCameraCanvasesRoundTrip) {
    auto& canvas = PixelCanvas();
    auto& rect = Element("Marker", canvas.GetObject(), {100, 200}, {10, 10});
    // On an overlay canvas a world position is simply the pixel position with z 0.
    EXPECT_EQ(rect.Position(), Vector3(100, 200, 0));
    rect.SetPosition({300, 400, 0});
    EXPECT_EQ(rect.anchoredPosition, Vector2(300, 400));

    auto& cameraObject = World().CreateObject("Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    cameraObject.GetTransform().SetPosition({0, 5, -10});
    canvas.renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &camera;
    // The camera stands at z -10, so a plane 20 in front of it lies at world z 10.
    canvas.planeDistance = 20;
    const Vector3 world = rect.Position();
    EXPECT_NEAR(camera.WorldToScreenPoint(world).x, 300, 1e-2f);
    EXPECT_NEAR(camera.WorldToScreenPoint(world).z, 20, 1e-3f) << "on the canvas plane";
    // The depth of 20 must equal planeDistance for the point to lie on the canvas plane and map
    // back to the same pixels.
    rect.SetPosition(camera.ScreenToWorldPoint({700, 1500, 20}));
    EXPECT_NEAR(rect.anchoredPosition.x, 700, 1e-2f);
    EXPECT_NEAR(rect.anchoredPosition.y, 1500, 1e-2f);

    Vector3 onPlane{0.0f};
    // The marker is 10 units wide around (700, 1500), so (540, 960) is outside it: the call
    // answers for the rectangle's whole plane, not for its bounds.
    ASSERT_TRUE(engine::UI::ScreenPointToWorldPointInRectangle(rect, {540, 960}, &camera, onPlane));
    EXPECT_NEAR(onPlane.z, 10, 1e-3f) << "the camera canvas plane is 20 in front of the camera";
    // Without a camera the screen point itself is the answer, with z 0.
    ASSERT_TRUE(engine::UI::ScreenPointToWorldPointInRectangle(rect, {5, 6}, nullptr, onPlane));
    EXPECT_EQ(onPlane, Vector3(5, 6, 0));
}

// One fill amount as set and as it must read back.
struct FillCase {
    float written;
    float read;
};

class FillAmounts : public UiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillAmounts, AreClampedToZeroOne) {
    auto& image = World().CreateObject("Fill").AddComponent<engine::Image>();
    image.SetFillAmount(GetParam().written);
    EXPECT_FLOAT_EQ(image.FillAmount(), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Values, FillAmounts,
                         ::testing::Values(FillCase{1.7f, 1.0f}, FillCase{-0.2f, 0.0f}, FillCase{0.5f, 0.5f},
                                           FillCase{0.0f, 0.0f}, FillCase{1.0f, 1.0f}));

TEST_F(Layout, FadeAlphasMultiplyDownTheTree) {
    auto& canvas = PixelCanvas();
    auto& panel = Element("Panel", canvas.GetObject(), {540, 960}, {500, 500});
    auto& text = Element("Text", panel.GetObject(), {250, 250}, {100, 50});
    canvas.GetObject().AddComponent<engine::FadeGroup>().SetAlpha(0.5f);
    auto& inner = panel.GetObject().AddComponent<engine::FadeGroup>();
    inner.SetAlpha(0.4f);
    // Text has no group of its own; it gets 0.5 from the canvas times 0.4 from the panel.
    EXPECT_FLOAT_EQ(engine::FadeGroup::EffectiveAlpha(text.GetObject()), 0.2f);
    inner.SetAlpha(3.0f);
    EXPECT_FLOAT_EQ(inner.Alpha(), 1.0f) << "clamped";
    inner.SetEnabled(false);
    EXPECT_FLOAT_EQ(engine::FadeGroup::EffectiveAlpha(text.GetObject()), 0.5f)
        << "a disabled group counts for nothing";
}

TEST_F(Layout, LabelsTraceTheTextCodeWrites) {
    auto& label = World().CreateObject("Counter").AddComponent<engine::TextMesh3D>();
    label.SetText("25K");
    label.SetText("25K");
    label.SetText("26K");
    EXPECT_EQ(label.Text(), "26K");
    const std::string trace = TraceText();
    EXPECT_NE(trace.find(R"({"event":"label","frame":0,"object":"Counter","text":"25K"})"), std::string::npos)
        << trace;
    // The first and last occurrence are the same one, so the text was traced once although it was
    // set twice.
    EXPECT_EQ(trace.find("25K"), trace.rfind("25K")) << "an unchanged text is not traced again";
    EXPECT_NE(trace.find("26K"), std::string::npos);
}

}  // namespace
}  // namespace ui_tests
