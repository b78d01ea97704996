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

void ScriptPlayer::BeforeFrame(engine::Runtime& runtime, int frame) {
    while (_next < _events.size() && _events[_next].frame <= frame) Play(runtime, _events[_next++]);
}

void ScriptPlayer::Play(engine::Runtime& runtime, const ScriptEvent& event) {
    Finger finger(runtime);
    nlohmann::json fields = {{"line", event.line}, {"kind", ToString(event.kind)}};
    engine::Vector2 at = event.position;
    switch (event.kind) {
        case ScriptEvent::Kind::Press:
            finger.Press(at);
            break;
        case ScriptEvent::Kind::Move:
            finger.MoveTo(at);
            break;
        case ScriptEvent::Kind::Release:
            finger.ReleaseAt(at);
            break;
        case ScriptEvent::Kind::Click: {
            fields["button"] = event.button;
            const engine::Button* button = FindClickableButton(event.button);
            const std::optional<engine::Vector2> point =
                button != nullptr ? TapPointOf(*button) : std::optional<engine::Vector2>();
            if (!point) {
                engine::Log::Warning(
                    "InputScript: [{} line {}] no button named '{}' can be clicked in frame {}", _source,
                    event.line, event.button, event.frame);
                return;
            }
            at = *point;
            finger.Press(at);
            finger.ReleaseAt(at);
            break;
        }
    }
    fields["x"] = at.x;
    fields["y"] = at.y;
    engine::Trace::Emit("script_input", fields);
}

void ScriptPlayer::AfterRun(engine::Runtime& runtime) {
    if (_next >= _events.size()) return;
    engine::Log::Warning(
        "InputScript: [{}] {} events from line {} on come after the last frame ({}) and were not played",
        _source, _events.size() - _next, _events[_next].line, runtime.GetClock().FrameCount());
}

}  // namespace midges_app
