#pragma once
// The platform a runtime runs on: the devices a host made for it. The host owns them and
// outlives the runtime; a missing device (nullptr) means the platform has none, and the engine
// uses its headless stand-in.

#include "engine/platform/audio_device.h"
#include "engine/platform/file_source.h"
#include "engine/platform/haptics_device.h"
#include "engine/platform/network_probe.h"
#include "engine/platform/platform_info.h"
#include "engine/platform/render_device.h"
#include "engine/platform/window.h"

namespace engine {

struct Platform {
    PlatformInfo info;
    Window* window = nullptr;
    RenderDevice* render = nullptr;
    AudioDevice* audio = nullptr;
    HapticsDevice* haptics = nullptr;
    NetworkProbe* network = nullptr;
    FileSource* files = nullptr;
};

}  // namespace engine
