#pragma once
// Registers every component type of the framework (the data and JSON services' too), so that
// data files can name them. The application calls it once before it loads its first scene.

namespace tarnel {

void RegisterFrameworkTypes();

}  // namespace tarnel
