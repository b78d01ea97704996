/*
 * Converts colours channel by channel between float and 8-bit form, alpha included.
 */
#include "engine/render/color32.h"

#include <cmath>

namespace engine {
namespace {

// 0.5 scales to 127.5 and becomes 128.
uint8_t Channel(float value) {
    return static_cast<uint8_t>(std::nearbyint(Clamp01(value) * 255.0f));
}

}  // namespace

Color32 ToColor32(Color color) {
    return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
}

Color ToColor(Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

}  // namespace engine
