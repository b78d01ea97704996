/*
 * Ties scene components to the navigation system and its Detour crowd. A surface turns its
 * transform and obstacles into world-space geometry, gets a mesh for it and makes that mesh the
 * current one. An agent registers with the system and from then on reads and edits its crowd entry
 * through _index; while that is negative it is in no crowd, and its methods return a neutral
 * result or do nothing. A path goes from CalculatePath to SetPath as a NavPath.
 */
#include "engine/nav/nav_components.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/trace_writer.h"
#include "engine/nav/nav_system.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

NavSystem& Navigation(const Component& component) {
    return component.GetObject().GetWorld().GetServices().Get<NavSystem>();
}

}  // namespace

NavGeometry NavMeshSurface::Geometry() const {
    NavGeometry geometry;
    const Transform& transform = GetTransform();
    const Vector3 half = size * 0.5f;
    NavGeometry::Quad quad;
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        // With no rotation or scale, size {4, 0, 2} gives corners at x of -2 and 2 and z of -1 and
        // 1 around the centre, in order round the edge. The y of size plays no part.
        quad.corners[i] = transform.TransformPoint(center + Vector3{half.x * corners[i][0], 0.0f, half.z * corners[i][1]});
    }
    geometry.walkable.push_back(quad);
    std::vector<NavMeshObstacle*> obstacles;
    GetObject().GetComponentsInChildren(obstacles);
    for (const NavMeshObstacle* obstacle : obstacles) geometry.obstacles.push_back(obstacle->Footprint());
    return geometry;
}

NavMeshSettings NavMeshSurface::Settings() const {
    NavMeshSettings settings;
    settings.cellSize = cellSize;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    return settings;
}

void NavMeshSurface::OnEnable() {
    NavSystem& navigation = Navigation(*this);
    // Kept to tell below whether MeshFor built a mesh, which raises the count, or returned one it
    // already had.
    const int builds = navigation.BuildCount();
    try {
        _mesh = navigation.MeshFor(GetObject().Name(), Geometry(), Settings());
    } catch (const NavMeshBuildError& error) {
        Log::Error("NavMeshSurface: {}; its agents stand still", error.what());
        _mesh = nullptr;
    }
    // After a failed build this passes null, so the crowd does not stay on the mesh of an earlier
    // level.
    navigation.Use(_mesh);
    if (TraceWriter* trace = GetObject().GetWorld().GetServices().Find<TraceWriter>(); trace && trace->Enabled()) {
        trace->Emit("navmesh", {{"level", GetObject().Name()},
                                {"built", navigation.BuildCount() > builds},
                                {"polygons", _mesh ? _mesh->PolygonCount() : 0}});
    }
}

void NavMeshSurface::OnDisable() {
    NavSystem& navigation = Navigation(*this);
    // Another surface may have put its own mesh in use since; only this surface's mesh is
    // withdrawn.
    if (_mesh && navigation.Mesh() == _mesh.get()) navigation.Use(nullptr);
    _mesh = nullptr;
}

// The outline comes from the four lower corners, and the height range from the lower and upper
// corners together. A box of height 2 centred at y 1, neither turned nor scaled, spans 0 to 2.
NavGeometry::Footprint NavMeshObstacle::Footprint() const {
    const Transform& transform = GetTransform();
    const Vector3 half = size * 0.5f;
    NavGeometry::Footprint footprint;
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    float bottom = 0.0f;
    float top = 0.0f;
    for (int i = 0; i < 4; ++i) {
        footprint.corners[i] =
            transform.TransformPoint(center + Vector3{half.x * corners[i][0], -half.y, half.z * corners[i][1]});
        const float high = transform.TransformPoint(center + Vector3{half.x * corners[i][0], half.y, half.z * corners[i][1]}).y;
        bottom = i == 0 ? footprint.corners[i].y : std::min(bottom, footprint.corners[i].y);
        top = i == 0 ? high : std::max(top, high);
    }
    // A box turned upside down has its lower corners on top, for example bottom 2 and top 0;
    // sorting the two keeps bottom at or below top.
    footprint.bottom = std::min(bottom, top);
    footprint.top = std::max(bottom, top);
    return footprint;
}

