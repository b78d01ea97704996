#pragma once
// Number and vector helpers.

#include <algorithm>
#include <cmath>

#include "engine/core/maths.h"

namespace tarnel {

class MathExtensions {
public:
    // val - floor(val): 0.75 for both 3.75 and -0.25.
    static float Frac(float val) { return val - std::floor(val); }

    // Each component between the smaller and the larger of the borders' components, whichever
    // border holds which.
    static engine::Vector3 Clamp(engine::Vector3 value, engine::Vector3 topRightBorder,
                                 engine::Vector3 bottomLeftBorder) {
        const engine::Vector3 low = glm::min(topRightBorder, bottomLeftBorder);
        const engine::Vector3 high = glm::max(topRightBorder, bottomLeftBorder);
        return glm::clamp(value, low, high);
    }
};

}  // namespace tarnel
