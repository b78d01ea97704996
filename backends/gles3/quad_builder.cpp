/*
 * Turns labels and images into textured quads, appended to one vertex list until Clear empties it.
 * Labels are sized and anchored in their rect, laid out as glyphs by the font and mapped corner by
 * corner; images are cut to their fill first. Both end in AddQuad, whose params tell the quad
 * shader how to paint each quad, so text and images can share a list.
 */
#include "backends/gles3/quad_builder.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace backend {
namespace {

// These go into params.x and must match kQuadFragment, which splits the kinds at 0.5 and 1.5.
constexpr float kImage = 0.0f;
constexpr float kGlyph = 1.0f;
constexpr float kRadialImage = 2.0f;

}  // namespace

void QuadBuilder::AddQuad(const engine::Vector3 (&corners)[4], engine::Vector2 uvMin, engine::Vector2 uvMax,
                          engine::Color color, engine::Vector2 params) {
    // uvMin.y belongs to the top edge: texture rows run from the top.
    const QuadVertex v[4] = {
        {corners[0], {uvMin.x, uvMax.y}, color, {0, 0}, params},
        {corners[1], {uvMax.x, uvMax.y}, color, {1, 0}, params},
        {corners[2], {uvMax.x, uvMin.y}, color, {1, 1}, params},
        {corners[3], {uvMin.x, uvMin.y}, color, {0, 1}, params},
    };
    // Two triangles share the diagonal from corner 0 to corner 2, both counter-clockwise, so a
    // quad costs six vertices and needs no index buffer.
    for (int i : {0, 1, 2, 0, 2, 3}) _vertices.push_back(v[i]);
}

void QuadBuilder::AddText(std::string_view text, engine::TextAlign align, const engine::Matrix4& emToSpace,
                          engine::Color color, float outline) {
    // The shader compares the rim with distance-field values, so the width is converted from em to
    // field units after clamping it to the atlas's limit.
    const float rim = std::clamp(outline, 0.0f, FontAtlas::MaxOutlineEm()) * FontAtlas::FieldPerEm();
    _glyphs.clear();
    _font.Layout(text, align, _glyphs);
    // The w component is dropped without dividing, so emToSpace has to be affine.
    const auto at = [&](float x, float y) { return engine::Vector3(emToSpace * engine::Vector4(x, y, 0.0f, 1.0f)); };
    for (const GlyphQuad& g : _glyphs) {
        const engine::Vector3 corners[4] = {at(g.x0, g.y0), at(g.x1, g.y0), at(g.x1, g.y1), at(g.x0, g.y1)};
        AddQuad(corners, {g.u0, g.v0}, {g.u1, g.v1}, color, {kGlyph, rim});
    }
}

float QuadBuilder::FittedSize(const engine::PixelRect& rect, std::string_view text, float fontSize) {
    const engine::Vector2 extent = _font.Extent(text);
    // The outline and the pulse of a title need a little air inside the rect.
    constexpr float kMargin = 0.92f;
    float size = fontSize;
    // For a 100 x 30 rect and an extent of 5 x 1.2, the width allows 18.4 and the height 23, so a
    // fontSize of 40 becomes 18.4. An extent of zero sets no limit and is never divided by.
    if (extent.x > 0.0f) size = std::min(size, kMargin * std::abs(rect.width) / extent.x);
    if (extent.y > 0.0f) size = std::min(size, kMargin * std::abs(rect.height) / extent.y);
    return size;
}

void QuadBuilder::AddLabel(const engine::PixelRect& rect, std::string_view text, const engine::PacketUiItem& label) {
    const engine::TextAlign align = label.align;
    const float fontSize = label.fit ? FittedSize(rect, text, label.fontSize) : label.fontSize;
    const float x = align == engine::TextAlign::Left     ? rect.x
                    : align == engine::TextAlign::Center ? rect.x + rect.width * 0.5f
                                                         : rect.x + rect.width;
    // Scaling applies first, making one em fontSize units, and then the origin moves to the
    // anchor; the other order would scale the anchor too.
    const engine::Matrix4 emToCanvas = glm::scale(glm::translate(engine::Matrix4(1.0f), {x, rect.y + rect.height * 0.5f, 0.0f}),
                                                  engine::Vector3(fontSize));
    AddText(text, align, emToCanvas, label.color, label.outline);
}

void QuadBuilder::AddImage(const engine::PixelRect& rect, engine::Color color, engine::FillKind fill,
                           float fillAmount) {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill != engine::FillKind::None && amount <= 0.0f) return;
    float width = rect.width;
    float height = rect.height;
    engine::Vector2 uvMin(0.0f, 0.0f);
    if (fill == engine::FillKind::Horizontal) width *= amount;
    if (fill == engine::FillKind::Vertical) {
        height *= amount;
        // At an amount of 0.25 the quad keeps its lowest quarter and v runs from 0.75 to 1, the
        // image's bottom quarter, so the picture is cut and not squashed.
        uvMin.y = 1.0f - amount;
    }
    const engine::Vector2 uvMax(fill == engine::FillKind::Horizontal ? amount : 1.0f, 1.0f);
    const engine::Vector3 corners[4] = {{rect.x, rect.y, 0.0f},
                                        {rect.x + width, rect.y, 0.0f},
                                        {rect.x + width, rect.y + height, 0.0f},
                                        {rect.x, rect.y + height, 0.0f}};
    // A radial fill keeps the whole quad and its full uvs; the shader discards the fragments whose
    // angle lies past amount.
    const bool radial = fill == engine::FillKind::Radial360;
    AddQuad(corners, uvMin, uvMax, color, {radial ? kRadialImage : kImage, amount});
}

}  // namespace backend
