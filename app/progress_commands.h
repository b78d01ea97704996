#pragma once
// `midges --progress` and `midges --reset-progress`: the player's level progress (the game's
// progress keys), read straight from the preference store of a data store. What the store would
// log is kept from the console: a problem gets one line on `err` instead.

#include <ostream>

#include "engine/platform/data_store.h"

namespace midges_app {

// Prints both entries, one line each ("LevelIndex: 3", or "LevelIndex: not stored"), and returns
// 0; 1 when the store cannot be read.
int PrintProgress(engine::DataStore& data, std::ostream& out, std::ostream& err);

// Deletes both entries (with their tamper-check entries, if any) without asking, commits, then
// prints each entry it removed with its old value and returns 0; 1 when the store cannot be
// written or the commit fails.
int ResetProgress(engine::DataStore& data, std::ostream& out, std::ostream& err);

}  // namespace midges_app
