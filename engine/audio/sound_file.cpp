#include "engine/audio/sound_file.h"

#include <fmt/format.h>
#include <sndfile.h>

#include <memory>
#include <stdexcept>

namespace engine {
namespace {

struct FileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

}  // namespace

AudioClipData DecodeSoundFile(const std::filesystem::path& file, std::string displayName,
                              std::string clipName) {
    SF_INFO info{};
    std::unique_ptr<SNDFILE, FileCloser> handle(sf_open(file.c_str(), SFM_READ, &info));
    if (!handle)
        throw std::runtime_error(
            fmt::format("Audio: {}: cannot decode: {}", displayName, sf_strerror(nullptr)));
    if (info.channels < 1 || info.channels > 2) {
        throw std::runtime_error(fmt::format("Audio: {}: has {} channels; only mono and stereo sounds play",
                                             displayName, info.channels));
    }
    if (info.samplerate <= 0)
        throw std::runtime_error(fmt::format("Audio: {}: has no sample rate", displayName));
    AudioClipData clip;
    clip.name = std::move(clipName);
    clip.sampleRate = info.samplerate;
    clip.channels = info.channels;
    clip.samples.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_float(handle.get(), clip.samples.data(), info.frames);
    if (read != info.frames) {
        throw std::runtime_error(
            fmt::format("Audio: {}: ends after {} of its {} frames", displayName, read, info.frames));
    }
    return clip;
}

}  // namespace engine
