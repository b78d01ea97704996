#pragma once
// The parts of a game scene that a level reshapes: the finish, the track and its rails, which
// stretch from before the start line to beyond the finish, and the coloured scenery. Each is
// optional; what the scene lacks stays unchanged.

#include <vector>

#include "engine/core/handle.h"
#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"

namespace midges {

class LevelLayout;

class LevelStage final : public engine::Component {
public:
    // The track runs this far before the start line and past the finish.
    static constexpr float kTrackMargin = 4.0f;

    static void Describe(engine::TypeBuilder<LevelStage>& type);

    void Show(const LevelLayout& layout);

private:
    void Stretch(float length);

    engine::Ref<engine::Transform> _finish;
    engine::Ref<engine::MeshRenderer> _track;
    std::vector<engine::Ref<engine::MeshRenderer>> _rails;
    engine::Ref<engine::MeshRenderer> _water;
    std::vector<engine::Ref<engine::MeshRenderer>> _islands;
    engine::Ref<engine::Camera> _camera;
};

}  // namespace midges
