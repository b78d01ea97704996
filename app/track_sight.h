#pragma once
// What the player stand-in sees of the game scene, read as a person reads the screen: the
// swarm (its count, its leader, where the drag is taking it and the room it has sideways)
// and the track of the level: gates with the operation and amount on their labels, rows of
// blocks with their counters, and obstacles. Nothing here changes the scene.

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "game/flock/multy_type.h"

namespace midges {
class GameController;
class Multy;
class Wood;
}  // namespace midges

namespace midges_app {

struct SwarmSight {
    int count = 0;
    engine::Vector3 leader{0.0f};  // the leader midge, or the follow point when there is none
    float leaderRadius = 0.04f;
    float steeringX = 0.0f;  // where the follow point is heading sideways
    float leftBound = 0.0f;
    float rightBound = 0.0f;
    bool steering = false;  // the swarm follows the finger (it is down during play)
};

SwarmSight LookAtSwarm(const midges::GameController& game);

// A gate or a block as placed on the track; x and z are its trigger's centre.
struct Obstruction {
    std::string name;
    float x = 0.0f;
    float z = 0.0f;
    float halfWidth = 0.0f;
    float halfDepth = 0.0f;
};

struct GateSight : Obstruction {
    engine::Ref<midges::Multy> gate;
    midges::MultyType Operation() const;
    int Amount() const;
};

struct BlockSight : Obstruction {
    engine::Ref<midges::Wood> block;
    // The counter on its label: the midges it costs.
    int Shown() const;
    // Still in the way: its label and collider are up.
    bool Armed() const;
};

struct ObstacleSight {
    float x = 0.0f;
    float zMin = 0.0f;
    float zMax = 0.0f;
};

// Gates side by side, or blocks side by side, across the track at one z.
struct TrackRow {
    float z = 0.0f;
    float halfDepth = 0.0f;
    std::vector<GateSight> gates;
    std::vector<BlockSight> blocks;
};

struct TrackSight {
    std::vector<TrackRow> rows;  // in the order the swarm meets them
    std::vector<ObstacleSight> obstacles;
};

// The gates, blocks and obstacles of the level built for this attempt.
TrackSight LookAtTrack(const midges::GameController& game);

}  // namespace midges_app
