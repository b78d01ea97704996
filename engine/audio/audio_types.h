#pragma once
// Registers the audio component types, so that data files can name them.

namespace engine {

void RegisterAudioTypes();

}  // namespace engine
