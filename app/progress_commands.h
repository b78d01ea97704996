#pragma once
// `midges --progress` and `midges --reset-progress`: the player's level progress (the game's
// progress keys), read straight from the preference store of a data store. What the store would
// log is kept from the console: a problem gets one line on `err` instead.

#include <ostream>

#include "engine/platform/data_store.h"

namespace midges_app {

// Prints the level of each game mode as the player reads it ("midges: level 8 (7 levels won,
// template 2 next)", "bugs: level 1 (no progress stored)") and returns 0. Changes nothing, not even a missing folder: a
// damaged store, or one that cannot be read, is left where it is with one line saying so, and 1.
int PrintProgress(engine::DataStore& data, std::ostream& out, std::ostream& err);

// Deletes both entries (with their tamper-check entries, if any) without asking, commits, then
// prints what it removed ("removed the progress of midges: level 8 (...)") and returns 0; 1 when the store
// cannot be written or the commit fails. A damaged store is set aside, as the game does, and
// named with where it went: 1 as well. Where no store is, it makes none.
int ResetProgress(engine::DataStore& data, std::ostream& out, std::ostream& err);

}  // namespace midges_app
