#pragma once
// 8-bit colours (r, g, b, a in 0..255) and the engine's conversions to and from float colours:
// each channel clamped to [0, 1], times 255, rounded to the nearest integer (halves to even).

#include <cstdint>

#include "engine/core/maths.h"

namespace engine {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Color32&, const Color32&) = default;
};

Color32 ToColor32(Color color);
Color ToColor(Color32 color);

}  // namespace engine
