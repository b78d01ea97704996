#pragma once
// `midges --headless --autoplay --attempts N`: the player stand-in plays N attempts one after
// another, each a fresh load of the scene Game reached through the result screen's button,
// and one line is printed per attempt:
//
//   attempt 3: level 3, template 2, won, swarm 41, 27.35 s
//
// (the attempt, the level number shown to the player, the index of the level template, the
// result: won, lost, timeout or unfinished, the swarm count at the end, and the seconds of
// game time from the tap prompt to the result). A win whose progress could not be saved reads
// "won (not saved)". An attempt with no result within the time
// limit is a timeout: the run reloads the scene itself and goes on. One that the run's frame
// limit cut short is unfinished.

#include <cstdint>
#include <ostream>
#include <string>

#include "app/frame_driver.h"
#include "app/stand_in.h"
#include "engine/core/handle.h"

namespace midges {
class GameController;
}

namespace midges_app {

struct AttemptsOptions {
    int attempts = 1;
    PlayStyle style = PlayStyle::Good;
    uint64_t seed = 0;
    // Game time an attempt may take before it counts as a timeout.
    float timeLimitSeconds = 180.0f;
    std::ostream* report = nullptr;
};

struct AttemptReport {
    int attempt = 0;
    int level = 0;
    int templateIndex = 0;
    std::string result;
    bool saved = true;  // of a win
    int swarm = 0;
    float seconds = 0.0f;
};

std::string FormatAttempt(const AttemptReport& report);

class AttemptsRun final : public FrameDriver {
public:
    AttemptsRun(AttemptsOptions options, engine::Runtime& runtime);

    void BeforeFrame(engine::Runtime& runtime, int frame) override;
    void AfterRun(engine::Runtime& runtime) override;
    bool Finished() const override { return _ended >= _options.attempts; }

private:
    enum class Phase { WaitingForAttempt, Playing, Over };

    void Begin(engine::Runtime& runtime, midges::GameController& game);
    void End(engine::Runtime& runtime, const std::string& result);
    void Reload(engine::Runtime& runtime);
    void Enter(engine::Runtime& runtime, Phase phase);

    AttemptsOptions _options;
    StandIn _standIn;
    Phase _phase = Phase::WaitingForAttempt;
    float _phaseSince = 0.0f;
    engine::Ref<midges::GameController> _game;
    AttemptReport _current;
    float _startTime = 0.0f;
    int _ended = 0;
};

}  // namespace midges_app
