#pragma once
// The finish of a won level: while the camera holds and before the win panel shows, every
// midge flies to a spot of its own in a round cluster just past the finish line, so the player
// sees the swarm that made it gather there.

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"

namespace midges {

class MidgesController;

class FinishGather final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<FinishGather>& type);

    void Update();

    // Midge `index`'s spot, from the middle of the line: a sunflower's pattern, `spacing` apart,
    // squeezed to within `halfWidth` of the track's middle.
    static engine::Vector3 Spot(int index, float spacing, float halfWidth);

private:
    engine::Ref<MidgesController> _swarm;
    engine::Ref<engine::Transform> _finish;
    float _spacing = 0.06f;
    float _halfWidth = 0.8f;
    float _ahead = 0.35f;  // the cluster's middle past the line
    float _speed = 1.6f;   // units per second
};

}  // namespace midges
