#pragma once
// What the components below the game controller see of it: the state of the attempt, the call
// that ends it, and the main camera. The game controller lends it in its world on creation;
// the swarms, the blocks and the camera find it through their own object's world.

#include "engine/scene/scene_object.h"
#include "game/state/game_state.h"
#include "engine/scene/world.h"

namespace midges {

class IGameController {
public:
    virtual ::midges::GameState GameState() const = 0;
    virtual void SetGameState(::midges::GameState gameState) = 0;
    virtual void GameOver(bool isWin) = 0;
    // Whether the attempt that ended was won; false while it runs.
    virtual bool IsWin() const = 0;
    virtual engine::Transform* MainCameraTr() const = 0;

    // The game controller of `world`'s game scene, or nullptr.
    static IGameController* Of(engine::World& world) { return world.GetServices().Find<IGameController>(); }

protected:
    ~IGameController() = default;
};

// The state of the attempt in `world`; Start when it has no game controller.
inline GameState StateOf(engine::World& world) {
    const IGameController* game = IGameController::Of(world);
    return game != nullptr ? game->GameState() : GameState::Start;
}

}  // namespace midges
