#pragma once
// The follow camera: keeps the camera at the distance along the run (world z) that it had
// from the followed transform on the first frame, leaving its x and y alone, optionally
// closing a fixed fraction of the gap per frame. It stands still once the game is over.

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"

namespace midges {

class CameraController final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CameraController>& type);

    void Start();
    void Update();

    engine::Vector3 offset{0.0f};

private:
    engine::Ref<engine::Transform> _playerTransform;
    bool _lerpIsOn = false;
    float _lerpSpeed = 0.0f;
};

}  // namespace midges
