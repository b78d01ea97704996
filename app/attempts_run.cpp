/*
 * Drives a series of attempts as a state machine of three phases, stepped by BeforeFrame: waiting
 * for a game at its tap prompt, playing it, and staying on the result screen until that game is
 * gone. Begin starts the report of an attempt; End completes it, counts the attempt and prints it,
 * and leaves the phase to its caller. _game refers to the controller of the current or last
 * attempt and reads as null once that is gone, which is how a scene change is noticed.
 */
#include "app/attempts_run.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/scene_system.h"
#include "engine/runtime/trace.h"
#include "engine/time/clock.h"
#include "game/flow/game_controller.h"

namespace midges_app {
namespace {

// Real seconds (frames times the frame time, so also while the game is paused) that the run
// waits for the scene Game to offer an attempt, and for a result screen's button to reload it.
constexpr float kStartLimitSeconds = 60.0f;
constexpr float kResultLimitSeconds = 30.0f;

}  // namespace

std::string FormatAttempt(const AttemptReport& report) {
    return fmt::format("attempt {}: level {}, template {}, {}, swarm {}, {:.2f} s", report.attempt,
                       report.level, report.templateIndex,
                       report.saved ? report.result : report.result + " (not saved)", report.swarm,
                       report.seconds);
}

AttemptsRun::AttemptsRun(AttemptsOptions options, engine::Runtime& runtime)
    : _options(options), _standIn(options.style, options.seed, runtime) {}

// The waiting times in BeforeFrame are measured from here, so a phase change must go through this
// method to restart them.
void AttemptsRun::Enter(engine::Runtime& runtime, Phase phase) {
    _phase = phase;
    _phaseSince = runtime.GetClock().UnscaledTime();
}

void AttemptsRun::BeforeFrame(engine::Runtime& runtime, int /*frame*/) {
    const float waited = runtime.GetClock().UnscaledTime() - _phaseSince;
    midges::GameController* game = _game.Get();
    switch (_phase) {
        case Phase::WaitingForAttempt: {
            midges::GameController* fresh = midges::GameController::Instance();
            // After a reload is asked for, the controller of the ended attempt can still be the
            // instance, so a new one must differ from it and be at the tap prompt. Before the
            // first attempt `game` is null and any controller at the prompt will do.
            if (fresh != nullptr && fresh != game && fresh->GameState() == midges::GameState::TapToStart) {
                Begin(runtime, *fresh);
            } else if (waited > kStartLimitSeconds) {
                throw std::runtime_error(
                    fmt::format("autoplay: no attempt began within {:.0f} s of waiting for the scene Game",
                                kStartLimitSeconds));
            }
            break;
        }
        case Phase::Playing:
            // The order of the tests matters: a vanished game is caught before anything reads it,
            // and a game over seen on the frame in which the limit passes counts as won or lost,
            // not as a timeout.
            if (game == nullptr) {
                End(runtime, "unfinished");  // the scene went away under the attempt
                Enter(runtime, Phase::WaitingForAttempt);
            } else if (game->GameState() == midges::GameState::GameOver) {
                End(runtime, game->IsWin() ? "won" : "lost");
                Enter(runtime, Phase::Over);
            } else if (waited > _options.timeLimitSeconds) {
                End(runtime, "timeout");
                Reload(runtime);
            }
            break;
        case Phase::Over:
            if (game == nullptr) {
                Enter(runtime, Phase::WaitingForAttempt);
            } else if (waited > kResultLimitSeconds) {
                engine::Log::Warning(
                    "Autoplay: the result screen of attempt {} reloaded nothing within {:.0f} s; "
                    "reloading {}",
                    _current.attempt, kResultLimitSeconds, runtime.GetScenes().ActiveSceneName());
                // The attempt was reported when this phase began, so the forced reload adds no
                // second report.
                Reload(runtime);
            }
            break;
    }
    if (Finished() || _phase == Phase::WaitingForAttempt || _game.Get() == nullptr) return;
    _standIn.Act(runtime, *_game);
}

void AttemptsRun::AfterRun(engine::Runtime& runtime) {
    // In the phase Over the attempt already has its result, and while waiting none has begun, so
    // only one being played is closed here.
    if (_phase == Phase::Playing) End(runtime, "unfinished");
    _standIn.LiftFinger();
}

void AttemptsRun::Begin(engine::Runtime& runtime, midges::GameController& game) {
    _game = &game;
    _current = {};
    _current.attempt = _ended + 1;
    // A counter of 2 is reported as level 3, while the template index below is reported unchanged.
    _current.level = game.LevelCounter() + 1;
    _current.templateIndex = game.LevelIndex();
    _startTime = runtime.GetClock().Time();
    engine::Trace::Emit("attempt_started", {{"attempt", _current.attempt},
                                            {"level", _current.level},
                                            {"template", _current.templateIndex},
                                            {"player", ToString(_options.style)}});
    _standIn.BeginAttempt(_current.attempt);
    Enter(runtime, Phase::Playing);
}

void AttemptsRun::End(engine::Runtime& runtime, const std::string& result) {
    _current.result = result;
    _current.seconds = runtime.GetClock().Time() - _startTime;
    const midges::GameController* game = _game.Get();
    // When the scene went away under the attempt there is no swarm left to count, and the report
    // says 0.
    _current.swarm = game != nullptr ? LookAtSwarm(*game).count : 0;
    const bool won = result == "won";
    // Only a win has progress to save, so other results keep `saved` true and FormatAttempt adds
    // no mark to them. "won" is passed only while the game exists, so WinSaved is not called
    // through a null pointer.
    _current.saved = !won || game->WinSaved();
    ++_ended;
    nlohmann::json ended = {{"attempt", _current.attempt},       {"level", _current.level},
                            {"template", _current.templateIndex}, {"result", _current.result},
                            {"swarm", _current.swarm},            {"seconds", _current.seconds}};
    if (won) ended["saved"] = _current.saved;
    engine::Trace::Emit("attempt_ended", ended);
    if (_options.report != nullptr) *_options.report << FormatAttempt(_current) << std::endl;
}

void AttemptsRun::Reload(engine::Runtime& runtime) {
    // Lifted before the load, so that a press held in the old scene does not carry over into the
    // next one.
    _standIn.LiftFinger();
    runtime.GetScenes().Load(runtime.GetScenes().ActiveSceneName());
    Enter(runtime, Phase::WaitingForAttempt);
}

}  // namespace midges_app
