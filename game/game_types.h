#pragma once
// Registers the game's component types, so that data files can name them.

namespace midges {

void RegisterGameTypes();

}  // namespace midges
