#pragma once
// Registers the render component types by name, so that data files can name them.

namespace engine {

void RegisterRenderTypes();

}  // namespace engine
