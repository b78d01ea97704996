#pragma once
// Vertices for text and UI images: two triangles a quad, already placed in the space that one
// matrix then maps to clip space (a canvas's units, or the world for 3D labels), so a whole
// canvas or every label of a view goes out in one draw.

#include <string_view>
#include <vector>

#include "backends/gles3/font_atlas.h"
#include "engine/core/maths.h"
#include "engine/platform/frame_packet.h"

namespace backend {

struct QuadVertex {
    engine::Vector3 position{0.0f};
    engine::Vector2 uv{0.0f};
    engine::Color color;
    engine::Vector2 local{0.0f};   // 0..1 across the quad
    engine::Vector2 params{0.0f};  // what the quad shader draws (kind, radial fill amount)
};

class QuadBuilder {
public:
    explicit QuadBuilder(FontAtlas& font) : _font(font) {}

    void Clear() { _vertices.clear(); }
    // Glyphs laid out in em units and mapped into place by `emToSpace`, with a dark rim
    // `outline` em wide (0: none; at most the font atlas's limit).
    void AddText(std::string_view text, engine::TextAlign align, const engine::Matrix4& emToSpace,
                 engine::Color color, float outline);
    // The label's text in its rect: aligned across it, centred up and down, fontSize high, or
    // smaller where `fit` asks it to stay inside the rect.
    void AddLabel(const engine::PixelRect& rect, std::string_view text, const engine::PacketUiItem& label);
    // The image in its rect, cut to its fill: horizontal fills grow from the left, vertical
    // ones from the bottom, radial ones clockwise from the bottom.
    void AddImage(const engine::PixelRect& rect, engine::Color color, engine::FillKind fill, float fillAmount);

    const std::vector<QuadVertex>& Vertices() const { return _vertices; }

private:
    // The font size at which the text fits the rect, fontSize at most.
    float FittedSize(const engine::PixelRect& rect, std::string_view text, float fontSize);
    // Corners from the bottom left, counter-clockwise.
    void AddQuad(const engine::Vector3 (&corners)[4], engine::Vector2 uvMin, engine::Vector2 uvMax,
                 engine::Color color, engine::Vector2 params);

    FontAtlas& _font;
    std::vector<GlyphQuad> _glyphs;
    std::vector<QuadVertex> _vertices;
};

}  // namespace backend
