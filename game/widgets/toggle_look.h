#pragma once
// The start screen's on/off toggles show their state in colour as well as in words, so a
// glance tells what is off.

#include "engine/ui/image.h"

namespace midges {

// Tints the toggle's background, when it has one, blue when on and grey when off.
inline void ShowToggleColour(engine::Image* background, bool on) {
    if (background == nullptr) return;
    background->color = on ? engine::Color{0.18f, 0.53f, 0.87f, 1.0f} : engine::Color{0.42f, 0.45f, 0.50f, 1.0f};
}

}  // namespace midges
