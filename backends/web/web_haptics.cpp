/*
 * Turns a haptic pattern into a short list of durations and hands it to the browser. Play asks
 * VibrationOf for a view of one of the constant arrays, which have static storage, so the span
 * stays valid after the call returns. The pointer and count then cross into JavaScript, which
 * reads the numbers from the program's own memory.
 */
#include "backends/web/web_haptics.h"

#include <emscripten/em_js.h>

#include <array>

namespace backend {
namespace {

// HEAP32 is indexed in 32-bit elements while the pointer is a byte address, hence the shift by 2:
// address 4096 is element 1024.
EM_JS(void, midges_vibrate, (const int* pattern, int count), {
    if (typeof navigator.vibrate !== 'function') return;
    navigator.vibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
});

constexpr std::array kSelection{15};
constexpr std::array kSuccess{40, 60, 40};
constexpr std::array kWarning{60, 80, 60};
// Three pulses with two pauses between them, 390 ms from start to end.
constexpr std::array kFailure{90, 60, 90, 60, 90};
constexpr std::array kLight{20};
constexpr std::array kMedium{35};
constexpr std::array kHeavy{60};
constexpr std::array kRigid{20};
constexpr std::array kSoft{80};

}  // namespace

std::span<const int> WebHaptics::VibrationOf(engine::HapticPattern pattern) {
    using engine::HapticPattern;
    switch (pattern) {
        case HapticPattern::Selection: return kSelection;
        case HapticPattern::Success: return kSuccess;
        case HapticPattern::Warning: return kWarning;
        case HapticPattern::Failure: return kFailure;
        case HapticPattern::LightImpact: return kLight;
        case HapticPattern::MediumImpact: return kMedium;
        case HapticPattern::HeavyImpact: return kHeavy;
        case HapticPattern::RigidImpact: return kRigid;
        case HapticPattern::SoftImpact: return kSoft;
        case HapticPattern::None: break;
    }
    return {};
}

// A phone's browser has no finer haptics than its vibration: every pattern plays as one.
void WebHaptics::Play(engine::HapticPattern pattern, bool, bool, int) {
    const std::span<const int> vibration = VibrationOf(pattern);
    // An empty list given to navigator.vibrate would cancel a vibration still running, so None
    // makes no call.
    if (!vibration.empty()) midges_vibrate(vibration.data(), static_cast<int>(vibration.size()));
}

}  // namespace backend
