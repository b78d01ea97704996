#include "framework/boot/tarnel_settings.h"

#include "engine/runtime/runtime.h"
#include "framework/utilities/editor_extensions.h"

namespace tarnel {

const std::shared_ptr<TarnelSettings>& TarnelSettings::Instance() {
    if (!_instance) {
        engine::Runtime::AtTeardown(&ResetInstance);
        _instance = EditorExtensions::LoadOrCreateAsset<TarnelSettings>(SettingsAssetPath, ResourcesPath);
        LendParts(_instance);
    }
    return _instance;
}

void TarnelSettings::SetInstance(std::shared_ptr<TarnelSettings> settings) {
    engine::Runtime::AtTeardown(&ResetInstance);
    _instance = std::move(settings);
    LendParts(_instance);
}

// Each part shares the whole's lifetime.
void TarnelSettings::LendParts(const std::shared_ptr<TarnelSettings>& settings) {
    SettingsPart<JsonSettings>::Set(std::shared_ptr<JsonSettings>(settings, settings.get()));
    SettingsPart<TapticSettings>::Set(std::shared_ptr<TapticSettings>(settings, settings.get()));
    SettingsPart<NetworkSettings>::Set(std::shared_ptr<NetworkSettings>(settings, settings.get()));
    SettingsPart<DataSettings>::Set(std::shared_ptr<DataSettings>(settings, settings.get()));
}

void TarnelSettings::ResetInstance() {
    _instance.reset();
}

}  // namespace tarnel
