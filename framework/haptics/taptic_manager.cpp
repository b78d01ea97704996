/*
 * Awake registers the first live manager, keeps its object across scene loads and takes the client
 * that Call later plays through.
 */
#include "framework/haptics/taptic_manager.h"

#include "engine/runtime/runtime.h"
#include "framework/boot/tarnel_settings.h"

namespace tarnel {

void TapticManager::Awake() {
    engine::Runtime::AtTeardown(&ResetInstance);
    engine::World& world = engine::Runtime::Current().GetWorld();
    // A destroyed manager fails this test, so a later one can take its place.
    if (_instance.IsAlive()) {
        GetObject().SetActive(false);
        world.Destroy(GetObject());
        return;
    }
    _instance = this;
    world.DontDestroyOnLoad(GetObject());
    Init();
}

void TapticManager::Init() {
    _tapticClient = TarnelSettings::Instance()->tapticClient;
}

void TapticManager::Call(TapticType tapticType) {
    if (!TarnelSettings::Instance()->tapticEnabled) return;
    if (TapticClient* client = _tapticClient.Get()) client->Call(tapticType);
}

}  // namespace tarnel
