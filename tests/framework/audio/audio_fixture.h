#pragma once
// The framework services up to the three audio ones, made in the boot's order, over the silent
// device, with a few sounds in the test's asset folder: "sounds/tone" (1 s), "sounds/blip"
// (0.1 s) and "sounds/empty" (no samples).

#include <array>
#include <memory>
#include <span>

#include "engine/audio/audio_system.h"
#include "engine/audio/audio_types.h"
#include "engine/platform/headless/silent_audio_device.h"
#include "engine/runtime/runtime.h"
#include "framework/audio/audio_group_manager.h"
#include "framework/audio/audio_settings_manager.h"
#include "framework/audio/audio_stream.h"
#include "framework/audio/audio_stream_manager.h"
#include "framework/audio/audio_button.h"
#include "framework/data/data_manager.h"
#include "framework/data/register_data_types.h"
#include "framework/json/json_manager.h"
#include "framework/json/json_settings.h"
#include "framework/json/library_json_client.h"
#include "framework/pools/pool.h"
#include "framework/pools/poolable_element.h"
#include "framework/time/time_manager.h"
#include "framework/utilities/settings_part.h"
#include "support/runtime_fixture.h"
#include "support/wav_file.h"

namespace audio_tests {

class AudioTest : public testing_support::RuntimeTest {
protected:
    AudioTest() {
        RegisterTypes();
        WriteAsset("sounds/tone.wav", testing_support::ToneWav(1.0f));
        WriteAsset("sounds/blip.wav", testing_support::ToneWav(0.1f));
        WriteAsset("sounds/empty.wav", testing_support::ToneWav(0.0f));
    }

    enum class Service { Time, Json, Data, AudioGroups, AudioSettings, AudioStreams };
    static constexpr std::array kBootOrder{Service::Time,        Service::Json,          Service::Data,
                                           Service::AudioGroups, Service::AudioSettings, Service::AudioStreams};

    // The services a run has when the audio services begin, then the three of them; or those of
    // `order`, in its order.
    void StartServices(std::span<const Service> order = kBootOrder) {
        auto settings = std::make_shared<tarnel::JsonSettings>();
        settings->jsonClient = &World().CreateObject("Client").AddComponent<tarnel::LibraryJsonClient>();
        tarnel::SettingsPart<tarnel::JsonSettings>::Set(settings);
        for (const Service service : order) Create(service);
    }

    // The types of the audio services' scene files, and of what they use.
    static void RegisterTypes() {
        engine::RegisterAudioTypes();
        tarnel::RegisterDataTypes();
        engine::ComponentTypes::Of<tarnel::TimeManager>();
        engine::ComponentTypes::Of<tarnel::Pool>();
        engine::ComponentTypes::Of<tarnel::PoolableElement>();
        engine::ComponentTypes::Of<tarnel::AudioGroupManager>();
        engine::ComponentTypes::Of<tarnel::AudioSettingsManager>();
        engine::ComponentTypes::Of<tarnel::AudioStreamManager>();
        engine::ComponentTypes::Of<tarnel::AudioStream>();
        engine::ComponentTypes::Of<tarnel::AudioButton>();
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

private:
    void Create(Service service) {
        switch (service) {
            case Service::Time:
                return Add<tarnel::TimeManager>("TimeManager");
            case Service::Json:
                return Add<tarnel::JsonManager>("JsonManager");
            case Service::Data:
                return Add<tarnel::DataManager>("DataManager");
            case Service::AudioGroups:
                return Add<tarnel::AudioGroupManager>("AudioGroupManager");
            case Service::AudioSettings:
                return Add<tarnel::AudioSettingsManager>("AudioSettingsManager");
            case Service::AudioStreams:
                return Add<tarnel::AudioStreamManager>("AudioStreamManager");
        }
    }
    template <class T>
    void Add(const char* name) {
        World().CreateObject(name).AddComponent<T>();
    }
};

}  // namespace audio_tests
