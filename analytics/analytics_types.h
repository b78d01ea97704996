#pragma once
// Registers the analytics component types, so that data files can name them.

namespace midges {

void RegisterAnalyticsTypes();

}  // namespace midges
