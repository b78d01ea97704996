/*
 * Turns browser callbacks into queued PlatformEvents and keeps the canvas's WebGL context and
 * pixel size. Each html5 callback gets the WebCanvas as its user pointer and calls a method on it,
 * which updates the pointer, focus or context state and may add to _events. PollEvents later hands
 * the queue to the caller. Fit sets the CSS and pixel sizes that Pointer converts with, so it runs
 * in the constructor before the listeners are added.
 */
#include "backends/web/web_canvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace backend {
namespace {

using engine::KeyCode;
using engine::PlatformEvent;

WebCanvas& Of(void* user) { return *static_cast<WebCanvas*>(user); }

EM_BOOL OnTouch(int eventType, const EmscriptenTouchEvent* event, void* user) {
    // The local arrays hold 32 touches, so more than that are cut off.
    const int count = std::min(event->numTouches, 32);
    int ids[32];
    double xs[32];
    double ys[32];
    bool changed[32];
    for (int i = 0; i < count; ++i) {
        ids[i] = static_cast<int>(event->touches[i].identifier);
        // Target coordinates are CSS pixels relative to the canvas, which is what Pointer expects.
        xs[i] = static_cast<double>(event->touches[i].targetX);
        ys[i] = static_cast<double>(event->touches[i].targetY);
        changed[i] = event->touches[i].isChanged != 0;
    }
    Of(user).Touches(eventType, count, ids, xs, ys, changed);
    return EM_TRUE;  // no scrolling, zooming or synthesised mouse events
}

EM_BOOL OnMouse(int eventType, const EmscriptenMouseEvent* event, void* user) {
    Of(user).Mouse(eventType, event->button, static_cast<double>(event->targetX),
                   static_cast<double>(event->targetY));
    return EM_TRUE;
}

EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* event, void* user) {
    Of(user).Key(eventType == EMSCRIPTEN_EVENT_KEYDOWN, event->key);
    return EM_FALSE;  // the page's own keys (reload, developer tools) still work
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    if (event->hidden) {
        Of(user).Leave();
    } else {
        Of(user).Return();
    }
    return EM_FALSE;
}

EM_BOOL OnFocus(int eventType, const EmscriptenFocusEvent*, void* user) {
    if (eventType == EMSCRIPTEN_EVENT_BLUR) {
        Of(user).Leave();
    } else {
        Of(user).Return();
    }
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* user) {
    Of(user).Fit();
    return EM_FALSE;
}

EM_BOOL OnContextLost(int, const void*, void* user) {
    Of(user).Lost();
    return EM_TRUE;  // asks the browser to restore it
}

EM_BOOL OnContextRestored(int, const void*, void* user) {
    Of(user).Restored();
    return EM_FALSE;
}

// Matches the browser's name for the key's value, not its place on the keyboard. Shift changes
// that value, so W arrives as "w" or "W" and both are listed. Anything else becomes None, which
// Key drops.
KeyCode KeyOf(std::string_view key) {
    if (key == "Escape") return KeyCode::Escape;
    if (key == "GoBack" || key == "BrowserBack") return KeyCode::Back;
    if (key == " ") return KeyCode::Space;
    if (key == "Enter") return KeyCode::Return;
    if (key == "ArrowLeft") return KeyCode::LeftArrow;
    if (key == "ArrowRight") return KeyCode::RightArrow;
    if (key == "ArrowUp") return KeyCode::UpArrow;
    if (key == "ArrowDown") return KeyCode::DownArrow;
    if (key == "a" || key == "A") return KeyCode::A;
    if (key == "d" || key == "D") return KeyCode::D;
    if (key == "r" || key == "R") return KeyCode::R;
    if (key == "s" || key == "S") return KeyCode::S;
    if (key == "w" || key == "W") return KeyCode::W;
    return KeyCode::None;
}

}  // namespace

// pagehide has no html5.h callback; it reaches the canvas through this one.
extern "C" EMSCRIPTEN_KEEPALIVE void midges_web_page_hidden(void* canvas) { Of(canvas).Leave(); }

EM_JS(void, midges_listen_for_pagehide, (void* canvas), {
    addEventListener('pagehide', () => _midges_web_page_hidden(canvas));
});

