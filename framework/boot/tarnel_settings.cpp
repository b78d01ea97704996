/*
 * Keeps the one shared settings object: the first read loads it, SetInstance replaces it, and both
 * register the reset with the runtime's teardown, so a later runtime does not inherit it.
 */
#include "framework/boot/tarnel_settings.h"

#include "engine/assets/assets.h"
#include "engine/runtime/runtime.h"
#include "framework/utilities/editor_extensions.h"

namespace tarnel {

const std::shared_ptr<TarnelSettings>& TarnelSettings::Instance() {
    if (!_instance) {
        engine::Runtime::AtTeardown(&ResetInstance);
        _instance = EditorExtensions::LoadOrCreateAsset<TarnelSettings>(SettingsAssetPath, ResourcesPath);
    }
    return _instance;
}

std::string TarnelSettings::FileName() {
    return engine::Assets::DisplayName(engine::Assets::ResourceFile(ResourcesPath));
}

// Passing a null pointer makes the next Instance call load the asset again.
void TarnelSettings::SetInstance(std::shared_ptr<TarnelSettings> settings) {
    engine::Runtime::AtTeardown(&ResetInstance);
    _instance = std::move(settings);
}

void TarnelSettings::ResetInstance() {
    _instance.reset();
}

}  // namespace tarnel
