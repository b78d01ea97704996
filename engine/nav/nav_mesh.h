#pragma once
// A navigation mesh built with Recast from walkable quads with obstacle footprints cut out
// (eroded by the agents' radius, so an agent's centre keeps clear of every edge), and the
// Detour queries on it: the nearest polygon to a point and the polygons of a path.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/maths.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

// Detour's polygon reference (32 bits in the Debian build).
using NavPolygon = uint32_t;

class NavMeshBuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Agents are midges and bugs, a few centimetres across: within these, every count of cells that
// Recast derives from the settings stays a small whole number.
inline constexpr float kSmallestNavCell = 0.01f;
inline constexpr float kLargestNavCell = 1.0f;
inline constexpr float kLargestNavAgent = 10.0f;

struct NavMeshSettings {
    float cellSize = 0.05f;
    float cellHeight = 0.02f;
    float agentRadius = 0.05f;
    float agentHeight = 0.2f;
    float agentClimb = 0.04f;
};

// World-space input: a walkable quad is four corners in order round its edge; an obstacle is
// the four corners of its footprint and the height range it blocks.
struct NavGeometry {
    struct Quad {
        Vector3 corners[4];
    };
    struct Footprint {
        Vector3 corners[4];
        float bottom = 0.0f;
        float top = 0.0f;
    };
    std::vector<Quad> walkable;
    std::vector<Footprint> obstacles;

    // Equal geometry and settings give equal hashes: the cache key of a built mesh.
    uint64_t Hash(const NavMeshSettings& settings) const;
};

struct NavPath {
    std::vector<NavPolygon> polygons;
    Vector3 end{0.0f};
    // The path stops short of the target: no polygon chain reaches the target's polygon.
    bool partial = false;
    bool Valid() const { return !polygons.empty(); }
};

class NavMesh {
public:
    // Throws NavMeshBuildError naming `name` and the step that failed.
    static std::shared_ptr<NavMesh> Build(const NavGeometry& geometry, const NavMeshSettings& settings,
                                          std::string_view name);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The polygon nearest to `point` within `reach` of it, with the nearest point on it; 0
    // when none is that close.
    NavPolygon Nearest(Vector3 point, Vector3 reach, Vector3* onMesh = nullptr) const;
    // The polygons from `start` (on polygon `from`) towards `end`; partial when the end is
    // not reached, empty when `from` or the end has no polygon.
    NavPath FindPath(NavPolygon from, Vector3 start, Vector3 end, Vector3 reach) const;

    int PolygonCount() const { return _polygons; }
    const NavMeshSettings& Settings() const { return _settings; }
    dtNavMesh& Detour() const { return *_mesh; }
    dtNavMeshQuery& Query() const { return *_query; }
    const dtQueryFilter& Filter() const { return *_filter; }

    static constexpr int kMaxPathPolygons = 256;

private:
    NavMesh() = default;

    NavMeshSettings _settings;
    dtNavMesh* _mesh = nullptr;
    dtNavMeshQuery* _query = nullptr;
    std::unique_ptr<dtQueryFilter> _filter;
    int _polygons = 0;
};

}  // namespace engine
