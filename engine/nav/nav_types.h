#pragma once
// Registers the navigation component types by name, so that data files can name them.

namespace engine {

void RegisterNavTypes();

}  // namespace engine
