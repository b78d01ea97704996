/*
 * Calls ComponentTypes::Of for each concrete render component; a new one needs its own line here.
 * The Renderer base cannot be created alone and has none.
 */
#include "engine/render/render_types.h"

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_effect.h"
#include "engine/render/renderers.h"
#include "engine/scene/component_store.h"

namespace engine {

void RegisterRenderTypes() {
    ComponentTypes::Of<Camera>();
    ComponentTypes::Of<Light>();
    ComponentTypes::Of<MeshRenderer>();
    ComponentTypes::Of<SpriteRenderer>();
    ComponentTypes::Of<ParticleEffect>();
}

}  // namespace engine
