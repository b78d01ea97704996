#pragma once
// Registers every component type of every layer, so that data files can name them.

namespace midges_app {

void RegisterAllTypes();

}  // namespace midges_app