WebCanvas::WebCanvas(std::string selector, std::function<void()> onLeave)
    : _selector(std::move(selector)), _onLeave(std::move(onLeave)) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_TRUE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    const char* target = _selector.c_str();
    _context = static_cast<int>(emscripten_webgl_create_context(target, &attributes));
    // A valid context handle is positive; zero or a negative number is an error.
    if (_context <= 0 || emscripten_webgl_make_context_current(_context) != EMSCRIPTEN_RESULT_SUCCESS) {
        throw std::runtime_error("web: the browser gives the canvas '" + _selector + "' no WebGL 2 context");
    }
    // _width and _height start at 0 and Fit computes at least 1, so this first call queues a
    // Resize for the opening size.
    Fit();
    emscripten_set_touchstart_callback(target, this, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(target, this, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(target, this, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(target, this, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(target, this, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(target, this, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(target, this, EM_FALSE, OnMouse);
    // Keys are listened for on the window, because a canvas does not take keyboard focus by
    // default.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnKey);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnFocus);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, OnResize);
    emscripten_set_webglcontextlost_callback(target, this, EM_FALSE, OnContextLost);
    emscripten_set_webglcontextrestored_callback(target, this, EM_FALSE, OnContextRestored);
    midges_listen_for_pagehide(this);
}

WebCanvas::~WebCanvas() {
    emscripten_html5_remove_all_event_listeners();
    emscripten_webgl_destroy_context(_context);
}

// Appends to `out` without clearing it, then empties the queue so that each event is delivered
// once.
void WebCanvas::PollEvents(std::vector<PlatformEvent>& out) {
    out.insert(out.end(), _events.begin(), _events.end());
    _events.clear();
}

bool WebCanvas::TakeRestored() { return std::exchange(_restored, false); }

// _restored stays set until TakeRestored reads it, so a loss and restore between two frames is
// still noticed. The context is made current again for the GL calls that rebuild the resources.
void WebCanvas::Restored() {
    _lost = false;
    _restored = true;
    emscripten_webgl_make_context_current(_context);
}

void WebCanvas::Fit() {
    const char* target = _selector.c_str();
    emscripten_get_element_css_size(target, &_cssWidth, &_cssHeight);
    // At least 1, because Pointer divides by both.
    _cssWidth = std::max(_cssWidth, 1.0);
    _cssHeight = std::max(_cssHeight, 1.0);
    const double ratio = emscripten_get_device_pixel_ratio();
    // A box of 360 by 640 CSS pixels at a ratio of 2.5 gives a drawing buffer of 900 by 1600.
    const int width = std::max(1, static_cast<int>(std::lround(_cssWidth * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(_cssHeight * ratio)));
    // Setting a canvas's size clears it even when the size is the same, so an unchanged size stops
    // here.
    if (width == _width && height == _height) return;
    _width = width;
    _height = height;
    emscripten_set_canvas_element_size(target, width, height);
    PlatformEvent resize;
    resize.kind = PlatformEvent::Kind::Resize;
    resize.width = width;
    resize.height = height;
    _events.push_back(resize);
}

// Scales CSS pixels to drawable pixels and flips y, since the page counts from the top and the
// engine from the bottom. With a 360 by 640 box and a 900 by 1600 buffer, (90, 160) becomes (225,
// 1200).
PlatformEvent WebCanvas::Pointer(PlatformEvent::Kind kind, double cssX, double cssY) const {
    PlatformEvent event;
    event.kind = kind;
    event.position = {static_cast<float>(cssX * _width / _cssWidth),
                      static_cast<float>(_height - cssY * _height / _cssHeight)};
    return event;
}

void WebCanvas::Touches(int eventType, int count, const int* ids, const double* xs, const double* ys,
                        const bool* changed) {
    for (int i = 0; i < count; ++i) {
        // The browser lists fingers that did not change too; they would give false moves or
        // releases.
        if (!changed[i]) continue;
        if (eventType == EMSCRIPTEN_EVENT_TOUCHSTART) {
            // If finger 7 is down, finger 8 is ignored. When 7 lifts, 8 does not take over: only a
            // new touchstart sets the primary finger.
            if (_primaryTouch != -1) continue;
            _primaryTouch = ids[i];
            _events.push_back(Pointer(PlatformEvent::Kind::PointerDown, xs[i], ys[i]));
        } else if (ids[i] == _primaryTouch) {
            const bool lifted = eventType == EMSCRIPTEN_EVENT_TOUCHEND || eventType == EMSCRIPTEN_EVENT_TOUCHCANCEL;
            _events.push_back(Pointer(lifted ? PlatformEvent::Kind::PointerUp : PlatformEvent::Kind::PointerMove,
                                      xs[i], ys[i]));
            if (lifted) _primaryTouch = -1;
        }
    }
}

void WebCanvas::Mouse(int eventType, int button, double x, double y) {
    // Moves are handled before the button check and reported only during a drag.
    if (eventType == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        if (_mouseDown) _events.push_back(Pointer(PlatformEvent::Kind::PointerMove, x, y));
        return;
    }
    if (button != 0) return;
    const bool down = eventType == EMSCRIPTEN_EVENT_MOUSEDOWN;
    // Drops a second press or a release without a press, so downs and ups alternate.
    if (down == _mouseDown) return;
    _mouseDown = down;
    _events.push_back(Pointer(down ? PlatformEvent::Kind::PointerDown : PlatformEvent::Kind::PointerUp, x, y));
}

void WebCanvas::Key(bool down, const char* key) {
    PlatformEvent event;
    event.kind = down ? PlatformEvent::Kind::KeyDown : PlatformEvent::Kind::KeyUp;
    event.key = KeyOf(key);
    if (event.key != KeyCode::None) _events.push_back(event);
}

// Hiding a tab can bring a blur, a visibility change and a pagehide; _away lets only the first
// through. The event is queued before _onLeave runs, so a host that polls inside the callback
// finds the FocusLost.
void WebCanvas::Leave() {
    if (_away) return;
    _away = true;
    PlatformEvent event;
    event.kind = PlatformEvent::Kind::FocusLost;
    _events.push_back(event);
    if (_onLeave) _onLeave();
}

// Whichever comes first, focus or visibility, ends the absence; the other then finds _away cleared
// and adds nothing.
void WebCanvas::Return() {
    if (!_away) return;
    _away = false;
    PlatformEvent event;
    event.kind = PlatformEvent::Kind::FocusGained;
    _events.push_back(event);
}

}  // namespace backend
