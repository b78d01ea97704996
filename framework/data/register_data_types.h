#pragma once
// Registers the component types of the data and JSON services, so that data files can name them.

namespace tarnel {

void RegisterDataTypes();

}  // namespace tarnel
