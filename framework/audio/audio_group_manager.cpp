/*
 * Keeps the audio groups, making each on the first request for its id, and answers stream lookups
 * across them all. Awake claims the single instance, then Init creates the music and default
 * groups and subscribes to the time manager's pause event, which must exist by then. Lookups by id
 * or clip go through two templates, one stopping at the first hit and one collecting every hit,
 * both in the order the groups were created.
 */
#include "framework/audio/audio_group_manager.h"

#include <stdexcept>

#include "framework/audio/audio_container_extensions.h"
#include "framework/time/time_manager.h"

namespace tarnel {

void AudioGroupManager::Awake() {
    // A refused claim returns before Init, so a duplicate neither creates groups nor subscribes to
    // pause events.
    if (!Claim({.refuse = engine::ClaimRules::Refuse::WhileClaimed, .removal = engine::ClaimRules::Removal::DeactivateAndDestroy})) return;
    Init();
}

void AudioGroupManager::Init() {
    // The groups before the check: without the time manager they still serve, only unpaused.
    _musicGroup = GetGroup(Constants::MusicGroupID);
    _defaultGroup = GetGroup(Constants::DefaultGroupID);
    ITimeManager* time = TimeManager::Instance();
    if (time == nullptr)
        throw std::logic_error("AudioGroupManager: the TimeManager must exist before it (boot order)");
    time->OnPauseEvent().Subscribe({*this, &AudioGroupManager::OnPause});
}

void AudioGroupManager::OnPause(bool pause) {
    // Pause reaches the default group alone; the music group's settings are not touched here.
    AudioContainerExtensions::SetPause(_defaultGroup, pause);
}

IAudioGroup* AudioGroupManager::GetGroup(std::string_view id) {
    if (id.empty()) return nullptr;
    for (const auto& group : _groups) {
        if (group->ID() == id) return group.get();
    }
    // Each group has its own heap allocation, so pointers handed out earlier, such as _musicGroup,
    // stay valid when the vector grows.
    _groups.push_back(std::make_unique<AudioGroup>(std::string(id)));
    return _groups.back().get();
}

template <class Find>
IAudioStream* AudioGroupManager::FirstOf(Find find) const {
    for (const auto& group : _groups) {
        if (IAudioStream* found = find(*group)) return found;
    }
    return nullptr;
}

template <class Find>
AudioStreams AudioGroupManager::AllOf(Find find) const {
    AudioStreams all;
    for (const auto& group : _groups) {
        // A group's std::nullopt adds nothing, so an empty argument gives an empty array here.
        // With two matches in the first group and one in the third, the result holds three, the
        // first group's leading.
        if (std::optional<AudioStreams> found = find(*group))
            all.insert(all.end(), found->begin(), found->end());
    }
    return all;
}

IAudioStream* AudioGroupManager::GetStream(std::string_view id) const {
    return FirstOf([id](const AudioGroup& group) { return group.GetStream(id); });
}
IAudioStream* AudioGroupManager::GetStreamByClip(const engine::AudioClipRef& clip) const {
    return FirstOf([&clip](const AudioGroup& group) { return group.GetStreamByClip(clip); });
}
IAudioStream* AudioGroupManager::GetStreamByClip(std::string_view clipName) const {
    return FirstOf([clipName](const AudioGroup& group) { return group.GetStreamByClip(clipName); });
}
AudioStreams AudioGroupManager::GetStreams(std::string_view id) const {
    return AllOf([id](const AudioGroup& group) { return group.GetStreams(id); });
}
AudioStreams AudioGroupManager::GetStreamsByClip(const engine::AudioClipRef& clip) const {
    return AllOf([&clip](const AudioGroup& group) { return group.GetStreamsByClip(clip); });
}
AudioStreams AudioGroupManager::GetStreamsByClip(std::string_view clipName) const {
    return AllOf([clipName](const AudioGroup& group) { return group.GetStreamsByClip(clipName); });
}

std::vector<const AudioGroup*> AudioGroupManager::Groups() const {
    std::vector<const AudioGroup*> groups;
    for (const auto& group : _groups) groups.push_back(group.get());
    return groups;
}

}  // namespace tarnel
