#include "engine/audio/audio_system.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>
#include <utility>

#include "engine/assets/assets.h"
#include "engine/audio/sound_file.h"

namespace engine {

AudioSystem::AudioSystem(AudioDevice& device, std::filesystem::path assetRoot)
    : _device(device), _assetRoot(std::move(assetRoot)), _previous(s_active) {
    s_active = this;
}

AudioSystem::~AudioSystem() {
    if (s_active == this) s_active = _previous;
}

AudioClipRef AudioSystem::Clip(std::string_view name) {
    const std::string key(name);
    if (auto found = _clips.find(key); found != _clips.end()) return found->second;
    if (name.empty()) throw std::runtime_error("Audio: a clip name is empty");
    static constexpr std::array kExtensions{".wav", ".ogg", ".flac"};
    for (const char* extension : kExtensions) {
        const std::string relative = key + extension;
        const std::filesystem::path file = _assetRoot / relative;
        if (!std::filesystem::is_regular_file(file)) continue;
        AudioClipData data = DecodeSoundFile(file, Assets::DisplayName(relative), key);
        const std::size_t frames = data.samples.size() / static_cast<std::size_t>(data.channels);
        const float length = static_cast<float>(frames) / static_cast<float>(data.sampleRate);
        auto clip = std::make_shared<const AudioClip>(key, _device.CreateClip(data), length);
        _clips.emplace(key, clip);
        return clip;
    }
    throw std::runtime_error(fmt::format("Audio: no sound file for the clip '{}' ({}.wav, .ogg or .flac)",
                                         key, Assets::DisplayName(key)));
}

void Codec<AudioClipRef>::Read(AudioClipRef& out, const Json& value, ReadContext& context,
                               const std::string& path) {
    if (value.is_null()) {
        out = nullptr;
        return;
    }
    if (!value.is_string())
        codec_detail::Fail(context, path, "expected the name of a sound (\"sounds/click\") or null");
    AudioSystem* audio = AudioSystem::Active();
    if (audio == nullptr) codec_detail::Fail(context, path, "no audio system to load the sound from");
    try {
        out = audio->Clip(value.get<std::string>());
    } catch (const std::runtime_error& error) {
        codec_detail::Fail(context, path, error.what());
    }
}

}  // namespace engine
