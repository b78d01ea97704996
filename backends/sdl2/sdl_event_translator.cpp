/*
 * Turns SDL events into engine events, with positions in drawable pixels counted from the bottom
 * left. Finger and Mouse share one pointer: _holder records which of them pressed first, and the
 * other is ignored until that one releases. Front merges window and app events into single focus
 * changes and ends a held press when focus goes. SetSizes supplies the scale and must follow
 * changes of window size for positions to stay right.
 */
#include "backends/sdl2/sdl_event_translator.h"

#include <algorithm>

namespace backend {
namespace {

using Kind = engine::PlatformEvent::Kind;

engine::KeyCode ToKeyCode(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE: return engine::KeyCode::Escape;
        case SDLK_AC_BACK: return engine::KeyCode::Back;
        case SDLK_SPACE: return engine::KeyCode::Space;
        case SDLK_RETURN: return engine::KeyCode::Return;
        case SDLK_LEFT: return engine::KeyCode::LeftArrow;
        case SDLK_RIGHT: return engine::KeyCode::RightArrow;
        case SDLK_UP: return engine::KeyCode::UpArrow;
        case SDLK_DOWN: return engine::KeyCode::DownArrow;
        case SDLK_a: return engine::KeyCode::A;
        case SDLK_d: return engine::KeyCode::D;
        case SDLK_r: return engine::KeyCode::R;
        case SDLK_s: return engine::KeyCode::S;
        case SDLK_w: return engine::KeyCode::W;
        default: return engine::KeyCode::None;
    }
}

}  // namespace

void SdlEventTranslator::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    // At least 1, because Mouse divides by the window size and a zero would give no usable
    // position.
    _windowWidth = static_cast<float>(std::max(windowWidth, 1));
    _windowHeight = static_cast<float>(std::max(windowHeight, 1));
    _drawableWidth = static_cast<float>(std::max(drawableWidth, 1));
    _drawableHeight = static_cast<float>(std::max(drawableHeight, 1));
}

void SdlEventTranslator::Translate(const SDL_Event& event, std::vector<engine::PlatformEvent>& out) {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: Finger(event.tfinger, event.type, out); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: Mouse(event, out); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: Key(event.key, out); break;
        case SDL_WINDOWEVENT: Window(event.window, out); break;
        // The will and did events both arrive for one change; Front drops the second.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: Front(false, out); break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: Front(true, out); break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING: out.push_back({.kind = Kind::Quit}); break;
        default: break;
    }
}

// Remembers the position so that Front can release the pointer where it was last seen.
void SdlEventTranslator::Pointer(Kind kind, engine::Vector2 position, std::vector<engine::PlatformEvent>& out) {
    _lastPosition = position;
    out.push_back({.kind = kind, .position = position});
}

void SdlEventTranslator::Finger(const SDL_TouchFingerEvent& finger, Uint32 type,
                                std::vector<engine::PlatformEvent>& out) {
    // SDL can make touch events out of mouse input; Mouse handles the original, so taking these
    // too would count a press twice.
    if (finger.touchId == SDL_MOUSE_TOUCHID) return;
    // Finger positions run 0..1 across the window from its top left.
    const engine::Vector2 position(finger.x * _drawableWidth, (1.0f - finger.y) * _drawableHeight);
    if (type == SDL_FINGERDOWN) {
        // Further fingers are ignored while one holds the pointer.
        if (_holder != Holder::None) return;
        _holder = Holder::Finger;
        _touch = finger.touchId;
        _finger = finger.fingerId;
        Pointer(Kind::PointerDown, position, out);
        return;
    }
    // Only the finger that pressed may move or release, matched by device and finger id together.
    if (_holder != Holder::Finger || finger.touchId != _touch || finger.fingerId != _finger) return;
    if (type == SDL_FINGERUP) _holder = Holder::None;
    Pointer(type == SDL_FINGERUP ? Kind::PointerUp : Kind::PointerMove, position, out);
}

void SdlEventTranslator::Mouse(const SDL_Event& event, std::vector<engine::PlatformEvent>& out) {
    const bool motion = event.type == SDL_MOUSEMOTION;
    // The reverse case: a mouse event SDL made from a touch, which Finger has handled.
    if ((motion ? event.motion.which : event.button.which) == SDL_TOUCH_MOUSEID) return;
    const float x = static_cast<float>(motion ? event.motion.x : event.button.x);
    const float y = static_cast<float>(motion ? event.motion.y : event.button.y);
    // Scales window units to drawable pixels and flips y. With a 400 x 300 window and an 800 x 600
    // drawable, the mouse at (100, 75) becomes (200, 450).
    const engine::Vector2 position(x * _drawableWidth / _windowWidth, (_windowHeight - y) * _drawableHeight / _windowHeight);
    if (motion) {
        // Movement without a held button is not reported.
        if (_holder == Holder::Mouse) Pointer(Kind::PointerMove, position, out);
        return;
    }
    if (event.button.button != SDL_BUTTON_LEFT) return;
    if (event.type == SDL_MOUSEBUTTONDOWN && _holder == Holder::None) {
        _holder = Holder::Mouse;
        Pointer(Kind::PointerDown, position, out);
    } else if (event.type == SDL_MOUSEBUTTONUP && _holder == Holder::Mouse) {
        _holder = Holder::None;
        Pointer(Kind::PointerUp, position, out);
    }
}

void SdlEventTranslator::Key(const SDL_KeyboardEvent& key, std::vector<engine::PlatformEvent>& out) {
    const engine::KeyCode code = ToKeyCode(key.keysym.sym);
    // Drops keys without a mapping and the repeats SDL sends while a key is held, so a long press
    // gives one KeyDown.
    if (code == engine::KeyCode::None || key.repeat != 0) return;
    out.push_back({.kind = key.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, .key = code});
}

void SdlEventTranslator::Window(const SDL_WindowEvent& window, std::vector<engine::PlatformEvent>& out) {
    switch (window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: Front(false, out); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: Front(true, out); break;
        default: break;
    }
}

void SdlEventTranslator::Front(bool inFront, std::vector<engine::PlatformEvent>& out) {
    // Minimizing can bring both a minimized and a focus lost event; only the first changes the
    // state and is passed on.
    if (inFront == _inFront) return;
    _inFront = inFront;
    // A finger or button held while the app leaves would never report its release.
    if (!inFront && _holder != Holder::None) {
        _holder = Holder::None;
        // The release goes out before FocusLost, so a listener sees the press end while still in
        // front. With the holder cleared, later movement of that finger is ignored until a new
        // press.
        Pointer(Kind::PointerUp, _lastPosition, out);
    }
    out.push_back({.kind = inFront ? Kind::FocusGained : Kind::FocusLost});
}

}  // namespace backend
