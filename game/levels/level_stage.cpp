/*
 * Applies a level's layout to the scene's existing objects. Show is the entry point: it stretches
 * the track first when a length is given, then recolours renderers and camera, skipping absent
 * references and unset colours. Positions and scales are set outright, not added to, so showing
 * another layout does not build on the previous stretch.
 */
#include "game/levels/level_stage.h"

#include "engine/runtime/trace.h"
#include "game/levels/level_layout.h"

namespace midges {
namespace {

void Paint(engine::Renderer* renderer, engine::Color color) {
    if (renderer != nullptr && color.a > 0.0f) renderer->GetMaterial().SetColor(color);
}

}  // namespace

void LevelStage::Describe(engine::TypeBuilder<LevelStage>& type) {
    type.Field("_finish", &LevelStage::_finish)
        .Field("_track", &LevelStage::_track)
        .Field("_rails", &LevelStage::_rails)
        .Field("_water", &LevelStage::_water)
        .Field("_islands", &LevelStage::_islands)
        .Field("_camera", &LevelStage::_camera);
}

void LevelStage::Show(const LevelLayout& layout) {
    // The default length 0 skips the stretch, so finish, track and rails keep their place in the
    // scene.
    if (layout.Length() > 0.0f) Stretch(layout.Length());
    Paint(_track.Get(), layout.trackColor);
    for (const engine::Ref<engine::MeshRenderer>& rail : _rails) Paint(rail.Get(), layout.railColor);
    Paint(_water.Get(), layout.waterColor);
    for (const engine::Ref<engine::MeshRenderer>& island : _islands) Paint(island.Get(), layout.islandColor);
    if (engine::Camera* camera = _camera.Get()) {
        if (layout.skyColor.a > 0.0f) camera->skyColor = layout.skyColor;
        if (layout.horizonColor.a > 0.0f) camera->backgroundColor = layout.horizonColor;
    }
}

void LevelStage::Stretch(float length) {
    if (engine::Transform* finish = _finish.Get()) {
        engine::Vector3 at = finish->Position();
        at.z = length;
        finish->SetPosition(at);
    }
    const float centre = length * 0.5f;
    // For length 50 the centre is 25 and the span 50 + 2 * 4 = 58, so a part one unit long at
    // scale 1 reaches from z = -4 to 54.
    const float span = length + 2.0f * kTrackMargin;
    const auto stretch = [&](engine::Renderer* part) {
        if (part == nullptr) return;
        engine::Transform& t = part->GetTransform();
        engine::Vector3 at = t.Position();
        at.z = centre;
        t.SetPosition(at);
        engine::Vector3 scale = t.LocalScale();
        scale.z = span;
        t.SetLocalScale(scale);
    };
    stretch(_track.Get());
    for (const engine::Ref<engine::MeshRenderer>& rail : _rails) stretch(rail.Get());
    engine::Trace::Emit("level_stage", {{"length", length}});
}

}  // namespace midges
