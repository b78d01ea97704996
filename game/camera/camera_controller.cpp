/*
 * Moves the camera along world z after the followed transform: Start stores the gap between the
 * two and Update restores it, so _playerTransform must be set before Start.
 */
#include "game/camera/camera_controller.h"

#include "game/state/game_flow.h"

namespace midges {

void CameraController::Describe(engine::TypeBuilder<CameraController>& type) {
    type.Field("_playerTransform", &CameraController::_playerTransform)
        .Field("_lerpIsOn", &CameraController::_lerpIsOn)
        .Field("_lerpSpeed", &CameraController::_lerpSpeed);
}

void CameraController::Start() {
    offset = GetTransform().Position() - _playerTransform->Position();
}

void CameraController::Update() {
    if (StateOf(GetObject().GetWorld()) == GameState::GameOver) return;
    engine::Transform& self = GetTransform();
    const engine::Vector3 current = self.Position();
    const engine::Vector3 goal{current.x, current.y, _playerTransform->Position().z + offset.z};
    if (!_lerpIsOn) {
        self.SetPosition(goal);
    } else {
        // The share is per call, whatever the frame time: at 0.1 a gap of 2 becomes 1.8, then
        // 1.62.
        self.SetPosition(current + (goal - current) * engine::Clamp01(_lerpSpeed));
    }
}

}  // namespace midges
