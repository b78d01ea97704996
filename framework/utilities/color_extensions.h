#pragma once
// Colours: alpha edits, and hexadecimal text to and from 8-bit colours.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/maths.h"

namespace tarnel {

// An 8-bit RGBA colour, 0..255 per channel.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Color32&, const Color32&) = default;

    // Each channel clamped to [0, 1], scaled by 255 and rounded.
    static Color32 FromColor(engine::Color color);
};

class ColorExtensions {
public:
    static void SetAlpha(engine::Color& color, float alpha) { color.a = alpha; }
    static engine::Color GetWithAlpha(engine::Color color, float alpha) {
        color.a = alpha;
        return color;
    }

    static std::string ToHex(engine::Color color) { return ToHex(Color32::FromColor(color)); }
    // "RRGGBB" in upper case: no alpha, no prefix.
    static std::string ToHex(Color32 color);

    // Every "0x" and then every "#" is removed wherever it stands; then pairs of hexadecimal
    // digits (white space around them allowed) give red, green, blue and, when exactly eight
    // characters remain, alpha (else 255, extra characters ignored). Fewer than six characters
    // raise std::out_of_range, a pair that is not hexadecimal std::invalid_argument.
    static Color32 ToColor(std::string_view hex);
};

}  // namespace tarnel
