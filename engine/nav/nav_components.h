#pragma once
// Navigation components. NavMeshSurface, on a level's root, builds the level's mesh when the
// level is enabled (its own walkable quad, with the NavMeshObstacle boxes of its hierarchy cut
// out) and puts the crowd on it. NavMeshAgent is one agent of the crowd: it plans paths and
// reports the velocity the crowd gives it; with updatePosition and updateRotation off it
// never moves its object, and code that moves the object tells it where it went.

#include "engine/core/maths.h"
#include "engine/nav/nav_mesh.h"
#include "engine/scene/component.h"
#include "engine/scene/codecs.h"
#include "engine/scene/component_store.h"

namespace engine {

class NavSystem;

// A length of a level's navigation settings: Recast derives whole numbers of cells from them, so
// a level file's value outside its range is refused at its field, before any mesh is built.
template <class Range>
class NavLength {
public:
    NavLength(float value) : _value(value) {}  // implicit: it stands for a float
    operator float() const { return _value; }
    static bool Accepts(float value) {
        return (Range::kLowIncluded ? value >= Range::kLow : value > Range::kLow) && value <= Range::kHigh;
    }

private:
    float _value;
};

struct NavCellRange {
    static constexpr float kLow = kSmallestNavCell, kHigh = kLargestNavCell;
    static constexpr bool kLowIncluded = true;
    static constexpr const char* kExpected = "expected a cell size from 0.01 to 1";
};
struct NavRadiusRange {
    static constexpr float kLow = 0.0f, kHigh = kLargestNavAgent;
    static constexpr bool kLowIncluded = true;
    static constexpr const char* kExpected = "expected a radius from 0 to 10";
};
struct NavHeightRange {
    static constexpr float kLow = 0.0f, kHigh = kLargestNavAgent;
    static constexpr bool kLowIncluded = false;
    static constexpr const char* kExpected = "expected a height above 0 and at most 10";
};

template <class Range>
struct Codec<NavLength<Range>> : PlainCopy<NavLength<Range>> {
    static void Read(NavLength<Range>& out, const Json& value, ReadContext& context, const std::string& path) {
        const float length = codec_detail::ReadNumber(value, context, path);
        if (!NavLength<Range>::Accepts(length)) codec_detail::Fail(context, path, Range::kExpected);
        out = length;
    }
    static Json Write(const NavLength<Range>& length) { return codec_detail::WriteNumber(length); }
};

class NavMeshSurface final : public Component {
public:
    static void Describe(TypeBuilder<NavMeshSurface>& type) {
        type.Field("center", &NavMeshSurface::center)
            .Field("size", &NavMeshSurface::size)
            .Field("cellSize", &NavMeshSurface::cellSize)
            .Field("agentRadius", &NavMeshSurface::agentRadius)
            .Field("agentHeight", &NavMeshSurface::agentHeight);
    }

    void OnEnable();
    void OnDisable();

    // The geometry the mesh is built from, in world space.
    NavGeometry Geometry() const;
    NavMeshSettings Settings() const;

    // The walkable quad: the x-z rectangle of `size` at height center.y, in local space.
    Vector3 center{0.0f};
    Vector3 size{1.0f, 0.0f, 1.0f};
    NavLength<NavCellRange> cellSize = 0.05f;
    NavLength<NavRadiusRange> agentRadius = 0.05f;
    NavLength<NavHeightRange> agentHeight = 0.2f;

private:
    std::shared_ptr<const NavMesh> _mesh;
};

// A box, in its object's space, that no agent walks through.
class NavMeshObstacle final : public Component {
public:
    static void Describe(TypeBuilder<NavMeshObstacle>& type) {
        type.Field("center", &NavMeshObstacle::center).Field("size", &NavMeshObstacle::size);
    }

    NavGeometry::Footprint Footprint() const;

    Vector3 center{0.0f};
    Vector3 size{1.0f};
};

class NavMeshAgent final : public Component {
public:
    static void Describe(TypeBuilder<NavMeshAgent>& type) {
        type.Field("speed", &NavMeshAgent::speed)
            .Field("acceleration", &NavMeshAgent::acceleration)
            .Field("radius", &NavMeshAgent::radius)
            .Field("height", &NavMeshAgent::height)
            .Field("separation", &NavMeshAgent::separation)
            .Field("avoidance", &NavMeshAgent::avoidance)
            .Field("updatePosition", &NavMeshAgent::updatePosition)
            .Field("updateRotation", &NavMeshAgent::updateRotation);
    }

    void OnEnable();
    void OnDisable();

    // A path from where the agent is to the polygon nearest `target`; false (and an empty
    // path) when the agent is off the mesh or nothing walkable is near the target.
    bool CalculatePath(Vector3 target, NavPath& path) const;
    // Follow `path` from now on; false when the agent is off the mesh or the path is empty.
    bool SetPath(const NavPath& path);
    bool SetDestination(Vector3 target);
    // Drops the path: the agent slows to a stop where it is.
    void ResetPath();
    bool HasPath() const;
    // The velocity the crowd gave it at its last step.
    Vector3 Velocity() const;
    // Where the crowd has the agent; code that moves its object sets it.
    Vector3 NextPosition() const;
    void SetNextPosition(Vector3 position);
    bool IsOnMesh() const { return _index >= 0; }

    float speed = 3.5f;
    float acceleration = 8.0f;
    float radius = 0.05f;
    float height = 0.2f;
    // How hard agents keep apart; 0 lets them overlap.
    float separation = 1.0f;
    // Detour's velocity sampling round neighbours: smoother crowds, many times the cost.
    bool avoidance = false;
    bool updatePosition = true;
    bool updateRotation = true;

private:
    friend class NavSystem;
    int _index = -1;
    NavSystem* _system = nullptr;
};

}  // namespace engine
