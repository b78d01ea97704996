#pragma once
// The haptic patterns the game asks for, by value: data files may hold any integer, and a value
// outside 0..7 plays the device's no-haptic pattern.

#include <array>
#include <cstdint>
#include <utility>

#include "engine/scene/codecs.h"

namespace tarnel {

enum class TapticType : int32_t {
    ImpactLight = 0,
    ImpactMedium = 1,
    ImpactHeavy = 2,
    NotificationSuccess = 3,
    NotificationWarning = 4,
    NotificationError = 5,
    Selection = 6,
    Soft = 7,
};

}  // namespace tarnel

template <>
struct engine::EnumMembers<tarnel::TapticType> {
    using T = tarnel::TapticType;
    static constexpr std::array values{
        std::pair{"ImpactLight", T::ImpactLight},
        std::pair{"ImpactMedium", T::ImpactMedium},
        std::pair{"ImpactHeavy", T::ImpactHeavy},
        std::pair{"NotificationSuccess", T::NotificationSuccess},
        std::pair{"NotificationWarning", T::NotificationWarning},
        std::pair{"NotificationError", T::NotificationError},
        std::pair{"Selection", T::Selection},
        std::pair{"Soft", T::Soft},
    };
};
