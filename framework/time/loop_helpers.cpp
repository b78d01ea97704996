/*
 * Keeps a single frame event hub alive across scenes and ties its debug-drawing hook to its
 * lifetime.
 */
#include "framework/time/loop_helpers.h"

#include "engine/debug/debug_draw.h"
#include "engine/runtime/runtime.h"

namespace tarnel {

void LoopHelpers::Awake() {
    engine::Runtime::AtTeardown(&ResetInstance);
    engine::World& world = engine::Runtime::Current().GetWorld();
    if (_instance) {
        GetObject().SetActive(false);
        world.Destroy(GetObject());
        return;
    }
    _instance = this;
    world.DontDestroyOnLoad(GetObject());
    _debugDrawer = engine::DebugDraw::AddDrawer([this] { _onDebugDrawEvent.Invoke(); });
}

void LoopHelpers::OnDestroy() {
    // The drawer captures this, so it must not outlive the hub. A rejected duplicate returned from
    // Awake before registering, so its id is still 0.
    if (_debugDrawer != 0) engine::DebugDraw::RemoveDrawer(_debugDrawer);
}

}  // namespace tarnel
