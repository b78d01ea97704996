/*
 * Maps clip names to sound files and loads each file on demand. Clip finds the file and hands out
 * a shared AudioClip holding a slot in _entries; Load uses that slot to decode the file once
 * through Read and remembers the result, good or bad. The JSON codec at the end reaches Clip
 * through the services of the read context.
 */
#include "engine/audio/audio_system.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>

#include "engine/assets/assets.h"
#include "engine/audio/sound_file.h"
#include "engine/core/log.h"

namespace engine {

AudioClipRef AudioSystem::Clip(std::string_view name) {
    const std::string key(name);
    if (auto found = _clips.find(key); found != _clips.end()) return found->second;
    if (name.empty()) throw std::runtime_error("Audio: a clip name is empty");
    static constexpr std::array kExtensions{".wav", ".ogg", ".flac"};
    for (const char* extension : kExtensions) {
        std::string relative = key + extension;
        if (!_files.Exists(relative)) continue;
        // The slot is the index the next push_back fills, so the clip must be made before its
        // entry is added. Entries are never removed, which keeps slots valid.
        AudioClipRef clip(new AudioClip(key, _entries.size()));
        _entries.push_back({.file = std::move(relative), .loaded = std::nullopt, .failed = false});
        _clips.emplace(key, clip);
        return clip;
    }
    throw std::runtime_error(fmt::format("Audio: no sound file for the clip '{}' ({}.wav, .ogg or .flac)",
                                         key, Assets::DisplayName(key)));
}

const LoadedClip* AudioSystem::Load(const AudioClip& clip) {
    Entry& entry = _entries.at(clip._slot);
    // The pointer leads into _entries, so use it before Clip adds another entry, which may move
    // them.
    if (entry.loaded) return &*entry.loaded;
    if (entry.failed) return nullptr;
    try {
        entry.loaded = Read(clip, entry.file);
        return &*entry.loaded;
    } catch (const std::runtime_error& error) {
        // Remembered so that later calls return null at once, without reading the file or logging
        // again.
        entry.failed = true;
        Log::Error("{}; the clip '{}' stays silent", error.what(), clip.Name());
        return nullptr;
    }
}

LoadedClip AudioSystem::Read(const AudioClip& clip, const std::string& file) {
    const std::string displayName = Assets::DisplayName(file);
    const std::optional<std::string> bytes = _files.Read(file);
    if (!bytes) throw std::runtime_error(fmt::format("Audio: {}: cannot be read", displayName));
    const AudioClipData data = DecodeSound(*bytes, displayName, clip.Name(),
                                           _device.HasOutput() ? SoundPart::Samples : SoundPart::HeaderOnly);
    // Length is frames over rate: 22050 frames at 44100 Hz last 0.5 s. DecodeSound has already
    // refused a rate of zero or less, so the division holds.
    return {_device.CreateClip(data), static_cast<float>(data.frames) / static_cast<float>(data.sampleRate)};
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
        // Clip's error names only the files; failing here ties it to the field being read.
        codec_detail::Fail(context, path, error.what());
    }
}

}  // namespace engine
