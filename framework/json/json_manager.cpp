/*
 * Claims the single instance, then copies the client handle out of the settings, so a client
 * changed there later is used only after another Init.
 */
#include "framework/json/json_manager.h"

#include "framework/json/json_settings.h"
#include "framework/utilities/settings_part.h"

namespace tarnel {

void JsonManager::Awake() {
    if (!Claim({.refuse = engine::ClaimRules::Refuse::WhileAlive, .removal = engine::ClaimRules::Removal::Destroy})) return;
    Init();
}

void JsonManager::Init() {
    _jsonClient = SettingsPart<JsonSettings>::Instance()->jsonClient;
}

tarnel::JsonClient& JsonManager::Client() const {
    // Also true once a client found by Init has been destroyed.
    if (!_jsonClient)
        throw std::logic_error("JsonManager: the settings asset names no JSON client (jsonClient)");
    return *_jsonClient;
}

}  // namespace tarnel
