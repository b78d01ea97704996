#pragma once
// SDL's events as the engine's PlatformEvents. One primary pointer: the first finger down
// (its moves and its release; other fingers are ignored), or the left mouse button while no
// finger holds it. Mouse events that SDL makes up from touches, and touches it makes up from
// the mouse, are dropped so that nothing counts twice. Positions are drawable pixels from the
// bottom left. Focus loss, minimising and going to the background report FocusLost once,
// coming back FocusGained once; a pointer held as the app leaves is released there.

#include <SDL.h>

#include <vector>

#include "engine/platform/platform_event.h"

namespace backend {

class SdlEventTranslator {
public:
    // The window in SDL's points (mouse positions) and its drawable in pixels.
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    void Translate(const SDL_Event& event, std::vector<engine::PlatformEvent>& out);

private:
    enum class Holder { None, Finger, Mouse };

    void Finger(const SDL_TouchFingerEvent& finger, Uint32 type, std::vector<engine::PlatformEvent>& out);
    void Mouse(const SDL_Event& event, std::vector<engine::PlatformEvent>& out);
    void Window(const SDL_WindowEvent& window, std::vector<engine::PlatformEvent>& out);
    void Key(const SDL_KeyboardEvent& key, std::vector<engine::PlatformEvent>& out);
    void Front(bool inFront, std::vector<engine::PlatformEvent>& out);
    void Pointer(engine::PlatformEvent::Kind kind, engine::Vector2 position, std::vector<engine::PlatformEvent>& out);

    Holder _holder = Holder::None;
    SDL_TouchID _touch = 0;
    SDL_FingerID _finger = 0;
    engine::Vector2 _lastPosition{0.0f};
    bool _inFront = true;
    float _windowWidth = 1, _windowHeight = 1;
    float _drawableWidth = 1, _drawableHeight = 1;
};

}  // namespace backend
