#pragma once
// The player stand-in of `midges --headless --autoplay`: plays an attempt as a person would,
// only through a finger on the screen. It taps to start, keeps the finger down and drags it
// sideways to steer, lifts it when the attempt ends and taps the result screen's button.
//
// It looks at the scene to decide (app/track_sight.h) but never changes it. The good player
// heads for the gate of each row that leaves the most midges, and through each row of blocks
// by a gap wide enough for the leader, else into the cheapest block it can afford; it keeps
// to the side of an obstacle on which its next target lies. The careless player keeps to one
// side (drawn per attempt) and takes whatever lies there. Three fixed strategies measure the
// levels against play that ignores them: the idle player taps once and never steers, and the
// left and right players hold the swarm against that side's bound all the way.
//
// The drag reaches the swarm through the input controller one frame late, and how far a
// pixel of drag moves the swarm is a tuning value of the scene, so the stand-in learns it as
// it plays, from how its drag moved the swarm's heading.

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>

#include "app/finger.h"
#include "app/track_sight.h"
#include "engine/core/maths.h"

namespace engine {
class Runtime;
}
namespace midges {
class GameController;
}

namespace midges_app {

enum class PlayStyle { Good, Careless, Idle, KeepLeft, KeepRight };

std::string_view ToString(PlayStyle style);

class StandIn {
public:
    StandIn(PlayStyle style, uint64_t seed, engine::Runtime& runtime);

    // A fresh attempt waits for its tap.
    void BeginAttempt(int attempt);
    // Looks at the scene after a frame and moves the finger for the next one.
    void Act(engine::Runtime& runtime, const midges::GameController& game);
    void LiftFinger();

private:
    // Where to cross one row, and what the swarm should count after it.
    struct Choice {
        std::string kind;  // "gate", "block", "gap"
        std::string target;
        float x = 0.0f;
        int expected = 0;
    };

    void WaitToStart(const midges::GameController& game, float now);
    void Play(const midges::GameController& game);
    void TapResultButton(float now);

    // The row the leader meets next, or nullptr past the last one.
    const TrackRow* NextRow(const SwarmSight& swarm);
    Choice Decide(const TrackRow& row, const SwarmSight& swarm) const;
    Choice BestGate(const TrackRow& row, int count) const;
    Choice BestWayThroughBlocks(const TrackRow& row, const SwarmSight& swarm) const;
    Choice SideGate(const TrackRow& row, const SwarmSight& swarm) const;
    Choice SideWayThroughBlocks(const TrackRow& row, const SwarmSight& swarm) const;
    // The aim, moved to the side of any obstacle before the row on which the aim lies.
    float AroundObstacles(float aim, float rowZ, const SwarmSight& swarm) const;
    // Where a player that keeps to one side heads now.
    float SideOf(const SwarmSight& swarm) const;
    void Steer(const SwarmSight& swarm, float aim);
    void Learn(const SwarmSight& swarm);

    PlayStyle _style;
    std::mt19937_64 _random;
    Finger _finger;
    engine::Vector2 _screen{0.0f};

    int _attempt = 0;
    float _attemptSeen = 0.0f;
    float _lastTap = -1.0f;
    float _over = -1.0f;
    float _side = 0.0f;
    std::optional<TrackSight> _track;
    float _roomLeft = 0.0f;
    float _roomRight = 0.0f;
    std::size_t _nextRow = 0;
    std::optional<Choice> _choice;

    // Steering: pixels pushed in the last two frames (newest first), the swarm's heading a
    // frame ago, and the learnt world units per pixel of drag.
    std::array<float, 2> _pushed{0.0f, 0.0f};
    std::optional<float> _lastHeading;
    float _unitsPerPixel = 0.0f;
    float _learntUnits = 0.0f;
    float _learntPixels = 0.0f;
    int _regrip = 0;
    int _quietFrames = 0;
};

}  // namespace midges_app
