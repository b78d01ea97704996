#pragma once
// One bug of the bug swarm. It walks by path-finding on the navigation mesh to its formation
// point (or the block under attack): its agent plans and its body is moved by this code every
// physics step, always on the plane y = 0. Its models bob and face the camera. A bug reaching
// the finish during play wins; a bug that is disabled lowers the swarm's count and bursts.

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/nav/nav_components.h"
#include "engine/physics/colliders.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"

namespace midges {

class BugController;

class Bug final : public engine::Component {
public:
    static constexpr const char* kTag = "Bug";

    static void Describe(engine::TypeBuilder<Bug>& type);

    void Start();
    void FixedUpdate();
    void OnTriggerEnter(engine::Collider& other);
    void OnDisable();

    void SetDestinationPoint(engine::Transform* tr);
    // The nearest formation point within 1000 units; ties keep the earlier point.
    void NewPointForBug();
    // Places a copy of `bugpref` next to this bug and appends it to the swarm.
    void NewBug(const Bug& bugpref);
    // The swarm this bug belongs to; its copies belong to the same one.
    void SetController(BugController& controller);

    engine::Transform* Destination() const { return _transformForBug.Get(); }
    bool IsMove() const { return _isMove; }
    engine::NavMeshAgent* Agent() const { return _agent.Get(); }

private:
    void SetModelAnimation(const engine::Ref<engine::SceneObject>& model);
    void FaceCamera();
    void Walk();
    void Burst();

    engine::Ref<engine::NavMeshAgent> _agent;
    engine::Ref<engine::Rigidbody> _rigidBody;
    std::vector<engine::Ref<engine::SceneObject>> _bugModel;
    engine::Ref<engine::ParticleEffect> _blood;
    float _yMoveUp = 0.0f;
    float _yMoveDown = 0.0f;
    float _yCenter = 0.0f;
    engine::Ref<engine::Transform> _transformForBug;
    [[maybe_unused]] engine::Vector3 _posForAgent{0.0f};  // kept as declared; nothing reads it
    engine::Tween _animationTween;
    bool _isMove = false;

    engine::NavPath _path;
    engine::Ref<BugController> _controller;
};

}  // namespace midges
