/*
 * Turns clip names into shared clips and lets data files refer to them. Clip answers from the
 * cache or else finds, decodes and uploads the file, then caches the result under its name. The
 * codec's Read goes through the same cache, reached by the context's services, and reports a
 * failure at the path of the field.
 */
#include "engine/audio/audio_system.h"

#include <fmt/format.h>

#include <array>
#include <optional>
#include <stdexcept>

#include "engine/assets/assets.h"
#include "engine/audio/sound_file.h"

namespace engine {

AudioClipRef AudioSystem::Clip(std::string_view name) {
    const std::string key(name);
    if (auto found = _clips.find(key); found != _clips.end()) return found->second;
    if (name.empty()) throw std::runtime_error("Audio: a clip name is empty");
    // The order decides between files of one name: with both click.wav and click.ogg present, the
    // .wav is loaded.
    static constexpr std::array kExtensions{".wav", ".ogg", ".flac"};
    for (const char* extension : kExtensions) {
        const std::string relative = key + extension;
        if (!_files.Exists(relative)) continue;
        const std::string displayName = Assets::DisplayName(relative);
        const std::optional<std::string> bytes = _files.Read(relative);
        if (!bytes) throw std::runtime_error(fmt::format("Audio: {}: cannot be read", displayName));
        AudioClipData data = DecodeSound(*bytes, displayName, key);
        // Samples of all channels are counted together: 88200 stereo samples are 44100 frames, one
        // second at 44100 Hz. DecodeSound rejects zero channels and a zero rate, so neither
        // division is by zero.
        const std::size_t frames = data.samples.size() / static_cast<std::size_t>(data.channels);
        const float length = static_cast<float>(frames) / static_cast<float>(data.sampleRate);
        auto clip = std::make_shared<const AudioClip>(key, _device.CreateClip(data), length);
        // Reached only when decoding and upload succeeded, so a failed name is tried again on the
        // next request.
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
    const Services* services = context.GetServices();
    AudioSystem* audio = services != nullptr ? services->Find<AudioSystem>() : nullptr;
    if (audio == nullptr) codec_detail::Fail(context, path, "no audio system to load the sound from");
    try {
        out = audio->Clip(value.get<std::string>());
    } catch (const std::runtime_error& error) {
        codec_detail::Fail(context, path, error.what());
    }
}

}  // namespace engine
