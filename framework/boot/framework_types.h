#pragma once
// Registers every component type of the framework, so that data files can name them. The
// application calls it once before it loads its first scene.

namespace tarnel {

void RegisterFrameworkTypes();

}  // namespace tarnel
