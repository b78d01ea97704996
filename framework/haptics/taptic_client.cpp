/*
 * Translates the game's haptic types into engine patterns and plays them on the haptics device of
 * the world that holds this component. The device is looked up on each call, so no reference to it
 * is kept here.
 */
#include "framework/haptics/taptic_client.h"

#include "engine/platform/haptics_device.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace tarnel {
namespace {

engine::HapticPattern PatternOf(TapticType tapticType) {
    using engine::HapticPattern;
    // Without a default label, a compiler can warn when a new enumerator has no case.
    switch (tapticType) {
        case TapticType::ImpactLight: return HapticPattern::LightImpact;
        case TapticType::ImpactMedium: return HapticPattern::MediumImpact;
        case TapticType::ImpactHeavy: return HapticPattern::HeavyImpact;
        case TapticType::NotificationSuccess: return HapticPattern::Success;
        case TapticType::NotificationWarning: return HapticPattern::Warning;
        case TapticType::NotificationError: return HapticPattern::Failure;
        case TapticType::Selection: return HapticPattern::Selection;
        case TapticType::Soft: return HapticPattern::SoftImpact;
    }
    // An integer such as 8 matches no case and lands here; without this return the function would
    // run off its end, which is undefined behaviour.
    return HapticPattern::None;
}

}  // namespace

std::vector<std::string> VendorTapticClient::AvailablePlatforms() const {
    return {"Android", "IPhonePlayer"};
}

void VendorTapticClient::Call(TapticType tapticType) {
    constexpr bool kFallbackVibration = true;
    constexpr bool kRumbleController = false;
    constexpr int kNoController = -1;
    GetObject().GetWorld().GetServices().Get<engine::HapticsDevice>().Play(PatternOf(tapticType), kFallbackVibration, kRumbleController,
                                                 kNoController);
}

}  // namespace tarnel
