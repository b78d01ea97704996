/*
 * Tries OpenAL first and falls back to a silent device, so the result is never null.
 */
#include "app/sound/audio_output.h"

#include <string>

#include "backends/openal/openal_audio_device.h"
#include "engine/core/log.h"
#include "engine/platform/headless/silent_audio_device.h"

namespace midges_app {

std::unique_ptr<engine::AudioDevice> OpenAudioOutput() {
    std::string why;
    // A null device means the open failed, and `why` then supplies the warning's text.
    if (std::unique_ptr<backend::OpenAlAudioDevice> device = backend::OpenAlAudioDevice::OpenDefault(why)) return device;
    engine::Log::Warning("Audio: {}; sounds play silently", why);
    return std::make_unique<engine::SilentAudioDevice>();
}

}  // namespace midges_app
