/*
 * Keeps the debug drawing state in one process-wide object. Draw calls pass through Record, which
 * stamps each shape with the current colour and matrix. RunPass empties the shape list and lets
 * the drawers refill it for Shapes to expose. Nothing here takes a lock.
 */
#include "engine/debug/debug_draw.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct DebugState {
    Color color{1, 1, 1, 1};
    Matrix4 matrix{1.0f};
    std::vector<DebugShape> shapes;
    std::vector<std::pair<int, std::function<void()>>> drawers;
    int nextDrawer = 1;
    bool recording = DebugDraw::kDevelopmentBuild;
};

DebugState& State() {
    static DebugState state;
    return state;
}

void Record(DebugShape::Kind kind, Vector3 center, Vector3 size, float radius) {
    DebugState& state = State();
    if (!state.recording) return;
    DebugShape& shape = state.shapes.emplace_back();
    shape.kind = kind;
    shape.matrix = state.matrix;
    shape.center = center;
    shape.size = size;
    shape.radius = radius;
    shape.color = state.color;
}

}  // namespace

Color DebugDraw::GetColor() {
    return State().color;
}
void DebugDraw::SetColor(Color color) {
    State().color = color;
}
const Matrix4& DebugDraw::GetMatrix() {
    return State().matrix;
}
void DebugDraw::SetMatrix(const Matrix4& matrix) {
    State().matrix = matrix;
}

void DebugDraw::DrawSphere(Vector3 center, float radius) {
    Record(DebugShape::Kind::Sphere, center, Vector3(0.0f), radius);
}

void DebugDraw::DrawCube(Vector3 center, Vector3 size) {
    Record(DebugShape::Kind::Box, center, size, 0.0f);
}

int DebugDraw::AddDrawer(std::function<void()> drawer) {
    DebugState& state = State();
    // Ids count up from 1 and are not reused on removal: after drawer 1 is removed, the next one
    // gets 2.
    state.drawers.emplace_back(state.nextDrawer, std::move(drawer));
    return state.nextDrawer++;
}

void DebugDraw::RemoveDrawer(int id) {
    auto& drawers = State().drawers;
    std::erase_if(drawers, [id](const auto& entry) { return entry.first == id; });
}

void DebugDraw::RunPass() {
    // Only the shapes are cleared; colour and matrix carry over from the previous pass.
    State().shapes.clear();
    // A drawer may add or remove drawers: run over the list as it stood.
    const auto drawers = State().drawers;
    // Because this is a copy, a drawer removed during the pass still runs, and one added waits for
    // the next.
    for (const auto& [id, drawer] : drawers) drawer();
}

void DebugDraw::Reset() {
    // Ids restart at 1 as well, so an id kept from before the reset may name a different drawer.
    State() = DebugState();
}

// The span views the live list, so recording another shape or starting a pass can invalidate it.
std::span<const DebugShape> DebugDraw::Shapes() {
    return State().shapes;
}
bool DebugDraw::IsRecording() {
    return State().recording;
}
void DebugDraw::SetRecording(bool recording) {
    State().recording = recording;
}

}  // namespace engine
