#pragma once
// An axis-aligned rectangle: a camera's viewport, a UI element's area. In data files
// [x, y, width, height].

#include "engine/core/maths.h"
#include "engine/scene/codecs.h"

namespace engine {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included, so a point on the border of two touching rects is in both.
    bool Contains(Vector2 point) const {
        return point.x >= x && point.y >= y && point.x <= x + width && point.y <= y + height;
    }
    // Edges excluded, so rects that only touch do not overlap.
    bool Overlaps(const Rect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
    static Rect FromMinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

template <>
struct Codec<Rect> : PlainCopy<Rect> {
    static void Read(Rect& out, const Json& value, ReadContext& context, const std::string& path) {
        float v[4] = {0, 0, 0, 0};
        codec_detail::ReadFloats(value, v, 4, 4, context, path, "expected [x, y, width, height]");
        out = {v[0], v[1], v[2], v[3]};
    }
    static Json Write(const Rect& r) { return Json::array({r.x, r.y, r.width, r.height}); }
};

}  // namespace engine
