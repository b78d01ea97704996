#pragma once
// The world's navigation: the meshes built so far (one per level name and geometry, so that
// loading the same level again builds nothing), the mesh in use, and Detour's crowd on it,
// whose agents are the enabled NavMeshAgent components. The runtime steps the crowd once per
// physics step, after the physics-step call-ins.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/nav/nav_mesh.h"

class dtCrowd;

namespace engine {

class NavMeshAgent;

class NavSystem {
public:
    NavSystem();
    ~NavSystem();
    NavSystem(const NavSystem&) = delete;
    NavSystem& operator=(const NavSystem&) = delete;

    // The mesh of level `name` with this geometry: built the first time, from the cache after.
    // Throws NavMeshBuildError naming the level.
    std::shared_ptr<const NavMesh> MeshFor(std::string_view name, const NavGeometry& geometry,
                                           const NavMeshSettings& settings);
    // Puts the crowd on `mesh` (nullptr: no mesh); every enabled agent joins it where it stands.
    void Use(std::shared_ptr<const NavMesh> mesh);
    const NavMesh* Mesh() const { return _mesh.get(); }
    int BuildCount() const { return _builds; }

    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    // One crowd step of `deltaTime` seconds; agents that update their own transform follow.
    void Step(float deltaTime);

    dtCrowd* Crowd() const { return _crowd; }
    // How far from a point its polygon is looked for.
    static constexpr Vector3 kReach{2.0f, 1.0f, 2.0f};

private:
    void Rebuild(int capacity);
    bool Attach(NavMeshAgent& agent);

    std::map<std::string, std::shared_ptr<const NavMesh>> _cache;
    std::shared_ptr<const NavMesh> _mesh;
    dtCrowd* _crowd = nullptr;
    int _capacity = 0;
    int _builds = 0;
    std::vector<Ref<NavMeshAgent>> _agents;
};

}  // namespace engine
