/*
 * Finds streams by scanning a list of raw pointers that the group neither creates nor deletes, so
 * a stream must be removed before it dies. Each public lookup turns away an empty argument, then
 * passes a predicate to First or All.
 */
#include "framework/audio/audio_group.h"

#include <algorithm>

#include "framework/audio/audio_stream.h"

namespace tarnel {

template <class Match>
IAudioStream* AudioGroup::First(Match match) const {
    const auto found =
        std::find_if(_streams.begin(), _streams.end(), [&](IAudioStream* s) { return match(*s); });
    return found != _streams.end() ? *found : nullptr;
}

// Keeps joining order, and a stream added twice appears twice.
template <class Match>
AudioStreams AudioGroup::All(Match match) const {
    AudioStreams all;
    std::copy_if(_streams.begin(), _streams.end(), std::back_inserter(all),
                 [&](IAudioStream* s) { return match(*s); });
    return all;
}

namespace {

// The predicates hold a view or a reference to the caller's argument, not a copy, so they must not
// outlive the lookup that makes them.
auto WithId(std::string_view id) {
    return [id](const IAudioStream& stream) { return stream.ID() == id; };
}
auto WithClip(const engine::AudioClipRef& clip) {
    return [&clip](const IAudioStream& stream) { return stream.Clip() == clip; };
}
auto WithClipName(std::string_view name) {
    return [name](const IAudioStream& stream) {
        // The null test comes first because a stream may have no clip to ask for a name.
        return stream.Clip() != nullptr && stream.Clip()->Name() == name;
    };
}

}  // namespace

IAudioStream* AudioGroup::GetStream(std::string_view id) const {
    // Without the empty test, an empty id would match streams whose own ID is empty.
    return id.empty() ? nullptr : First(WithId(id));
}

IAudioStream* AudioGroup::GetStreamByClip(const engine::AudioClipRef& clip) const {
    return clip ? First(WithClip(clip)) : nullptr;
}

IAudioStream* AudioGroup::GetStreamByClip(std::string_view clipName) const {
    return clipName.empty() ? nullptr : First(WithClipName(clipName));
}

std::optional<AudioStreams> AudioGroup::GetStreams(std::string_view id) const {
    if (id.empty()) return std::nullopt;
    // An unknown id gives an engaged but empty array, unlike the nullopt above.
    return All(WithId(id));
}

std::optional<AudioStreams> AudioGroup::GetStreamsByClip(const engine::AudioClipRef& clip) const {
    if (!clip) return std::nullopt;
    return All(WithClip(clip));
}

std::optional<AudioStreams> AudioGroup::GetStreamsByClip(std::string_view clipName) const {
    if (clipName.empty()) return std::nullopt;
    return All(WithClipName(clipName));
}

bool AudioGroup::Remove(IAudioStream& stream) {
    // Compares addresses, not ids. A stream added twice stays in the group once after this.
    const auto found = std::find(_streams.begin(), _streams.end(), &stream);
    if (found == _streams.end()) return false;
    _streams.erase(found);
    return true;
}

}  // namespace tarnel
