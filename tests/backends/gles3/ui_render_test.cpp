// Canvases over the 3D view: images with their fills and blending, labels inside their rects,
// and the screenshot's row order.

#include "render_fixture.h"

namespace gles3_tests {
namespace {

// Each test fills the shared packet with canvases and UI items, renders it through Draw and then
// samples or counts pixels of the resulting frame. Rects and probe points share one pixel grid
// whose y grows upwards, while the stored screenshot starts with the top row. Items name their
// canvas by the number AddOverlay returns, so loops that clear the canvases add a new overlay
// before building items. Colour thresholds separate ink from the pale background, and the last two
// tests expect exceptions instead of pictures.
engine::PacketUiItem Image(uint32_t canvas, engine::PixelRect rect, engine::Color color,
                           engine::FillKind fill = engine::FillKind::None, float amount = 1.0f) {
    engine::PacketUiItem item;
    item.canvas = canvas;
    item.rect = rect;
    item.color = color;
    item.fill = fill;
    item.fillAmount = amount;
    return item;
}

// Probes sit close to either side of the expected edge. At 0.25 the horizontal fill ends at x =
// 100 + 50 = 150, between 140 and 160, and the vertical one at y = 400 + 25 = 425, between 420 and
// 430.
TEST_F(RenderTest, FilledImagesCoverTheirShareOfTheRect) {
    const struct {
        engine::FillKind fill;
        float amount;
        // Two points of a 200 x 100 rect at (100, 400), one inside the fill and one past it.
        int insideX, insideY, outsideX, outsideY;
    } cases[] = {
        {engine::FillKind::Horizontal, 0.25f, 140, 450, 160, 450},
        {engine::FillKind::Vertical, 0.25f, 200, 420, 200, 430},
        // Clockwise from the bottom: a quarter covers the bottom left, not the top left.
        {engine::FillKind::Radial360, 0.25f, 130, 410, 130, 490},
        {engine::FillKind::Horizontal, 0.0f, -1, -1, 200, 450},
    };
    for (const auto& c : cases) {
        packet.canvases.clear();
        packet.ui.clear();
        const uint32_t canvas = AddOverlay();
        packet.ui.push_back(Image(canvas, {100, 400, 200, 100}, {0, 0.8f, 0, 1}, c.fill, c.amount));
        Draw();
        // An amount of zero has no inside point, marked by -1, so just the outside probe, the
        // middle of the rect, is checked.
        if (c.insideX >= 0) {
            EXPECT_TRUE(Near(At(c.insideX, c.insideY), {0, 204, 0})) << int(c.fill);
        }
        EXPECT_TRUE(Near(At(c.outsideX, c.outsideY), {255, 255, 255})) << int(c.fill);
    }
}

// The grey track and the yellow fill share one rect, so this also relies on later items being
// drawn over earlier ones.
TEST_F(RenderTest, ProgressFillEndsAtItsAmount) {
    const uint32_t canvas = AddOverlay();
    packet.ui.push_back(Image(canvas, {70, 800, 400, 30}, {0.2f, 0.2f, 0.2f, 1}));
    packet.ui.push_back(Image(canvas, {70, 800, 400, 30}, {1, 0.8f, 0, 1}, engine::FillKind::Horizontal, 0.6f));
    Draw();
    const auto yellow = [](Rgba c) { return c.r > 200 && c.g > 150 && c.b < 60; };
    int last = -1;
    for (int x = 70; x < 470; ++x) {
        if (yellow(At(x, 815))) last = x;
    }
    // 0.6 of 400 is 240 pixels, so the last yellow column is 309, give or take one for rounding at
    // the edge. The probe at 400 then sees the bare track, 0.2 * 255 = 51.
    EXPECT_NEAR(last, 70 + 240 - 1, 1);
    EXPECT_TRUE(Near(At(400, 815), {51, 51, 51}));
}

TEST_F(RenderTest, HalfTransparentImageBlendsWithTheView) {
    const uint32_t canvas = AddOverlay();
    packet.cameras[0].background = {1, 0, 0, 1};
    packet.ui.push_back(Image(canvas, {0, 0, 540, 960}, {0, 0, 1, 0.25f}));
    Draw();
    // A quarter of the image over three quarters of the background: red 0.75 * 255 = 191, blue
    // 0.25 * 255 = 64.
    EXPECT_TRUE(Near(At(270, 480), {191, 0, 64}));
}

TEST_F(RenderTest, LabelInksInsideItsRect) {
    const uint32_t canvas = AddOverlay();
    const engine::PixelRect rect{120, 500, 300, 80};
    const struct {
        engine::TextAlign align;
        int inkedX0, inkedX1;  // where the ink must be, for a short label
    } cases[] = {
        {engine::TextAlign::Left, 120, 200},
        {engine::TextAlign::Center, 230, 310},
        {engine::TextAlign::Right, 340, 420},
    };
    // Blue is left out because the label itself is half blue; the white background fails on red
    // and green.
    const auto ink = [](Rgba c) { return c.r < 100 && c.g < 100; };
    for (const auto& c : cases) {
        // Items refer to text held in the packet, so both are emptied together before the next
        // label is added.
        packet.ui.clear();
        packet.text.clear();
        engine::PacketUiItem label;
        label.kind = engine::PacketUiItem::Kind::Text;
        label.canvas = canvas;
        label.rect = rect;
        label.color = {0, 0, 0.5f, 1};
        label.text = packet.AddText("50K");
        label.fontSize = 40;
        label.align = c.align;
        packet.ui.push_back(label);
        Draw();
        const int inside = Count(120, 500, 420, 580, ink);
        EXPECT_GT(inside, 600) << int(c.align);
        // Equal counts for the whole frame and for the rect mean that no ink fell outside it.
        EXPECT_EQ(Count(0, 0, kWidth, kHeight, ink), inside) << int(c.align);
        // Nine tenths of the ink must lie in an 80 pixel window at the left, middle or right of
        // the 300 pixel rect, which tells the three alignments apart.
        EXPECT_GT(Count(c.inkedX0, 500, c.inkedX1, 580, ink), inside * 9 / 10) << int(c.align);
    }
}

// Takes the packet by reference because the text is stored there, and the item keeps what AddText
// returns. The item must therefore be submitted with that same packet.
engine::PacketUiItem Label(engine::FramePacket& packet, uint32_t canvas, engine::PixelRect rect, std::string_view text,
                           float fontSize, engine::Color color) {
    engine::PacketUiItem label;
    label.kind = engine::PacketUiItem::Kind::Text;
    label.canvas = canvas;
    label.rect = rect;
    label.color = color;
    label.text = packet.AddText(text);
    label.fontSize = fontSize;
    return label;
}

// A banner title far wider than its banner, at the size the title pulses to.
TEST_F(RenderTest, BestFitKeepsAWideTitleInsideItsRectAndOthersAtTheirSize) {
    const auto ink = [](Rgba c) { return c.r < 100 && c.g < 100; };
    const struct {
        const char* text;
        engine::PixelRect rect;
        bool fit;
        bool spills;  // ink outside the rect
        int minInk;   // ink inside it: the text still reads
    } cases[] = {
        {"LEVEL COMPLETE", {170, 400, 200, 80}, false, true, 1000},
        {"LEVEL COMPLETE", {170, 400, 200, 80}, true, false, 600},
        {"VIBRATION OFF", {220, 400, 100, 30}, true, false, 150},
        // A short text that fits keeps its font size: as much ink with the fit as without.
        {"7", {220, 400, 100, 120}, false, false, 400},
        {"7", {220, 400, 100, 120}, true, false, 400},
    };
    // Collected in case order, for the comparison after the loop.
    std::vector<int> inks;
    for (const auto& c : cases) {
        packet.ui.clear();
        packet.text.clear();
        packet.canvases.clear();
        const uint32_t canvas = AddOverlay();
        engine::PacketUiItem label = Label(packet, canvas, c.rect, c.text, 66, {0, 0, 0.5f, 1});
        label.fit = c.fit;
        packet.ui.push_back(label);
        Draw();
        const int x0 = int(c.rect.x), y0 = int(c.rect.y), x1 = int(c.rect.x + c.rect.width),
                  y1 = int(c.rect.y + c.rect.height);
        const int inside = Count(x0, y0, x1, y1, ink);
        // More ink in the whole frame than in the rect means that the text spilled over.
        EXPECT_EQ(Count(0, 0, kWidth, kHeight, ink) > inside, c.spills) << c.text << " fit " << c.fit;
        EXPECT_GT(inside, c.minInk) << c.text << " fit " << c.fit;
        inks.push_back(inside);
    }
    // Indices 3 and 4 are the two "7" cases, without and with the fit; a case inserted before them
    // shifts these numbers.
    EXPECT_EQ(inks[3], inks[4]);
}

// White text on white leaves no dark pixel, so whatever is counted as dark comes from the outline.
TEST_F(RenderTest, OutlinedWhiteLabelShowsADarkRimOverWhite) {
    const auto dark = [](Rgba c) { return c.r < 120 && c.g < 120 && c.b < 140; };
    for (const float outline : {0.0f, 0.08f}) {
        packet.ui.clear();
        packet.text.clear();
        packet.canvases.clear();
        const uint32_t canvas = AddOverlay();
        engine::PacketUiItem label = Label(packet, canvas, {120, 500, 300, 80}, "TAP", 48, {1, 1, 1, 1});
        label.outline = outline;
        packet.ui.push_back(label);
        Draw();
        // The window reaches 20 pixels past the rect on each side, so a rim that extends beyond
        // the rect is counted too.
        const int rim = Count(100, 480, 440, 600, dark);
        if (outline == 0.0f) {
            EXPECT_EQ(rim, 0);
        } else {
            EXPECT_GT(rim, 300);
            EXPECT_GT(Count(100, 480, 440, 600, [](Rgba c) { return c.r > 250 && c.g > 250; }), 300) << "white inside";
        }
    }
}

TEST_F(RenderTest, ScreenshotRowsRunFromTheTop) {
    const uint32_t canvas = AddOverlay();
    // The bar covers y from 900 to 960, the top of the view, and so has to come first in the
    // screenshot's bytes.
    packet.ui.push_back(Image(canvas, {0, 900, 540, 60}, {0, 0, 0, 1}));
    Draw();
    EXPECT_EQ(pixels.width, kWidth);
    EXPECT_EQ(pixels.height, kHeight);
    EXPECT_EQ(pixels.pixels[0], 0);               // the top left is the black bar
    // With four bytes to a pixel, size - 4 is the red byte of the final pixel in the bottom row.
    EXPECT_EQ(pixels.pixels[pixels.pixels.size() - 4], 255);  // the bottom left of the last row is white
}

TEST_F(RenderTest, ItemOnAMissingCanvasIsRefused) {
    // No overlay was added in this test, so index 3 refers to nothing.
    packet.ui.push_back(Image(3, {0, 0, 10, 10}, {0, 0, 0, 1}));
    EXPECT_THROW(device.Submit(packet), std::out_of_range);
}

// Needs no fixture, since the bytes are rejected while the atlas is being constructed.
TEST(FontAtlas, BytesThatAreNoFontAreRefusedByName) {
    EXPECT_THAT([] { backend::FontAtlas("not a font at all", "broken.ttf"); },
                ::testing::ThrowsMessage<std::runtime_error>(::testing::HasSubstr("'broken.ttf'")));
}

}  // namespace
}  // namespace gles3_tests
