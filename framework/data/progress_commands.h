#pragma once
// Command-line tools on the player's level progress, the game's "LevelIndex" and "LevelCounter"
// entries, read straight from the preference store of a runtime opened on the data directory.

#include <ostream>

#include "engine/runtime/runtime.h"

namespace tarnel {

// Prints both entries, one line each ("LevelIndex: 3", or "LevelIndex: not stored"). Returns 0.
int PrintProgress(engine::Runtime& runtime, std::ostream& out);

// Deletes both entries (with their tamper-check entries, if any) without asking, prints each
// entry it removed with its old value, and commits to disk before returning 0.
int ResetProgress(engine::Runtime& runtime, std::ostream& out);

}  // namespace tarnel
