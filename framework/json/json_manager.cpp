/*
 * Registers the first manager as the instance, keeps it across scene loads and takes its client
 * from the settings; while it lives, a later manager destroys its own object and never reaches
 * Init.
 */
#include "framework/json/json_manager.h"

#include "engine/runtime/runtime.h"
#include "framework/boot/tarnel_settings.h"

namespace tarnel {

void JsonManager::Awake() {
    engine::Runtime::AtTeardown(&ResetInstance);
    if (_instance.IsAlive()) {
        engine::Runtime::Current().GetWorld().Destroy(GetObject());
        return;
    }
    _instance = this;
    engine::Runtime::Current().GetWorld().DontDestroyOnLoad(GetObject());
    Init();
}

void JsonManager::Init() {
    _jsonClient = TarnelSettings::Instance()->jsonClient;
}

tarnel::JsonClient& JsonManager::Client() const {
    // Checked at each conversion rather than in Init, so a missing client raises only once
    // something is converted.
    if (!_jsonClient)
        throw std::logic_error("JsonManager: the settings asset names no JSON client (jsonClient)");
    return *_jsonClient;
}

}  // namespace tarnel