void NavMeshAgent::OnEnable() { Navigation(*this).Register(*this); }

void NavMeshAgent::OnDisable() {
    if (_system != nullptr) _system->Unregister(*this);
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavPath& path) const {
    // Emptied first, so a false return never leaves an old path in the caller's hands.
    path = {};
    if (_index < 0) return false;
    const NavMesh& mesh = *_system->Mesh();
    const dtCrowdAgent& state = *_system->Crowd()->getAgent(_index);
    // The start is the crowd's position for the agent, which can differ from the object's
    // transform.
    const Vector3 position{state.npos[0], state.npos[1], state.npos[2]};
    const dtPathCorridor& corridor = state.corridor;
    Vector3 end = target;
    const NavPolygon to = mesh.Nearest(target, NavSystem::kReach, &end);
    if (to == 0) return false;
    // The corridor already leads to that polygon: the same path with a new end, no search.
    if (state.targetState == DT_CROWDAGENT_TARGET_VALID && corridor.getPathCount() > 0 &&
        corridor.getLastPoly() == to) {
        path.polygons.assign(corridor.getPath(), corridor.getPath() + corridor.getPathCount());
        path.end = end;
        return true;
    }
    // The corridor's first polygon is the one the agent stands on, so the start needs no lookup.
    path = mesh.FindPath(corridor.getFirstPoly(), position, end, NavSystem::kReach);
    return path.Valid();
}

// Leaves the crowd entry as a finished path request would, so the crowd follows this path without
// planning one. The path must begin at the polygon the agent stands on, as those of CalculatePath
// do, because the corridor takes the polygons as given.
bool NavMeshAgent::SetPath(const NavPath& path) {
    if (_index < 0 || !path.Valid()) return false;
    dtCrowdAgent& state = *_system->Crowd()->getEditableAgent(_index);
    const float end[3] = {path.end.x, path.end.y, path.end.z};
    state.corridor.setCorridor(end, path.polygons.data(), static_cast<int>(path.polygons.size()));
    state.targetRef = path.polygons.back();
    dtVcopy(state.targetPos, end);
    state.targetState = DT_CROWDAGENT_TARGET_VALID;
    state.targetPathqRef = DT_PATHQ_INVALID;
    state.targetReplan = false;
    state.partial = path.partial;
    return true;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    NavPath path;
    // When planning fails SetPath is not reached, and the agent keeps the path it had.
    return CalculatePath(target, path) && SetPath(path);
}

void NavMeshAgent::ResetPath() {
    if (_index >= 0) _system->Crowd()->resetMoveTarget(_index);
}

bool NavMeshAgent::HasPath() const {
    // This tests the state of the target, not the distance left, so arriving does not by itself
    // end the path.
    return _index >= 0 && _system->Crowd()->getAgent(_index)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

Vector3 NavMeshAgent::Velocity() const {
    if (_index < 0) return Vector3{0.0f};
    const float* v = _system->Crowd()->getAgent(_index)->vel;
    return {v[0], v[1], v[2]};
}

Vector3 NavMeshAgent::NextPosition() const {
    if (_index < 0) return GetTransform().Position();
    const float* p = _system->Crowd()->getAgent(_index)->npos;
    return {p[0], p[1], p[2]};
}

void NavMeshAgent::SetNextPosition(Vector3 position) {
    if (_index < 0) return;
    dtCrowdAgent& state = *_system->Crowd()->getEditableAgent(_index);
    if (state.corridor.getFirstPoly() == 0) return;
    const float p[3] = {position.x, position.y, position.z};
    // Along the surface from where it was, so the agent stays on the mesh.
    state.corridor.movePosition(p, &_system->Mesh()->Query(), &_system->Mesh()->Filter());
    // Read back from the corridor and not from p, because a move into a wall stops at the edge of
    // the mesh.
    dtVcopy(state.npos, state.corridor.getPos());
}

}  // namespace engine
