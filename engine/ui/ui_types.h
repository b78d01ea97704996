#pragma once
// Registers the UI component types by name, so that data files can name them.

namespace engine {

void RegisterUiTypes();

}  // namespace engine
