/*
 * Builds and caches navigation meshes and keeps a Detour crowd on the one in use. Use swaps the
 * mesh and Rebuild then makes a new crowd, placing the registered agents in it through Attach,
 * which itself calls Rebuild when the crowd is full. Each agent's _index is its place in the
 * current crowd, or -1 when it has none. Step advances the crowd, then copies the results to the
 * transforms.
 */
#include "engine/nav/nav_system.h"

#include <DetourCrowd.h>
#include <fmt/format.h>

#include <algorithm>

#include "engine/nav/nav_components.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

constexpr int kFirstCapacity = 64;
constexpr float kRotationEpsilon = 1e-8f;

dtCrowdAgentParams ParamsOf(const NavMeshAgent& agent) {
    dtCrowdAgentParams params{};
    params.radius = agent.radius;
    params.height = agent.height;
    params.maxAcceleration = agent.acceleration;
    params.maxSpeed = agent.speed;
    // Both ranges scale with the agent's size: a radius of 0.05 gives 0.6 here and 1.5 below.
    params.collisionQueryRange = agent.radius * 12.0f;
    params.pathOptimizationRange = agent.radius * 30.0f;
    params.separationWeight = agent.separation;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (agent.separation > 0.0f) params.updateFlags |= DT_CROWD_SEPARATION;
    if (agent.avoidance) params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    // Selects avoidance slot 0, the one Rebuild tunes.
    params.obstacleAvoidanceType = 0;
    return params;
}

}  // namespace

NavSystem::NavSystem() = default;

NavSystem::~NavSystem() { dtFreeCrowd(_crowd); }

std::shared_ptr<const NavMesh> NavSystem::MeshFor(std::string_view name, const NavGeometry& geometry,
                                                  const NavMeshSettings& settings) {
    // The geometry hash is in the key, so a level whose geometry or settings changed under the
    // same name gets its own entry.
    const std::string key = fmt::format("{}#{:016x}", name, geometry.Hash(settings));
    if (auto found = _cache.find(key); found != _cache.end()) return found->second;
    std::shared_ptr<const NavMesh> mesh = NavMesh::Build(geometry, settings, name);
    ++_builds;
    _cache.emplace(key, mesh);
    return mesh;
}

void NavSystem::Use(std::shared_ptr<const NavMesh> mesh) {
    // The same mesh keeps its crowd, and with it the agents' paths and velocities.
    if (mesh == _mesh) return;
    _mesh = std::move(mesh);
    Rebuild(std::max(kFirstCapacity, _capacity));
}

void NavSystem::Rebuild(int capacity) {
    // Indices into the old crowd mean nothing in the new one; -1 makes Step and Unregister pass
    // over an agent until Attach places it.
    for (const Ref<NavMeshAgent>& ref : _agents) {
        if (NavMeshAgent* agent = ref.Get()) agent->_index = -1;
    }
    dtFreeCrowd(_crowd);
    _crowd = nullptr;
    _capacity = 0;
    if (!_mesh) return;
    // Room for every agent at once: a full crowd met while placing them would rebuild under the loop.
    while (capacity < static_cast<int>(_agents.size())) capacity *= 2;
    _crowd = dtAllocCrowd();
    const float radius = std::max(_mesh->Settings().agentRadius, 0.01f);
    _crowd->init(capacity, radius * 2.0f, &_mesh->Detour());
    _capacity = capacity;
    dtObstacleAvoidanceParams avoidance = *_crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 1;
    _crowd->setObstacleAvoidanceParams(0, &avoidance);
    for (const Ref<NavMeshAgent>& ref : _agents) {
        if (NavMeshAgent* agent = ref.Get()) Attach(*agent);
    }
}

bool NavSystem::Attach(NavMeshAgent& agent) {
    if (_crowd == nullptr) return false;
    const Vector3 p = agent.GetTransform().Position();
    const float position[3] = {p.x, p.y, p.z};
    const dtCrowdAgentParams params = ParamsOf(agent);
    int index = _crowd->addAgent(position, &params);
    // With 64 places taken, the 65th agent brings a crowd of 128. Rebuild also attaches this
    // agent, since Register listed it first, so its index tells whether it got a place.
    if (index < 0) {
        // Full: a crowd twice the size, everyone placed again where they stand.
        Rebuild(_capacity * 2);
        return agent._index >= 0;
    }
    agent._index = index;
    return true;
}

void NavSystem::Register(NavMeshAgent& agent) {
    agent._system = this;
    // Listed before Attach, because a Rebuild from there places only listed agents.
    _agents.emplace_back(&agent);
    Attach(agent);
}

void NavSystem::Unregister(NavMeshAgent& agent) {
    if (_crowd != nullptr && agent._index >= 0) _crowd->removeAgent(agent._index);
    agent._index = -1;
    std::erase(_agents, Ref<NavMeshAgent>(&agent));
}

void NavSystem::Step(float deltaTime) {
    if (_crowd == nullptr || _agents.empty()) return;
    _crowd->update(deltaTime, nullptr);
    for (const Ref<NavMeshAgent>& ref : _agents) {
        NavMeshAgent* agent = ref.Get();
        if (agent == nullptr || agent->_index < 0 || (!agent->updatePosition && !agent->updateRotation)) continue;
        const dtCrowdAgent& state = *_crowd->getAgent(agent->_index);
        Transform& transform = agent->GetTransform();
        if (agent->updatePosition) transform.SetPosition({state.npos[0], state.npos[1], state.npos[2]});
        const Vector3 heading{state.vel[0], 0.0f, state.vel[2]};
        // The heading is flat, so agents stay upright on slopes. The squared length is compared:
        // below about 0.0001 units per second the old rotation stays, as a zero heading has no
        // direction.
        if (agent->updateRotation && glm::dot(heading, heading) > kRotationEpsilon) {
            transform.SetRotation(LookRotation(heading));
        }
    }
}

}  // namespace engine
