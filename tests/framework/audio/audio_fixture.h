#pragma once
// The framework services up to the three audio ones, made in the boot's order, over the silent
// device, with a few sounds in the test's asset folder: "sounds/tone" (1 s), "sounds/blip"
// (0.1 s) and "sounds/empty" (no samples).

#include <memory>

#include "engine/platform/headless/silent_audio_device.h"
#include "engine/runtime/runtime.h"
#include "framework/audio/audio_group_manager.h"
#include "framework/audio/audio_settings_manager.h"
#include "framework/audio/audio_stream.h"
#include "framework/audio/audio_stream_manager.h"
#include "framework/boot/framework_types.h"
#include "framework/boot/tarnel_settings.h"
#include "framework/data/data_manager.h"
#include "framework/json/json_manager.h"
#include "framework/json/library_json_client.h"
#include "framework/time/time_manager.h"
#include "support/runtime_fixture.h"
#include "support/wav_file.h"

namespace audio_tests {

class AudioTest : public testing_support::RuntimeTest {
protected:
    AudioTest() {
        tarnel::RegisterFrameworkTypes();
        WriteAsset("sounds/tone.wav", testing_support::ToneWav(1.0f));
        WriteAsset("sounds/blip.wav", testing_support::ToneWav(0.1f));
        WriteAsset("sounds/empty.wav", testing_support::ToneWav(0.0f));
    }

    // The services a run has when the audio services begin; then the three of them.
    void StartServices() {
        auto settings = std::make_shared<tarnel::TarnelSettings>();
        settings->jsonClient = &World().CreateObject("Client").AddComponent<tarnel::LibraryJsonClient>();
        tarnel::TarnelSettings::SetInstance(settings);
        World().CreateObject("TimeManager").AddComponent<tarnel::TimeManager>();
        World().CreateObject("JsonManager").AddComponent<tarnel::JsonManager>();
        World().CreateObject("DataManager").AddComponent<tarnel::DataManager>();
        World().CreateObject("AudioGroupManager").AddComponent<tarnel::AudioGroupManager>();
        World().CreateObject("AudioSettingsManager").AddComponent<tarnel::AudioSettingsManager>();
        World().CreateObject("AudioStreamManager").AddComponent<tarnel::AudioStreamManager>();
    }

    engine::AudioClipRef Clip(const char* name) { return Engine().GetAudio().Clip(name); }
    engine::SilentAudioDevice& Device() {
        return dynamic_cast<engine::SilentAudioDevice&>(Engine().GetAudio().Device());
    }
    static tarnel::AudioStream& Of(tarnel::IAudioStream& stream) {
        return dynamic_cast<tarnel::AudioStream&>(stream);
    }
    // What the device plays the stream's voice at: 0 when muted, silent or done.
    float Heard(tarnel::IAudioStream& stream) { return Device().Volume(Of(stream).Source().Voice()); }

    static tarnel::AudioSettingsLayer& Master() {
        return tarnel::AudioSettingsManager::Instance()->Settings();
    }
    static tarnel::IAudioGroupManager& Groups() { return *tarnel::AudioGroupManager::Instance(); }
    static tarnel::Pool& StreamPool() {
        return static_cast<tarnel::AudioStreamManager*>(tarnel::AudioStreamManager::Instance())->StreamPool();
    }
};

}  // namespace audio_tests
