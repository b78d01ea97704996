/*
 * Keeps the client named by the settings and forwards patterns to it, but looks the enabled flag
 * up afresh on each call.
 */
#include "framework/haptics/taptic_manager.h"

#include "framework/haptics/taptic_settings.h"
#include "framework/utilities/settings_part.h"

namespace tarnel {

void TapticManager::Awake() {
    // A refused duplicate returns before Init, so Awake gives it no client.
    if (!Claim({.refuse = engine::ClaimRules::Refuse::WhileAlive, .removal = engine::ClaimRules::Removal::DeactivateAndDestroy})) return;
    Init();
}

void TapticManager::Init() {
    _tapticClient = SettingsPart<TapticSettings>::Instance()->tapticClient;
}

void TapticManager::Call(TapticType tapticType) {
    if (!SettingsPart<TapticSettings>::Instance()->tapticEnabled) return;
    if (TapticClient* client = _tapticClient.Get()) client->Call(tapticType);
}

}  // namespace tarnel
