/*
 * Ties the hub's debug-drawing callback to the lifetime of the instance that holds the claim.
 */
#include "framework/time/loop_helpers.h"

#include "engine/debug/debug_draw.h"

namespace tarnel {

void LoopHelpers::Awake() {
    if (!Claim({.refuse = engine::ClaimRules::Refuse::WhileAlive, .removal = engine::ClaimRules::Removal::DeactivateAndDestroy})) return;
    _debugDrawer = engine::DebugDraw::AddDrawer([this] { _onDebugDrawEvent.Invoke(); });
}

void LoopHelpers::OnDestroy() {
    // Still 0 on a hub whose claim was refused in Awake.
    if (_debugDrawer != 0) engine::DebugDraw::RemoveDrawer(_debugDrawer);
}

}  // namespace tarnel
