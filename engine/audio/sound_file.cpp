/*
 * Decodes a whole sound file held in memory into float samples, or just its header. DecodeSound
 * hands libsndfile a set of callbacks that read from a MemoryFile, checks what the header declares
 * against the engine's limits, and only then allocates and reads the samples. Each failure is a
 * std::runtime_error naming the file.
 */
#include "engine/audio/sound_file.h"

#include <fmt/format.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "engine/platform/input_limits.h"

namespace engine {
namespace {

struct FileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// libsndfile reads through these, so a file packed into a build decodes like one on disk.
struct MemoryFile {
    // A view, not a copy: the caller's bytes must outlive the decoding.
    std::string_view bytes;
    sf_count_t position = 0;

    static MemoryFile& Of(void* user) { return *static_cast<MemoryFile*>(user); }
    sf_count_t Size() const { return static_cast<sf_count_t>(bytes.size()); }
};

sf_count_t MemoryLength(void* user) { return MemoryFile::Of(user).Size(); }

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
    MemoryFile& file = MemoryFile::Of(user);
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.position : file.Size();
    const sf_count_t target = base + offset;
    // The end itself is a valid position, where reads return 0. A refused seek leaves the position
    // as it was.
    if (target < 0 || target > file.Size()) return -1;
    file.position = target;
    return target;
}

sf_count_t MemoryRead(void* out, sf_count_t count, void* user) {
    MemoryFile& file = MemoryFile::Of(user);
    // Cuts a read at the end of the data: with 100 bytes and position 90, a request for 32 gives
    // 10. MemorySeek keeps the position within the data, so the upper bound is never negative.
    const sf_count_t read = std::clamp<sf_count_t>(count, 0, file.Size() - file.position);
    std::memcpy(out, file.bytes.data() + file.position, static_cast<std::size_t>(read));
    file.position += read;
    return read;
}

sf_count_t MemoryTell(void* user) { return MemoryFile::Of(user).position; }

}  // namespace

AudioClipData DecodeSound(std::string_view bytes, const std::string& displayName, std::string clipName,
                          SoundPart part) {
    // The null entry is the write callback, not needed for a file opened with SFM_READ.
    SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, nullptr, MemoryTell};
    // Declared before the handle, so it is destroyed after it and still exists when sf_close runs.
    MemoryFile file{bytes};
    SF_INFO info{};
    std::unique_ptr<SNDFILE, FileCloser> handle(sf_open_virtual(&io, SFM_READ, &info, &file));
    if (!handle)
        throw std::runtime_error(
            fmt::format("Audio: {}: cannot decode: {}", displayName, sf_strerror(nullptr)));
    if (info.channels < 1 || info.channels > 2) {
        throw std::runtime_error(fmt::format("Audio: {}: has {} channels; only mono and stereo sounds play",
                                             displayName, info.channels));
    }
    if (info.samplerate <= 0)
        throw std::runtime_error(fmt::format("Audio: {}: has no sample rate", displayName));
    if (info.samplerate > limits::kHighestSampleRate) {
        throw std::runtime_error(fmt::format("Audio: {}: declares {} Hz; sounds play at {} Hz at most", displayName,
                                             info.samplerate, limits::kHighestSampleRate));
    }
    // Needs the rate check above, which rules out a division by zero.
    const double seconds = static_cast<double>(info.frames) / info.samplerate;
    // Must stay ahead of the resize below, since the frame count is only what the header claims
    // and sets how much memory is allocated.
    if (info.frames < 0 || seconds > limits::kLongestSoundSeconds) {
        throw std::runtime_error(fmt::format("Audio: {}: declares {} frames ({:.0f} s at {} Hz); sounds last {} s at most",
                                             displayName, info.frames, seconds, info.samplerate,
                                             limits::kLongestSoundSeconds));
    }
    AudioClipData clip;
    clip.name = std::move(clipName);
    clip.sampleRate = info.samplerate;
    clip.channels = info.channels;
    clip.frames = info.frames;
    if (part == SoundPart::HeaderOnly) return clip;
    // Samples are interleaved, one float per channel in each frame: 3 stereo frames take 6 floats.
    clip.samples.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t read = sf_readf_float(handle.get(), clip.samples.data(), info.frames);
    // sf_readf_float counts frames, not single samples, so its result compares directly with the
    // header's count. A file cut short fails here, but passes when only the header is read.
    if (read != info.frames) {
        throw std::runtime_error(
            fmt::format("Audio: {}: ends after {} of its {} frames", displayName, read, info.frames));
    }
    return clip;
}

}  // namespace engine
