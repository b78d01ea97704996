/*
 * Places the swarm's counter each frame by working with label boxes projected to the screen.
 * LateUpdate gathers the boxes of the other labels, shifts the wanted place sideways into view,
 * and asks ClearHeight for a height that covers none of them. It then eases towards that height,
 * as long as the eased place is clear too, and corrects the sideways shift once more. The height
 * reached is kept in _lift for the next frame.
 */
#include "game/flock/swarm_counter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/world.h"
#include "game/flock/swarm.h"

namespace midges {
namespace {

// The bundled bold face's glyphs run about this wide and its capitals this tall, in em; the
// box is padded a little so that two labels never touch.
constexpr float kAdvanceEm = 0.75f;
constexpr float kCapHeightEm = 0.73f;
constexpr float kPaddingEm = 0.1f;
// The search for a clear height, in world units.
constexpr float kStep = 0.02f;
// The share of the way to a new height covered per frame, when the way is clear.
constexpr float kEase = 0.25f;

}  // namespace

void SwarmCounter::Describe(engine::TypeBuilder<SwarmCounter>& type) {
    type.Field("_camera", &SwarmCounter::_camera)
        .Field("_height", &SwarmCounter::_height)
        .Field("_lowest", &SwarmCounter::_lowest)
        .Field("_highest", &SwarmCounter::_highest);
}

std::optional<engine::Rect> SwarmCounter::ScreenBox(const engine::Camera& camera, const engine::TextMesh3D& label,
                                                    engine::Vector3 position) {
    const float size = label.fontSize * label.characterSize;
    // The text "12" is taken as 0.75 * 2 + 0.1 = 1.6 em wide, so half of it is 0.8 times the size.
    const float halfWidth = 0.5f * (kAdvanceEm * static_cast<float>(label.Text().size()) + kPaddingEm) * size;
    const float halfHeight = 0.5f * (kCapHeightEm + kPaddingEm) * size;
    const engine::Quaternion rotation = label.GetTransform().Rotation();
    // The bounds start inside out, so the first corner sets both.
    engine::Vector2 low(std::numeric_limits<float>::max());
    engine::Vector2 high(std::numeric_limits<float>::lowest());
    for (const float x : {-halfWidth, halfWidth}) {
        for (const float y : {-halfHeight, halfHeight}) {
            const engine::Vector3 screen = camera.WorldToScreenPoint(position + rotation * engine::Vector3(x, y, 0.0f));
            // One corner at or before the near plane voids the whole box. Callers then treat the
            // label as covering nothing and needing no shift.
            if (screen.z <= camera.nearClipPlane) return std::nullopt;
            low = glm::min(low, engine::Vector2(screen));
            high = glm::max(high, engine::Vector2(screen));
        }
    }
    return engine::Rect{low.x, low.y, high.x - low.x, high.y - low.y};
}

float SwarmCounter::IntoView(const engine::Camera& camera, const engine::TextMesh3D& label,
                             engine::Vector3 position) {
    const std::optional<engine::Rect> box = ScreenBox(camera, label, position);
    // The width is a divisor below, so a flat box gets no shift.
    if (!box || box->width <= 0.0f) return 0.0f;
    const engine::Rect view = camera.PixelRect();
    float pixels = 0.0f;
    // The left edge is tested first, so a box that sticks out on both sides is lined up with the
    // left one.
    if (box->x < view.x) {
        pixels = view.x - box->x;
    } else if (box->x + box->width > view.x + view.width) {
        pixels = view.x + view.width - (box->x + box->width);
    }
    const float width = (kAdvanceEm * static_cast<float>(label.Text().size()) + kPaddingEm) * label.fontSize *
                        label.characterSize;
    // The box's own width gives the scale from pixels to world units: a label 0.4 wide that shows
    // 80 pixels wide and sticks out 20 pixels on the left moves by 20 * 0.4 / 80 = 0.1.
    return pixels * width / box->width;
}

bool SwarmCounter::IsClear(const engine::Camera& camera, const engine::TextMesh3D& label, engine::Vector3 at,
                           const std::vector<engine::Rect>& others) const {
    const std::optional<engine::Rect> box = ScreenBox(camera, label, at);
    return !box || std::none_of(others.begin(), others.end(), [&](const engine::Rect& o) { return box->Overlaps(o); });
}

float SwarmCounter::ClearHeight(const engine::Camera& camera, const engine::TextMesh3D& label,
                                engine::Vector3 leader, const std::vector<engine::Rect>& others) const {
    const auto clear = [&](float h) { return IsClear(camera, label, leader + engine::Vector3(0.0f, h, 0.0f), others); };
    if (clear(_height)) return _height;
    // Enough steps to reach the farther limit: with heights 0.3, 0.12 and 0.9 that is 0.6 / 0.02,
    // about 30.
    const int steps = static_cast<int>(std::ceil(std::max(_height - _lowest, _highest - _height) / kStep));
    for (int i = 1; i <= steps; ++i) {
        // The lower candidate comes first, so 0.28 wins over 0.32 when both are clear. Once one
        // side passes its limit, the other goes on alone.
        for (const float h : {_height - kStep * static_cast<float>(i), _height + kStep * static_cast<float>(i)}) {
            if (h >= _lowest && h <= _highest && clear(h)) return h;
        }
    }
    // With no clear height in range, the counter takes its usual place and overlaps.
    return _height;
}

void SwarmCounter::LateUpdate() {
    engine::World& world = GetObject().GetWorld();
    const ISwarm* swarm = ISwarm::Of(world);
    const engine::Transform* leader = swarm != nullptr ? swarm->Leader() : nullptr;
    const engine::TextMesh3D* label = GetObject().GetComponent<engine::TextMesh3D>();
    const engine::Camera* camera = _camera.Get();
    if (leader == nullptr || label == nullptr || camera == nullptr) return;

    std::vector<engine::Rect> others;
    for (const engine::TextMesh3D* other : engine::TextMesh3D::AllEnabled(world)) {
        // The counter must skip its own box, or it would try to avoid itself.
        if (other == label || other->Text().empty()) continue;
        if (const std::optional<engine::Rect> box = ScreenBox(*camera, *other, other->GetTransform().Position())) {
            others.push_back(*box);
        }
    }
    engine::Vector3 base = leader->Position();
    // The sideways shift comes before the height search, because which labels are in the way
    // depends on x.
    base.x += IntoView(*camera, *label, base + engine::Vector3(0.0f, _height, 0.0f));
    const float target = ClearHeight(*camera, *label, base, others);
    float lift = target;
    if (_lift) {
        // From 0.3 towards 0.5 the counter goes to 0.35, then 0.3875. If the eased place would
        // cover a label, it jumps straight to the target; with no earlier lift it starts there.
        const float eased = *_lift + (target - *_lift) * kEase;
        if (IsClear(*camera, *label, base + engine::Vector3(0.0f, eased, 0.0f), others)) lift = eased;
    }
    _lift = lift;
    engine::Vector3 at = base + engine::Vector3(0.0f, lift, 0.0f);
    // Its depth at the height it took differs a little from the one the move was measured at.
    at.x += IntoView(*camera, *label, at);
    GetTransform().SetPosition(at);
}

}  // namespace midges
