#pragma once
// A script of platform events that stands in for a player in a headless run
// (`midges --headless --input FILE`): a finger on the screen, the app leaving and coming back,
// and keys. Plain text, one event per line:
//
//   # a comment: '#' starts one anywhere; blank lines are skipped
//   <frame> press <x> <y>     the pointer goes down at (x, y)
//   <frame> move <x> <y>      the held pointer moves to (x, y)
//   <frame> release <x> <y>   the pointer goes up at (x, y)
//   <frame> click <button>    press and release on the centre of the clickable button whose
//                             scene object is named <button> (no spaces), as it is on screen
//   <frame> focus_lost        the app loses focus (or is hidden, or sent to the background)
//   <frame> focus_gained      the app is back in front
//   <frame> key <name>        the key goes down and up again: escape, back (a phone's back
//                             button), space, return, left, right, up, down, a, d, r, s or w
//
// <frame> is the frame (1, 2, ...; the trace's `frame`) in which the event is seen: events
// are pushed just before that frame runs, in file order. Frames never decrease down the file.
// Positions are screen pixels, origin at the bottom left (decimals allowed), on the 540 x 960
// screen that headless and screenshot runs share (engine/platform/window.h). Fields are
// separated by spaces or tabs. A line holds at most engine::limits::kLongestScriptLine bytes.

#include <filesystem>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/maths.h"
#include "engine/platform/platform_event.h"

namespace midges_app {

struct ScriptEvent {
    enum class Kind { Press, Move, Release, Click, FocusLost, FocusGained, Key };
    int line = 0;
    int frame = 0;
    Kind kind = Kind::Move;
    engine::Vector2 position{0.0f};               // press, move, release
    std::string button;                           // click
    engine::KeyCode key = engine::KeyCode::None;  // key
};

std::string_view ToString(ScriptEvent::Kind kind);
// The key's name in a script.
std::string_view ScriptKeyName(engine::KeyCode key);

// Names the file, the line and the field at fault.
class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kMaxScriptFrame = 100000000;

// `source` names the script in error messages.
std::vector<ScriptEvent> ParseInputScript(std::istream& in, const std::string& source);
std::vector<ScriptEvent> LoadInputScript(const std::filesystem::path& file);

}  // namespace midges_app
