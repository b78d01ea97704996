/*
 * Turns walkable quads and obstacle footprints into a Detour navigation mesh and answers
 * nearest-polygon and path queries on it. Build checks its input, voxelises the quads with Recast,
 * cuts out the obstacles, shrinks the rest by the agents' radius and hands the resulting polygons
 * to Detour; a step that fails throws NavMeshBuildError with the mesh's name. The finished mesh
 * keeps the Detour mesh, a query object bound to it and a filter, which Nearest and FindPath
 * share. FindPath first uses Nearest to put its goal on the mesh. Hash condenses the same inputs
 * that Build takes into one number.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

// FindPath lets Detour write its references straight into a path's polygon list, so a Detour built
// with another reference width must stop the compilation.
static_assert(sizeof(NavPolygon) == sizeof(dtPolyRef));

namespace {

constexpr unsigned short kWalkFlag = 1;
// Detour's own limit (DT_VERTS_PER_POLYGON): dtCreateNavMeshData refuses polygons with more
// vertices.
constexpr int kVertsPerPolygon = 6;
// Size of the query's search node pool. A search that runs out of nodes ends with the best path
// found so far, which FindPath reports as partial.
constexpr int kMaxQueryNodes = 2048;
// Flat quads would give a bounding box of no height, so it is widened by this much below and
// above.
constexpr float kHeightMargin = 0.5f;
// Cells of the x-z grid, 16,777,216 in all: 4096 x 4096, or about 205 units a side with cells of
// 0.05. It is a double so that width times height is not computed in int, where it could overflow.
constexpr double kMostCells = 16.0 * 1024 * 1024;

// Recast reports failures through its context's log; the last error line says what went wrong.
class BuildContext final : public rcContext {
public:
    BuildContext() : rcContext(true) {}
    std::string lastError;

protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR) lastError.assign(message, static_cast<std::size_t>(length));
    }
};

// Owns the intermediate results of one build, so that they are freed when a failed step throws as
// well as at the normal end. Detour copies what it needs from them.
struct Recast {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polygons = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~Recast() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polygons);
        rcFreePolyMeshDetail(detail);
    }
};

// The step has already run as the first argument; the context comes by reference, so its last
// logged error can be added to the message.
void Check(bool ok, std::string_view name, std::string_view step, const BuildContext& context) {
    if (ok) return;
    throw NavMeshBuildError(fmt::format("navigation mesh of '{}': {} failed{}{}", name, step,
                                        context.lastError.empty() ? "" : ": ", context.lastError));
}

// FNV-1a over raw bytes, continuing from the hash passed in. Order therefore counts: the same
// quads listed in another order hash differently, and so do 0.0 and -0.0.
void Mix(uint64_t& hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
}

}  // namespace

uint64_t NavGeometry::Hash(const NavMeshSettings& settings) const {
    uint64_t hash = 14695981039346656037ull;
    Mix(hash, &settings, sizeof settings);
    for (const Quad& quad : walkable) Mix(hash, quad.corners, sizeof quad.corners);
    for (const Footprint& footprint : obstacles) {
        Mix(hash, footprint.corners, sizeof footprint.corners);
        Mix(hash, &footprint.bottom, sizeof footprint.bottom);
        Mix(hash, &footprint.top, sizeof footprint.top);
    }
    return hash;
}

NavMesh::~NavMesh() {
    // The query points into the mesh, so it goes first.
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_mesh);
}

std::shared_ptr<NavMesh> NavMesh::Build(const NavGeometry& geometry, const NavMeshSettings& settings,
                                        std::string_view name) {
    if (geometry.walkable.empty()) {
        throw NavMeshBuildError(fmt::format("navigation mesh of '{}': no walkable geometry", name));
    }
    // Comparisons with NaN are false, so a NaN setting falls outside the range and is refused. The
    // agentHeight test below is a negated condition for the same reason.
    const auto within = [](float value, float low, float high) { return value >= low && value <= high; };
    if (!within(settings.cellSize, kSmallestNavCell, kLargestNavCell) ||
        !within(settings.cellHeight, kSmallestNavCell, kLargestNavCell) ||
        !within(settings.agentRadius, 0.0f, kLargestNavAgent) ||
        !(settings.agentHeight > 0.0f && settings.agentHeight <= kLargestNavAgent)) {
        throw NavMeshBuildError(fmt::format(
            "navigation mesh of '{}': cellSize and cellHeight must be {} to {}, agentHeight above 0 and agentRadius "
            "not below 0, both at most {}",
            name, kSmallestNavCell, kLargestNavCell, kLargestNavAgent));
    }
    std::vector<float> vertices;
    std::vector<int> triangles;
    float low[3] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::max()};
    float high[3] = {-low[0], -low[1], -low[2]};
    for (const NavGeometry::Quad& quad : geometry.walkable) {
        // Three floats make one vertex, so the second quad starts at index 12 / 3 = 4.
        const int base = static_cast<int>(vertices.size() / 3);
        for (const Vector3& corner : quad.corners) {
            const float v[3] = {corner.x, corner.y, corner.z};
            vertices.insert(vertices.end(), v, v + 3);
            for (int axis = 0; axis < 3; ++axis) {
                low[axis] = std::min(low[axis], v[axis]);
                high[axis] = std::max(high[axis], v[axis]);
            }
        }
        // Both windings: a quad given either way round is walkable from above.
        for (const int t : {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2}) triangles.push_back(base + t);
    }
    low[1] -= kHeightMargin;
    high[1] += kHeightMargin;

    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = 45.0f;
    // Recast counts in whole cells. Height and radius round up and climb rounds down, so rounding
    // does not let agents through where they do not fit: with cells of 0.05, a radius of 0.12 is
    // 2.4 cells and becomes 3, while a climb of 0.12 becomes 2.
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    // Four world units expressed in cells: 8 for a cell size of 0.5.
    config.maxEdgeLen = static_cast<int>(4.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    // Both areas are in cells, so their real size follows cellSize: at 0.5 a region under 2 square
    // units is dropped, and one under 100 is merged into a neighbour where possible.
    config.minRegionArea = 8;
    config.mergeRegionArea = 400;
    config.maxVertsPerPoly = kVertsPerPolygon;
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    rcVcopy(config.bmin, low);
    rcVcopy(config.bmax, high);
    // An infinite corner ends up in these bounds, and must be caught before the grid size is
    // converted to integers.
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(low[axis]) || !std::isfinite(high[axis])) {
            throw NavMeshBuildError(fmt::format("navigation mesh of '{}': the walkable geometry is not finite", name));
        }
    }
    // Width runs along x and height along z, rounded to the nearest cell: 10 x 4 units at 0.05
    // give 200 x 80, and an extent under half a cell gives 0.
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    // Recast crashes on an empty grid and runs out of memory on a huge one.
    if (config.width < 1 || config.height < 1 ||
        static_cast<double>(config.width) * config.height > kMostCells) {
        throw NavMeshBuildError(fmt::format(
            "navigation mesh of '{}': a walkable area of {} x {} cells of {} (no walkable polygon fits, or it "
            "needs more than {} cells)",
            name, config.width, config.height, config.cs, kMostCells));
    }

    BuildContext context;
    Recast recast;
    const int vertexCount = static_cast<int>(vertices.size() / 3);
    const int triangleCount = static_cast<int>(triangles.size() / 3);
    Check(rcCreateHeightfield(&context, *recast.solid, config.width, config.height, config.bmin, config.bmax,
                              config.cs, config.ch),
          name, "the height field", context);
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
    // Marks the triangles whose normal is within the slope limit of straight up, hence one winding
    // of each level quad. Its downward twin keeps area 0, but where the two merge in the height
    // field the walkable area wins.
    rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices.data(), vertexCount, triangles.data(),
                            triangleCount, areas.data());
    Check(rcRasterizeTriangles(&context, vertices.data(), vertexCount, triangles.data(), areas.data(),
                               triangleCount, *recast.solid, config.walkableClimb),
          name, "rasterising the walkable geometry", context);
    // This filter can make spans walkable again, so it runs before the two that remove ledges and
    // places without headroom.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *recast.solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *recast.solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *recast.solid);
    Check(rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *recast.solid,
                                    *recast.compact),
          name, "the compact height field", context);
    // Cut before eroding, so that agents keep their radius off the obstacles too.
    for (const NavGeometry::Footprint& footprint : geometry.obstacles) {
        // The x and z of the corners outline the cut, while bottom and top bound its height: a
        // floor at 0 stays walkable under a box that spans 1 to 2.
        float corners[12];
        for (int i = 0; i < 4; ++i) {
            corners[i * 3] = footprint.corners[i].x;
            corners[i * 3 + 1] = footprint.corners[i].y;
            corners[i * 3 + 2] = footprint.corners[i].z;
        }
        rcMarkConvexPolyArea(&context, corners, 4, footprint.bottom, footprint.top, RC_NULL_AREA, *recast.compact);
    }
    Check(rcErodeWalkableArea(&context, config.walkableRadius, *recast.compact), name, "eroding by the agents' radius",
          context);
    // The regions grow from this field, so it must be computed after the last change to the
    // walkable areas. The 0 passed to rcBuildRegions is the border size, as the mesh is a single
    // tile.
    Check(rcBuildDistanceField(&context, *recast.compact), name, "the distance field", context);
    Check(rcBuildRegions(&context, *recast.compact, 0, config.minRegionArea, config.mergeRegionArea), name,
          "the regions", context);
    Check(rcBuildContours(&context, *recast.compact, config.maxSimplificationError, config.maxEdgeLen,
                          *recast.contours),
          name, "the contours", context);
    Check(rcBuildPolyMesh(&context, *recast.contours, config.maxVertsPerPoly, *recast.polygons), name,
          "the polygon mesh", context);
    // Recast does not treat an empty result as a failure, so erosion that leaves nothing is caught
    // by counting.
    if (recast.polygons->npolys == 0) {
        throw NavMeshBuildError(fmt::format(
            "navigation mesh of '{}': no walkable polygon is left (is the walkable area narrower than two agent "
            "radii?)",
            name));
    }
    Check(rcBuildPolyMeshDetail(&context, *recast.polygons, *recast.compact, config.detailSampleDist,
                                config.detailSampleMaxError, *recast.detail),
          name, "the detail mesh", context);
    // Recast leaves the flags at zero, and the query filter accepts polygons by kWalkFlag; without
    // this loop no query would find one.
    for (int i = 0; i < recast.polygons->npolys; ++i) {
        recast.polygons->flags[i] = recast.polygons->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = recast.polygons->verts;
    params.vertCount = recast.polygons->nverts;
    params.polys = recast.polygons->polys;
    params.polyAreas = recast.polygons->areas;
    params.polyFlags = recast.polygons->flags;
    params.polyCount = recast.polygons->npolys;
    params.nvp = recast.polygons->nvp;
    params.detailMeshes = recast.detail->meshes;
    params.detailVerts = recast.detail->verts;
    params.detailVertsCount = recast.detail->nverts;
    params.detailTris = recast.detail->tris;
    params.detailTriCount = recast.detail->ntris;
    // These are in world units, unlike the cell counts in config. The vertices above are in cells,
    // which Detour converts with bmin, cs and ch.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentClimb;
    rcVcopy(params.bmin, recast.polygons->bmin);
    rcVcopy(params.bmax, recast.polygons->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    // Lets Nearest search a bounding-volume tree instead of testing all polygons.
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        throw NavMeshBuildError(fmt::format("navigation mesh of '{}': Detour refused the polygon mesh", name));
    }
    std::shared_ptr<NavMesh> mesh(new NavMesh());
    mesh->_settings = settings;
    mesh->_polygons = recast.polygons->npolys;
    mesh->_mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA a successful init makes the mesh the owner of data; after a failed
    // one it is still freed here.
    if (mesh->_mesh == nullptr || dtStatusFailed(mesh->_mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        throw NavMeshBuildError(fmt::format("navigation mesh of '{}': Detour could not load it", name));
    }
    mesh->_query = dtAllocNavMeshQuery();
    if (mesh->_query == nullptr || dtStatusFailed(mesh->_query->init(mesh->_mesh, kMaxQueryNodes))) {
        throw NavMeshBuildError(fmt::format("navigation mesh of '{}': Detour could not query it", name));
    }
    mesh->_filter = std::make_unique<dtQueryFilter>();
    mesh->_filter->setIncludeFlags(kWalkFlag);
    return mesh;
}

// Searches the box of point plus and minus reach: a y of 2 with a reach of 1 covers heights 1 to
// 3. Returns 0 when nothing walkable is there or the query fails, and then leaves onMesh
// untouched.
NavPolygon NavMesh::Nearest(Vector3 point, Vector3 reach, Vector3* onMesh) const {
    dtPolyRef polygon = 0;
    float nearest[3] = {point.x, point.y, point.z};
    const float centre[3] = {point.x, point.y, point.z};
    const float extents[3] = {reach.x, reach.y, reach.z};
    if (dtStatusFailed(_query->findNearestPoly(centre, extents, _filter.get(), &polygon, nearest))) return 0;
    if (onMesh != nullptr && polygon != 0) *onMesh = {nearest[0], nearest[1], nearest[2]};
    return polygon;
}

// The result is a chain of adjoining polygons plus an end point, not a list of corners; it is
// empty when either end has no polygon or the search fails. Though const, the search writes to the
// query's node pool, so threads must not search one mesh at the same time.
NavPath NavMesh::FindPath(NavPolygon from, Vector3 start, Vector3 end, Vector3 reach) const {
    NavPath path;
    Vector3 target = end;
    const NavPolygon to = Nearest(end, reach, &target);
    if (from == 0 || to == 0) return path;
    // Detour fills a plain buffer, so the list gets its full size first and is cut to the real
    // count afterwards.
    path.polygons.resize(kMaxPathPolygons);
    int count = 0;
    const float a[3] = {start.x, start.y, start.z};
    const float b[3] = {target.x, target.y, target.z};
    if (dtStatusFailed(_query->findPath(from, to, a, b, _filter.get(), path.polygons.data(), &count,
                                        kMaxPathPolygons))) {
        count = 0;
    }
    path.polygons.resize(static_cast<std::size_t>(count));
    if (count == 0) return path;
    // Detour also reports success when the goal is cut off, or the nodes or the list run out. If D
    // is unreachable and the chain is A, B, C, the last polygon differs from D, and the end
    // becomes the point of C closest to the target.
    path.partial = path.polygons.back() != to;
    path.end = target;
    if (path.partial) {
        float closest[3];
        if (dtStatusSucceed(_query->closestPointOnPoly(path.polygons.back(), b, closest, nullptr))) {
            path.end = {closest[0], closest[1], closest[2]};
        }
    }
    return path;
}

}  // namespace engine
