/*
 * Links the settings parts to the engine's assets and teardown.
 */
#include "framework/utilities/settings_part.h"

#include "engine/assets/assets.h"
#include "engine/runtime/runtime.h"

namespace tarnel {

std::string SettingsAsset::FileName() {
    return engine::Assets::DisplayName(engine::Assets::ResourceFile(ResourcesPath));
}

// SettingsPart::Set passes its reset on every call, so repeats arrive here.
void SettingsAsset::AtTeardown(void (*reset)()) {
    engine::Runtime::AtTeardown(reset);
}

}  // namespace tarnel
