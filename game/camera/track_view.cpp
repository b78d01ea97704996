#include "game/camera/track_view.h"

#include <algorithm>
#include <cmath>

namespace midges {
namespace {

// Past this a perspective view is a fish-eye: a screen that thin gets cut edges instead.
constexpr float kWidestFieldOfView = 120.0f;

}  // namespace

void TrackView::Describe(engine::TypeBuilder<TrackView>& type) {
    type.Field("_camera", &TrackView::_camera).Field("_halfWidth", &TrackView::_halfWidth).Field("_ahead", &TrackView::_ahead);
}

void TrackView::Start() {
    if (engine::Camera* camera = _camera.Get()) _sceneFieldOfView = camera->fieldOfView;
}

void TrackView::LateUpdate() {
    engine::Camera* camera = _camera.Get();
    if (camera == nullptr) return;
    camera->fieldOfView =
        FieldOfViewFor(camera->ViewMatrix(), camera->Aspect(), _halfWidth, _ahead, _sceneFieldOfView);
}

float TrackView::FieldOfViewFor(const engine::Matrix4& worldToView, float aspect, float halfWidth, float ahead,
                                float least) {
    const engine::Matrix4 viewToWorld = glm::inverse(worldToView);
    const engine::Vector3 eye(viewToWorld[3]);
    float tanHalfWidth = 0.0f;
    for (const float side : {-1.0f, 1.0f}) {
        const engine::Vector3 edge(worldToView * engine::Vector4(eye.x + side * halfWidth, 0.0f, eye.z + ahead, 1.0f));
        // At or behind the eye no angle shows it: the scene's angle stands.
        if (-edge.z <= 1e-4f) return least;
        tanHalfWidth = std::max(tanHalfWidth, std::abs(edge.x) / -edge.z);
    }
    if (aspect <= 0.0f) return least;
    const float needed = 2.0f * glm::degrees(std::atan(tanHalfWidth / aspect));
    return std::max(least, std::min(needed, kWidestFieldOfView));
}

}  // namespace midges
