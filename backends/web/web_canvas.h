#pragma once
// The page's canvas as the game's window: a WebGL 2 context on it, its drawing buffer sized to its
// CSS box times the device pixel ratio, and the page's touches, mouse and keys as PlatformEvents
// (the first finger down is the primary pointer until it lifts; the browser's own gestures on the
// canvas are refused). The page going hidden, away (pagehide) or out of focus is a FocusLost: a
// hidden page gets no animation frames, so `onLeave` is called at once for the host to act on it
// before the page sleeps. A lost WebGL context draws nothing until the browser restores it; the
// restore is reported once by TakeRestored, and every GL resource must then be made again.

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/window.h"

namespace backend {

class WebCanvas final : public engine::Window {
public:
    // `selector` names the canvas ("#canvas"). Throws std::runtime_error when the browser gives
    // no WebGL 2 context.
    WebCanvas(std::string selector, std::function<void()> onLeave);
    ~WebCanvas() override;
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    void PollEvents(std::vector<engine::PlatformEvent>& out) override;
    int Width() const override { return _width; }
    int Height() const override { return _height; }
    // The browser shows the frame when the animation-frame callback returns.
    void Present() override {}

    bool ContextLost() const { return _lost; }
    // True once after the context came back.
    bool TakeRestored();

    // The html5 callbacks' way in; not for the game.
    void Push(const engine::PlatformEvent& event) { _events.push_back(event); }
    void Touches(int eventType, int count, const int* ids, const double* xs, const double* ys, const bool* changed);
    void Mouse(int eventType, int button, double x, double y);
    void Key(bool down, const char* key);
    void Leave();
    void Return();
    void Lost() { _lost = true; }
    void Restored();
    void Fit();

private:
    engine::PlatformEvent Pointer(engine::PlatformEvent::Kind kind, double cssX, double cssY) const;

    std::string _selector;
    std::function<void()> _onLeave;
    int _context = 0;
    int _width = 0;
    int _height = 0;
    double _cssWidth = 1.0;
    double _cssHeight = 1.0;
    bool _lost = false;
    bool _restored = false;
    bool _away = false;
    int _primaryTouch = -1;  // none
    bool _mouseDown = false;
    std::vector<engine::PlatformEvent> _events;
};

}  // namespace backend
