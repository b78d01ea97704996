#pragma once
// The game's sounds: the music, looping on the music group from the first game scene on and
// across reloads, and one sound per game event, on pooled streams. A sound still playing is
// not started again, so a block bitten by a thousand midges or a swarm of thousands crossing a
// gate makes one sound at a time, not noise. Without a GameSounds in the scene nothing plays.

#include <array>
#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/component_store.h"
#include "engine/scene/single_instance.h"
#include "framework/audio/audio_stream.h"

namespace midges {

enum class GameSound : uint8_t { GateGrow, GateShrink, Bite, Crumble, Win, Lose };

class GameSounds final : public engine::Component, public engine::SingleInstance<GameSounds> {
public:
    static constexpr const char* kMusicId = "Music";

    static void Describe(engine::TypeBuilder<GameSounds>& type) {
        type.Field("_music", &GameSounds::_music)
            .Field("_gateGrow", &GameSounds::_gateGrow)
            .Field("_gateShrink", &GameSounds::_gateShrink)
            .Field("_bite", &GameSounds::_bite)
            .Field("_crumble", &GameSounds::_crumble)
            .Field("_win", &GameSounds::_win)
            .Field("_lose", &GameSounds::_lose);
    }

    // Plays `sound` unless it is still playing; does nothing without a GameSounds.
    static void Play(GameSound sound);

    void Awake();
    // The music starts once; a reloaded scene finds it playing.
    void Start();

private:
    const engine::AudioClipRef& ClipOf(GameSound sound) const;

    engine::AudioClipRef _music;
    engine::AudioClipRef _gateGrow;
    engine::AudioClipRef _gateShrink;
    engine::AudioClipRef _bite;
    engine::AudioClipRef _crumble;
    engine::AudioClipRef _win;
    engine::AudioClipRef _lose;
    std::array<engine::Ref<tarnel::AudioStream>, 6> _playing;  // by GameSound
};

}  // namespace midges
