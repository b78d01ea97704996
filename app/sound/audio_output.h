#pragma once
// The sound output the hosts hand the runtime: the system's default, else silence that keeps
// the same timing, so a machine without a sound card still plays the game.

#include <memory>

#include "engine/platform/audio_device.h"

namespace midges_app {

// The default output, or the silent device (logged once) when no output opens.
std::unique_ptr<engine::AudioDevice> OpenAudioOutput();

}  // namespace midges_app
