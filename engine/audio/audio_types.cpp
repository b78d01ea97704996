/*
 * Asks ComponentTypes for AudioSource, the one component type registered here.
 */
#include "engine/audio/audio_types.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/component_store.h"

namespace engine {

void RegisterAudioTypes() {
    ComponentTypes::Of<AudioSource>();
}

}  // namespace engine
