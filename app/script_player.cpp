/*
 * Feeds a list of timed input events into the runtime as frames go by. BeforeFrame moves a cursor
 * through the list and hands each due event to Play, which pushes focus and key events itself and
 * sends pointer events and clicks through Touch. AfterRun reads the same cursor to report what was
 * left over.
 */
#include "app/script_player.h"

#include "app/finger.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/trace.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"

namespace midges_app {

ScriptPlayer::ScriptPlayer(std::vector<ScriptEvent> events, std::string source)
    : _events(std::move(events)), _source(std::move(source)) {}

// The events must be in frame order, since the loop stops at the first one not yet due. With
// events at frames 3, 3 and 5, the call for frame 3 plays two and leaves the cursor on the third.
void ScriptPlayer::BeforeFrame(engine::Runtime& runtime, int frame) {
    while (_next < _events.size() && _events[_next].frame <= frame) Play(runtime, _events[_next++]);
}

void ScriptPlayer::Play(engine::Runtime& runtime, const ScriptEvent& event) {
    using Kind = engine::PlatformEvent::Kind;
    nlohmann::json fields = {{"line", event.line}, {"kind", ToString(event.kind)}};
    switch (event.kind) {
        case ScriptEvent::Kind::FocusLost:
            runtime.PushEvent({.kind = Kind::FocusLost});
            break;
        case ScriptEvent::Kind::FocusGained:
            runtime.PushEvent({.kind = Kind::FocusGained});
            break;
        case ScriptEvent::Kind::Key:
            // Both halves go out before the same frame, so a script cannot hold a key down.
            runtime.PushEvent({.kind = Kind::KeyDown, .key = event.key});
            runtime.PushEvent({.kind = Kind::KeyUp, .key = event.key});
            fields["key"] = ScriptKeyName(event.key);
            break;
        default: {
            const std::optional<engine::Vector2> at = Touch(runtime, event);
            // A click that found no button has already logged its warning and gets no trace entry.
            if (!at) return;
            fields["x"] = at->x;
            fields["y"] = at->y;
            if (event.kind == ScriptEvent::Kind::Click) fields["button"] = event.button;
            break;
        }
    }
    engine::Trace::Emit("script_input", fields);
}

std::optional<engine::Vector2> ScriptPlayer::Touch(engine::Runtime& runtime, const ScriptEvent& event) const {
    Finger finger(runtime);
    switch (event.kind) {
        case ScriptEvent::Kind::Press:
            finger.Press(event.position);
            return event.position;
        case ScriptEvent::Kind::Move:
            finger.MoveTo(event.position);
            return event.position;
        case ScriptEvent::Kind::Release:
            finger.ReleaseAt(event.position);
            return event.position;
        default:
            break;
    }
    // The button is looked up as the event plays, so it must be clickable by then.
    const engine::Button* button = FindClickableButton(event.button);
    const std::optional<engine::Vector2> point =
        button != nullptr ? TapPointOf(*button) : std::optional<engine::Vector2>();
    if (!point) {
        engine::Log::Warning("InputScript: [{} line {}] no button named '{}' can be clicked in frame {}", _source,
                             event.line, event.button, event.frame);
        return std::nullopt;
    }
    finger.Press(*point);
    finger.ReleaseAt(*point);
    return point;
}

void ScriptPlayer::AfterRun(engine::Runtime& runtime) {
    // The cursor equals the number of events taken: with 5 events and _next at 3, two are
    // reported, from the fourth one's line on.
    if (_next >= _events.size()) return;
    engine::Log::Warning(
        "InputScript: [{}] {} events from line {} on come after the last frame ({}) and were not played",
        _source, _events.size() - _next, _events[_next].line, runtime.GetClock().FrameCount());
}

}  // namespace midges_app
