#pragma once
// The swarm's counter rides above its leader, where the player looks, and keeps out of the way
// of the gates' and blocks' labels: where its place above the leader would cover one of them
// on screen, it rises or sinks to the nearest height at which it covers none; beside a screen
// edge it moves in just far enough to be read whole. The other labels never move. Its text is
// the swarm controller's to write.

#include <optional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/maths.h"
#include "engine/render/camera.h"
#include "engine/render/rect.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/label.h"

namespace midges {

class SwarmCounter final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SwarmCounter>& type);

    void LateUpdate();

    // Where `label` would show at `position`, in screen pixels, from its text and size (a
    // little larger than its glyphs); empty when any of it lies behind the camera.
    static std::optional<engine::Rect> ScreenBox(const engine::Camera& camera, const engine::TextMesh3D& label,
                                                 engine::Vector3 position);

    // The sideways move, in world units, that brings the box of `label` at `position` inside the
    // camera's view from side to side; 0 when it is inside.
    static float IntoView(const engine::Camera& camera, const engine::TextMesh3D& label, engine::Vector3 position);

private:
    // The height above the leader nearest _height at which the counter covers none of `others`.
    float ClearHeight(const engine::Camera& camera, const engine::TextMesh3D& label, engine::Vector3 leader,
                      const std::vector<engine::Rect>& others) const;
    bool IsClear(const engine::Camera& camera, const engine::TextMesh3D& label, engine::Vector3 at,
                 const std::vector<engine::Rect>& others) const;

    engine::Ref<engine::Camera> _camera;
    float _height = 0.3f;  // above the leader, where the counter rides while nothing is in the way
    float _lowest = 0.12f;
    float _highest = 0.9f;
    std::optional<float> _lift;
};

}  // namespace midges
