/*
 * Turns a world's labels and canvases into flat packet entries, appended in the order they are to
 * be drawn. The 3D labels go in first, each with its own world matrix. Each root canvas is then
 * reduced to one canvas-to-clip matrix and its tree is walked, and every enabled image or text
 * label found adds one item that names its canvas by index. A canvas that gets no matrix is
 * skipped with its whole tree. Item order is therefore canvas order, then walk order, then the
 * order of components on one object.
 */
#include "engine/ui/ui_gather.h"

#include <glm/gtc/matrix_transform.hpp>
#include <optional>

#include "engine/render/camera.h"
#include "engine/render/render_resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_walk.h"

namespace engine {
namespace {

TextAlign AlignOf(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left:
            return TextAlign::Left;
        case TextAlignment::Right:
            return TextAlign::Right;
        case TextAlignment::Center:
            break;
    }
    // Center leaves the switch by break, so it shares this return with any value outside the
    // enumerators.
    return TextAlign::Center;
}

FillKind FillOf(FillMethod method) {
    switch (method) {
        case FillMethod::Horizontal:
            return FillKind::Horizontal;
        case FillMethod::Vertical:
            return FillKind::Vertical;
        case FillMethod::Radial360:
            return FillKind::Radial360;
        case FillMethod::None:
            break;
    }
    return FillKind::None;
}

// A camera canvas lies on the plane planeDistance in front of its camera, a pixel of it over
// each pixel of the screen.
Matrix4 CameraPlaneToWorld(const Camera& camera, float distance) {
    // The world position of screen pixel (0, 0) at this depth; the two axes below are differences
    // from it, each one pixel long in world units.
    const Vector3 origin = camera.ScreenToWorldPoint({0, 0, distance});
    Matrix4 m(1.0f);
    m[0] = Vector4(camera.ScreenToWorldPoint({1, 0, distance}) - origin, 0.0f);
    m[1] = Vector4(camera.ScreenToWorldPoint({0, 1, distance}) - origin, 0.0f);
    m[2] = Vector4(camera.GetTransform().Forward(), 0.0f);
    // Canvas point (200, 50, 0) thus becomes origin + 200 * m[0] + 50 * m[1]. The axes carry w = 0
    // and only this column carries 1, so the origin is added once.
    m[3] = Vector4(origin, 1.0f);
    return m;
}

// None for a canvas that nothing sees (a world canvas without a camera).
std::optional<PacketCanvas> CanvasToClip(const Canvas& canvas, const FramePacket& packet) {
    const Camera* camera = canvas.EventCamera();
    switch (canvas.EffectiveMode()) {
        case RenderMode::ScreenSpaceOverlay:
            // Overlay coordinates are pixels with y upwards: at a width of 1920, x = 0 maps to -1,
            // 960 to 0 and 1920 to 1.
            return PacketCanvas{glm::ortho(0.0f, static_cast<float>(packet.width), 0.0f,
                                           static_cast<float>(packet.height)),
                                false};
        case RenderMode::ScreenSpaceCamera:
            // Read from right to left: canvas pixel to world, world to view, view to clip.
            return PacketCanvas{camera->ProjectionMatrix() * camera->ViewMatrix() *
                                    CameraPlaneToWorld(*camera, canvas.planeDistance),
                                true};
        case RenderMode::WorldSpace:
            if (camera == nullptr) return std::nullopt;
            return PacketCanvas{
                camera->ProjectionMatrix() * camera->ViewMatrix() * canvas.GetTransform().LocalToWorld(), true};
    }
    return std::nullopt;
}

}  // namespace

void UiGather::Gather(World& world, RenderResources& resources, FramePacket& packet) {
    GatherWorldTexts(world, packet);
    Canvas::RootCanvasesInDrawOrder(world, _rootCanvases);
    for (const Canvas* canvas : _rootCanvases) GatherCanvas(*canvas, resources, packet);
}

void UiGather::GatherWorldTexts(World& world, FramePacket& packet) {
    for (const TextMesh3D* label : TextMesh3D::AllEnabled(world)) {
        // The label's size is a product, so a fontSize of 40 with a characterSize of 0.1 gives 4.
        packet.worldTexts.push_back({label->GetTransform().LocalToWorld(), packet.AddText(label->Text()),
                                     label->fontSize * label->characterSize, label->color,
                                     AlignOf(label->alignment)});
    }
}

void UiGather::GatherCanvas(const Canvas& canvas, RenderResources& resources, FramePacket& packet) {
    const std::optional<PacketCanvas> placed = CanvasToClip(canvas, packet);
    if (!placed) return;
    // Taken before the push, so it is the position the new canvas will have. Skipped canvases
    // leave no gap: if the second of three is unseen, the others get 0 and 1 in an empty packet.
    const auto index = static_cast<uint32_t>(packet.canvases.size());
    packet.canvases.push_back(*placed);
    WalkCanvas(canvas, [&](const UiElement& element) {
        for (Component* c : element.object->Components()) {
            // The walk leaves out inactive objects below the root but does not look at components,
            // so a disabled one is dropped here.
            if (!c->IsEnabled()) continue;
            PacketUiItem item;
            if (const auto* image = dynamic_cast<const Image*>(c)) {
                item.kind = PacketUiItem::Kind::Image;
                item.color = image->color;
                item.texture = resources.Texture(image->sprite, *element.object);
                item.fill = FillOf(image->fillMethod);
                item.fillAmount = image->FillAmount();
            } else if (const auto* label = dynamic_cast<const TextLabel*>(c)) {
                item.kind = PacketUiItem::Kind::Text;
                item.color = label->color;
                item.text = packet.AddText(label->Text());
                // Text follows the vertical scale of its frame: size 24 under a y scale of 1.5 is
                // gathered as 36.
                item.fontSize = label->fontSize * element.frame.scale.y;
                item.align = AlignOf(label->alignment);
                item.fit = label->bestFit;
                item.outline = label->outline;
            } else {
                // Other components must not reach the push below, which would add an item with no
                // kind set.
                continue;
            }
            item.canvas = index;
            const Rect rect = element.frame.CanvasRect();
            item.rect = {rect.x, rect.y, rect.width, rect.height};
            // Scales the item's own copy, so the component keeps its colour: 0.8 under a group
            // alpha of 0.5 gives 0.4. An item faded to 0 is still pushed.
            item.color.a *= element.alpha;
            packet.ui.push_back(item);
        }
    });
}

}  // namespace engine
