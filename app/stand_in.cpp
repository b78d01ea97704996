#include "app/stand_in.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/display.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/trace.h"
#include "engine/time/clock.h"
#include "engine/ui/button.h"
#include "game/flow/game_controller.h"

namespace midges_app {
namespace {

// A person's pace: a moment to see the level before tapping, another before tapping the
// result, and a finger that moves at most this many pixels a frame.
constexpr float kLookBeforeStartSeconds = 0.5f;
constexpr float kRetapSeconds = 2.0f;
constexpr float kLookAtResultSeconds = 1.0f;
constexpr float kRetryResultSeconds = 1.0f;
constexpr float kMaxPixelsPerFrame = 30.0f;
// The finger starts low in the middle and is lifted and put back there when a drag would take
// it off this band of the screen.
constexpr float kStartHeight = 0.25f;
constexpr float kEdgeBand = 0.1f;
// Half of the remaining error is dragged away each frame: with the frame of delay in the input
// controller this settles without overshoot.
constexpr float kSteeringGain = 0.5f;
constexpr float kSmallestDrag = 0.25f;
// The first guess of drag per world unit: a full screen width crosses the track.
constexpr float kLearnFromPixels = 30.0f;
constexpr float kLearnNoDragBelow = 2.0f;
constexpr int kQuietAfterRegrip = 3;
// Room kept between the leader's edge and a block it passes, and beyond an obstacle's bound.
constexpr float kClearance = 0.02f;
constexpr float kKeepInsideGap = 0.03f;
constexpr float kMinimumGap = 0.02f;
constexpr float kObstacleSide = 0.25f;
constexpr float kCarelessSide = 0.45f;

int After(midges::MultyType operation, int amount, int count) {
    switch (operation) {
        case midges::MultyType::Plus:
            return count + amount;
        case midges::MultyType::Multiple:
            return count * amount;
        case midges::MultyType::Minus:
            return std::max(0, count - amount);
        case midges::MultyType::Divide:
            break;
    }
    return count;
}

int AfterBlock(int shown, int count) {
    return count > shown ? count - shown : 0;
}

struct Interval {
    float low;
    float high;
};

// The stretches across the track where the leader's centre passes the row's armed blocks
// without touching them.
std::vector<Interval> FreeStretches(const TrackRow& row, float left, float right, float radius) {
    std::vector<Interval> free{{left, right}};
    for (const BlockSight& block : row.blocks) {
        if (!block.Armed()) continue;
        const float low = block.x - block.halfWidth - radius;
        const float high = block.x + block.halfWidth + radius;
        std::vector<Interval> next;
        for (const Interval& part : free) {
            if (low > part.low) next.push_back({part.low, std::min(part.high, low)});
            if (high < part.high) next.push_back({std::max(part.low, high), part.high});
        }
        std::erase_if(next, [](const Interval& part) { return part.high - part.low < kMinimumGap; });
        free = std::move(next);
    }
    return free;
}

}  // namespace

std::string_view ToString(PlayStyle style) {
    switch (style) {
        case PlayStyle::Good:
            return "good";
        case PlayStyle::Careless:
            return "careless";
        case PlayStyle::Idle:
            return "idle";
        case PlayStyle::KeepLeft:
            return "left";
        case PlayStyle::KeepRight:
            return "right";
    }
    return "good";
}

StandIn::StandIn(PlayStyle style, uint64_t seed, engine::Runtime& runtime)
    : _style(style), _random(seed), _finger(runtime) {}

void StandIn::BeginAttempt(int attempt) {
    _attempt = attempt;
    _attemptSeen = -1.0f;
    _lastTap = -1.0f;
    _over = -1.0f;
    _track.reset();
    _nextRow = 0;
    _choice.reset();
    // Drawn for every style, so that a seed draws the same for each of them.
    _side = (_random() & 1u) != 0 ? kCarelessSide : -kCarelessSide;
    _pushed = {0.0f, 0.0f};
    _lastHeading.reset();
    _regrip = 0;
}

void StandIn::LiftFinger() {
    if (_finger.IsDown()) _finger.Release();
}

void StandIn::Act(engine::Runtime& runtime, const midges::GameController& game) {
    const float now = runtime.GetClock().UnscaledTime();
    _screen = {static_cast<float>(runtime.GetDisplay().width), static_cast<float>(runtime.GetDisplay().height)};
    if (_attemptSeen < 0.0f) _attemptSeen = now;
    switch (game.GameState()) {
        case midges::GameState::GamePlay:
            Play(game);
            break;
        case midges::GameState::GameOver:
            if (_over < 0.0f) {
                _over = now;
                LiftFinger();
            } else {
                TapResultButton(now);
            }
            break;
        default:
            WaitToStart(game, now);
            break;
    }
}

void StandIn::WaitToStart(const midges::GameController& game, float now) {
    if (game.GameState() != midges::GameState::TapToStart || now - _attemptSeen < kLookBeforeStartSeconds)
        return;
    if (_lastTap >= 0.0f && now - _lastTap < kRetapSeconds) return;
    // A tap that did not start the game: lift the finger and tap again.
    if (_finger.IsDown()) {
        _finger.Release();
        return;
    }
    const engine::Vector2 start{_screen.x * 0.5f, _screen.y * kStartHeight};
    _finger.Press(start);
    _lastTap = now;
    _quietFrames = kQuietAfterRegrip;
    engine::Trace::Emit("autoplay_tap",
                        {{"attempt", _attempt}, {"target", "start"}, {"x", start.x}, {"y", start.y}});
}

void StandIn::TapResultButton(float now) {
    if (now - _over < kLookAtResultSeconds) return;
    if (_finger.IsDown()) {
        _finger.Release();  // the second half of the tap
        return;
    }
    if (_lastTap >= _over && now - _lastTap < kRetryResultSeconds) return;
    const engine::Button* button = FindClickableButton("");
    const std::optional<engine::Vector2> point = button != nullptr ? TapPointOf(*button) : std::nullopt;
    if (!point) return;
    _finger.Press(*point);
    _lastTap = now;
    engine::Trace::Emit(
        "autoplay_tap",
        {{"attempt", _attempt}, {"target", button->GetObject().Name()}, {"x", point->x}, {"y", point->y}});
}

void StandIn::Play(const midges::GameController& game) {
    if (_style == PlayStyle::Idle) {
        LiftFinger();  // the second half of the start tap; the swarm runs straight on
        return;
    }
    const SwarmSight swarm = LookAtSwarm(game);
    if (!_track) {
        _track = LookAtTrack(game);
        _roomLeft = swarm.leftBound;
        _roomRight = swarm.rightBound;
        if (_unitsPerPixel <= 0.0f) _unitsPerPixel = (_roomRight - _roomLeft) / _screen.x;
    }
    if (!_finger.IsDown() && _regrip == 0) {
        _finger.Press({_screen.x * 0.5f, _screen.y * kStartHeight});
        _quietFrames = kQuietAfterRegrip;
    }
    const TrackRow* row = NextRow(swarm);
    if (row != nullptr && !_choice) {
        _choice = Decide(*row, swarm);
        engine::Trace::Emit("autoplay_decision", {{"attempt", _attempt},
                                                  {"player", ToString(_style)},
                                                  {"z", row->z},
                                                  {"kind", _choice->kind},
                                                  {"target", _choice->target},
                                                  {"x", _choice->x},
                                                  {"count", swarm.count},
                                                  {"expected", _choice->expected}});
    }
    float aim = _choice ? _choice->x : swarm.steeringX;
    if (_style == PlayStyle::KeepLeft || _style == PlayStyle::KeepRight) aim = SideOf(swarm);
    if (_style == PlayStyle::Good) {
        aim = AroundObstacles(aim, row != nullptr ? row->z : std::numeric_limits<float>::max(), swarm);
    }
    Steer(swarm, std::clamp(aim, swarm.leftBound, swarm.rightBound));
}

const TrackRow* StandIn::NextRow(const SwarmSight& swarm) {
    const std::vector<TrackRow>& rows = _track->rows;
    // Only forward: a leader lost to a gate hands over to a midge a little further back.
    while (_nextRow < rows.size() &&
           swarm.leader.z - swarm.leaderRadius > rows[_nextRow].z + rows[_nextRow].halfDepth) {
        ++_nextRow;
        _choice.reset();
    }
    return _nextRow < rows.size() ? &rows[_nextRow] : nullptr;
}

StandIn::Choice StandIn::Decide(const TrackRow& row, const SwarmSight& swarm) const {
    if (_style == PlayStyle::Good) {
        return row.gates.empty() ? BestWayThroughBlocks(row, swarm) : BestGate(row, swarm.count);
    }
    return row.gates.empty() ? SideWayThroughBlocks(row, swarm) : SideGate(row, swarm);
}

float StandIn::SideOf(const SwarmSight& swarm) const {
    switch (_style) {
        case PlayStyle::KeepLeft:
            return swarm.leftBound;
        case PlayStyle::KeepRight:
            return swarm.rightBound;
        default:
            return _side;
    }
}

StandIn::Choice StandIn::BestGate(const TrackRow& row, int count) const {
    const GateSight* best = nullptr;
    int bestCount = 0;
    for (const GateSight& gate : row.gates) {
        const int after = After(gate.Operation(), gate.Amount(), count);
        if (best == nullptr || after > bestCount) {
            best = &gate;
            bestCount = after;
        }
    }
    return {"gate", best->name, best->x, bestCount};
}

StandIn::Choice StandIn::SideGate(const TrackRow& row, const SwarmSight& swarm) const {
    const float side = SideOf(swarm);
    const auto distance = [side](const GateSight& gate) { return std::abs(gate.x - side); };
    const GateSight& gate =
        *std::min_element(row.gates.begin(), row.gates.end(),
                          [&](const GateSight& a, const GateSight& b) { return distance(a) < distance(b); });
    return {"gate", gate.name, side, After(gate.Operation(), gate.Amount(), swarm.count)};
}

StandIn::Choice StandIn::BestWayThroughBlocks(const TrackRow& row, const SwarmSight& swarm) const {
    const std::vector<Interval> free =
        FreeStretches(row, _roomLeft, _roomRight, swarm.leaderRadius + kClearance);
    if (!free.empty()) {
        // The gap closest to where the swarm is heading, and well inside it.
        float bestAim = 0.0f;
        float bestMove = std::numeric_limits<float>::max();
        for (const Interval& gap : free) {
            const float keep = std::min((gap.high - gap.low) * 0.5f, kKeepInsideGap);
            const float aim = std::clamp(swarm.steeringX, gap.low + keep, gap.high - keep);
            if (std::abs(aim - swarm.steeringX) < bestMove) {
                bestMove = std::abs(aim - swarm.steeringX);
                bestAim = aim;
            }
        }
        return {"gap", "", bestAim, swarm.count};
    }
    std::vector<const BlockSight*> armed;
    for (const BlockSight& block : row.blocks) {
        if (block.Armed()) armed.push_back(&block);
    }
    std::stable_sort(armed.begin(), armed.end(),
                     [](const BlockSight* a, const BlockSight* b) { return a->Shown() < b->Shown(); });
    // The cheapest block; when even that one costs the whole swarm nothing else would do better.
    const BlockSight& block = *armed.front();
    return {"block", block.name, block.x, AfterBlock(block.Shown(), swarm.count)};
}

StandIn::Choice StandIn::SideWayThroughBlocks(const TrackRow& row, const SwarmSight& swarm) const {
    const float side = SideOf(swarm);
    for (const BlockSight& block : row.blocks) {
        if (block.Armed() && std::abs(block.x - side) < block.halfWidth + swarm.leaderRadius) {
            return {"block", block.name, side, AfterBlock(block.Shown(), swarm.count)};
        }
    }
    return {"gap", "", side, swarm.count};
}

float StandIn::AroundObstacles(float aim, float rowZ, const SwarmSight& swarm) const {
    for (const ObstacleSight& obstacle : _track->obstacles) {
        if (obstacle.zMax + swarm.leaderRadius < swarm.leader.z) continue;
        if (obstacle.zMin >= rowZ) break;
        // Inside it already the game holds the swarm on the side it entered by.
        if (obstacle.zMin - swarm.leaderRadius <= swarm.leader.z) return aim;
        return aim < obstacle.x ? std::min(aim, obstacle.x - kObstacleSide)
                                : std::max(aim, obstacle.x + kObstacleSide);
    }
    return aim;
}

void StandIn::Learn(const SwarmSight& swarm) {
    const std::optional<float> last = _lastHeading;
    _lastHeading = swarm.steeringX;
    if (_quietFrames > 0) {
        --_quietFrames;
        return;
    }
    // The drag pushed two frames ago is the one the swarm took up in the frame just run.
    const float pixels = _pushed[1];
    if (!last || !swarm.steering || std::abs(pixels) < kLearnNoDragBelow) return;
    const auto inside = [&](float x) { return x > swarm.leftBound && x < swarm.rightBound; };
    if (!inside(*last) || !inside(swarm.steeringX)) return;
    _learntUnits += swarm.steeringX - *last;
    _learntPixels += pixels;
    if (std::abs(_learntPixels) < kLearnFromPixels) return;
    const float learnt = _learntUnits / _learntPixels;
    if (learnt > 0.0f) _unitsPerPixel = learnt;
}

void StandIn::Steer(const SwarmSight& swarm, float aim) {
    Learn(swarm);
    float drag = 0.0f;
    if (_regrip == 2) {
        _finger.Release();
        _regrip = 1;
    } else if (_regrip == 1) {
        _finger.Press({_screen.x * 0.5f, _screen.y * kStartHeight});
        _regrip = 0;
        _quietFrames = kQuietAfterRegrip;
    } else if (swarm.steering) {
        const float error = aim - swarm.steeringX - _unitsPerPixel * _pushed[0];
        drag = std::clamp(kSteeringGain * error / _unitsPerPixel, -kMaxPixelsPerFrame, kMaxPixelsPerFrame);
        if (std::abs(drag) < kSmallestDrag) drag = 0.0f;
        const float x = _finger.Position().x + drag;
        if (x < _screen.x * kEdgeBand || x > _screen.x * (1.0f - kEdgeBand)) {
            // Hold still for a frame, so that no drag is lost with the lift, then put it back.
            drag = 0.0f;
            _regrip = 2;
        } else if (drag != 0.0f) {
            _finger.MoveTo({x, _finger.Position().y});
        }
    }
    _pushed = {drag, _pushed[0]};
}

}  // namespace midges_app
