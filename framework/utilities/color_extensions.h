#pragma once
// Colours: alpha edits, and hexadecimal text to and from 8-bit colours.

#include <string>
#include <string_view>

#include "engine/core/maths.h"
#include "engine/render/color32.h"

namespace tarnel {

class ColorExtensions {
public:
    static void SetAlpha(engine::Color& color, float alpha) { color.a = alpha; }
    static engine::Color GetWithAlpha(engine::Color color, float alpha) {
        color.a = alpha;
        return color;
    }

    static std::string ToHex(engine::Color color) { return ToHex(engine::ToColor32(color)); }
    // "RRGGBB" in upper case: no alpha, no prefix.
    static std::string ToHex(engine::Color32 color);

    // Every "0x" and then every "#" is removed wherever it stands; then pairs of hexadecimal
    // digits (white space around them allowed) give red, green, blue and, when exactly eight
    // characters remain, alpha (else 255, extra characters ignored). Fewer than six characters
    // raise std::out_of_range, a pair that is not hexadecimal std::invalid_argument.
    static engine::Color32 ToColor(std::string_view hex);
};

}  // namespace tarnel
