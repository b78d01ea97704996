#pragma once
// Keeps the whole width of the track in view on every phone's shape: on a screen narrower than
// the camera's own angle allows, it widens the vertical field of view until the track's edges,
// where the outer blocks stand and a swarm steered aside runs, fit the screen's sides at the
// swarm's depth. The camera keeps its place; only its angle changes, and never below the
// angle the scene gave it.

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/render/camera.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"

namespace midges {

class TrackView final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TrackView>& type);

    void Start();
    void LateUpdate();

    // The vertical field of view, in degrees, at which a camera with `worldToView` (looking
    // down -z) and `aspect` sees the ground points `halfWidth` either side of its x, `ahead`
    // along world z from it; the camera's `least` if that already does.
    static float FieldOfViewFor(const engine::Matrix4& worldToView, float aspect, float halfWidth, float ahead,
                                float least);

private:
    engine::Ref<engine::Camera> _camera;
    float _halfWidth = 1.1f;  // from the track's middle to the outer side of a rail
    float _ahead = 2.1f;      // along z from the camera to the nearest part of the swarm kept whole
    float _sceneFieldOfView = 0.0f;
};

}  // namespace midges
