/*
 * Boots the game and plays it by stepping fixed 1/60 s frames by hand, so progress is counted in
 * frames, not wall time. PlayToResult relies on the constructor having left the game at
 * TapToStart.
 */
#include "support/booted_game.h"

#include <stdexcept>
#include <string>

#include "app/registration.h"
#include "engine/runtime/scene_system.h"
#include "framework/boot/initializer.h"

namespace bench_support {
namespace {

bool WaitingForTap() {
    const midges::GameController* game = midges::GameController::Instance();
    return game != nullptr && game->GameState() == midges::GameState::TapToStart;
}

}  // namespace

BootedGame::BootedGame(std::string_view dataFolder, tarnel::SceneName scene)
    : _data(dataFolder), _dataStore(_data.Path()) {
    midges_app::RegisterAllTypes();
    engine::RuntimeOptions options;
    options.seed = 1;
    options.consoleLog = false;
    // The runtime gets pointers to members declared before it, so it is destroyed before they are.
    options.dataStore = &_dataStore;
    options.platform.files = &_files;
    _runtime = std::make_unique<engine::Runtime>(options);
    tarnel::Initializer::SetFirstScene(scene);
    _runtime->GetScenes().LoadNow("InitScene");
    // The state is checked before each frame; 600 frames are 10 game seconds.
    for (int i = 0; i < 600 && !WaitingForTap(); ++i) _runtime->Frame(kFrameTime);
    if (!WaitingForTap()) {
        throw std::runtime_error("the scene " + std::string(tarnel::ToString(scene)) + " did not reach TapToStart");
    }
    _runtime->Frame(kFrameTime);
}

int BootedGame::PlayToResult(int frameLimit) {
    engine::PlatformEvent press;
    press.kind = engine::PlatformEvent::Kind::PointerDown;
    press.position = {540.0f, 480.0f};
    // No release follows, so the pointer stays down.
    _runtime->PushEvent(press);
    int frames = 0;
    while (frames < frameLimit && Game().GameState() != midges::GameState::GameOver) {
        _runtime->Frame(kFrameTime);
        ++frames;
    }
    // A return equal to frameLimit can also mean GameOver came on the last frame.
    return frames;
}

}  // namespace bench_support
