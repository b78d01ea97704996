/*
 * Starts the looping music once and plays one-off event sounds through whichever instance the
 * scene holds. Play maps an event to its clip and records the stream in _playing; a filled slot
 * turns away repeats until the stream's completion callback empties it.
 */
#include "game/audio/game_sounds.h"

#include "framework/audio/audio_group_manager.h"
#include "framework/audio/audio_stream_manager.h"

namespace midges {

void GameSounds::Awake() {
    Claim({.refuse = engine::ClaimRules::Refuse::Never, .keepAcrossScenes = false});
}

void GameSounds::Start() {
    tarnel::IAudioGroupManager* groups = tarnel::AudioGroupManager::Instance();
    // The instance goes with its scene, so running music is recognised by its id in the group;
    // without this test a reload would add another track.
    if (groups == nullptr || !_music || groups->MusicGroup()->GetStream(kMusicId) != nullptr) return;
    tarnel::AudioStream::Play(_music, {.group = groups->MusicGroup(), .id = kMusicId, .loop = true});
}

void GameSounds::Play(GameSound sound) {
    GameSounds* self = Instance();
    if (self == nullptr || tarnel::AudioStreamManager::Instance() == nullptr) return;
    const engine::AudioClipRef& clip = self->ClipOf(sound);
    engine::Ref<tarnel::AudioStream>& playing = self->_playing[static_cast<std::size_t>(sound)];
    if (!clip || playing) return;
    auto& stream = static_cast<tarnel::AudioStream&>(tarnel::AudioStream::Play(clip));
    // The stream goes back to the pool before this runs; the scene may be gone by then.
    stream.SetOnComplete([owner = engine::Ref<GameSounds>(self), sound] {
        // Emptying the slot lets this sound start again.
        if (GameSounds* alive = owner.Get()) alive->_playing[static_cast<std::size_t>(sound)] = nullptr;
    });
    playing = &stream;
}

const engine::AudioClipRef& GameSounds::ClipOf(GameSound sound) const {
    switch (sound) {
        case GameSound::GateGrow:
            return _gateGrow;
        case GameSound::GateShrink:
            return _gateShrink;
        case GameSound::Bite:
            return _bite;
        case GameSound::Crumble:
            return _crumble;
        case GameSound::Win:
            return _win;
        case GameSound::Lose:
            return _lose;
    }
    // Reached only by a value outside the enumeration.
    return _bite;
}

}  // namespace midges
