/*
 * Copies the visible state of the world into flat draw arrays in three passes. Cameras must be
 * gathered first, because the canvas pass turns camera pointers into indices through the order
 * they leave behind. The scene pass records lights, renderers, live particle effects and 3D labels
 * in the order their enabled sets give, without sorting. The canvas pass walks each root canvas
 * and emits a draw for each enabled image or text label. Every draw array is cleared before it is
 * refilled.
 */
#include "engine/ui/render_list.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/renderers.h"
#include "engine/ui/ui_walk.h"

namespace engine {

void RenderList::Gather(World& world) {
    GatherCameras(world);
    GatherScene(world);
    GatherCanvases(world);
}

void RenderList::GatherCameras(World& world) {
    // An insertion sort: stable like std::stable_sort, but without its scratch buffer, and
    // there are only a few cameras.
    _cameraOrder.clear();
    for (const Camera* camera : Camera::AllEnabled(world)) {
        // Equal depths stop the search, so cameras of one depth keep their incoming order: depths
        // 2, 0, 2 become 0, 2, 2 with the first 2 still ahead.
        auto at = _cameraOrder.end();
        while (at != _cameraOrder.begin() && (*(at - 1))->depth > camera->depth) --at;
        _cameraOrder.insert(at, camera);
    }
    _cameras.clear();
    for (const Camera* camera : _cameraOrder) {
        _cameras.push_back({camera->ViewMatrix(), camera->ProjectionMatrix(), camera->PixelRect(),
                            camera->backgroundColor, camera->depth});
    }
}

int RenderList::CameraIndex(const Camera* camera) const {
    const auto found = std::find(_cameraOrder.begin(), _cameraOrder.end(), camera);
    // A null camera, or one that is not enabled, is not in the list and gives -1.
    return found == _cameraOrder.end() ? -1 : static_cast<int>(found - _cameraOrder.begin());
}

void RenderList::GatherScene(World& world) {
    _lights.clear();
    for (const Light* light : Light::AllEnabled(world)) {
        const Transform& t = light->GetTransform();
        _lights.push_back(
            {light->kind, t.Position(), t.Forward(), light->color, light->intensity, light->range});
    }
    _meshes.clear();
    _sprites.clear();
    for (const Renderer* renderer : EnabledSet<Renderer>::Of(world).Items()) {
        const Matrix4& world = renderer->GetTransform().LocalToWorld();
        // The static_cast checks nothing and relies on Kind alone: whatever is not Mesh is read as
        // a SpriteRenderer, so a further kind would need its own branch.
        if (renderer->Kind() == RendererKind::Mesh) {
            const auto& mesh = static_cast<const MeshRenderer&>(*renderer);
            _meshes.push_back({world, mesh.mesh, &mesh.GetMaterial(), mesh.sortingOrder});
        } else {
            const auto& sprite = static_cast<const SpriteRenderer&>(*renderer);
            _sprites.push_back(
                {world, sprite.sprite, sprite.size, &sprite.GetMaterial(), sprite.sortingOrder});
        }
    }
    _particles.clear();
    for (const ParticleEffect* effect : ParticleEffect::AllEnabled(world)) {
        ParticleBody body = effect->Body();
        if (AliveParticleCount(body) > 0) _particles.push_back(body);
    }
    _labels.clear();
    for (const TextMesh3D* label : TextMesh3D::AllEnabled(world)) {
        _labels.push_back({label->GetTransform().LocalToWorld(), label->Text(), label->fontSize,
                           label->characterSize, label->color, label->alignment});
    }
}

void RenderList::GatherCanvases(World& world) {
    Canvas::RootCanvasesInDrawOrder(world, _rootCanvases);
    _canvases.clear();
    _ui.clear();
    for (const Canvas* canvas : _rootCanvases) {
        // Taken before the push, so it is the slot this canvas is about to fill; the elements
        // walked below store it.
        const int index = static_cast<int>(_canvases.size());
        const RenderMode mode = canvas->EffectiveMode();
        const Camera* camera = mode == RenderMode::ScreenSpaceOverlay ? nullptr : canvas->EventCamera();
        _canvases.push_back({mode, canvas->GetTransform().LocalToWorld(), CameraIndex(camera),
                             canvas->planeDistance, canvas->sortingOrder});
        WalkCanvas(*canvas, [&](const UiElement& element) {
            for (Component* c : element.object->Components()) {
                if (!c->IsEnabled()) continue;
                // A fresh draw for each component keeps one's fields out of the next. An object
                // with both an image and a label gives two draws, in component order.
                UiDraw draw;
                if (const auto* image = dynamic_cast<const Image*>(c)) {
                    draw.kind = UiDraw::Kind::Image;
                    draw.color = image->color;
                    draw.sprite = image->sprite;
                    draw.fillMethod = image->fillMethod;
                    draw.fillAmount = image->FillAmount();
                } else if (const auto* label = dynamic_cast<const TextLabel*>(c)) {
                    draw.kind = UiDraw::Kind::Text;
                    draw.color = label->color;
                    draw.text = label->Text();
                    draw.fontSize = label->fontSize;
                    draw.alignment = label->alignment;
                } else {
                    continue;
                }
                draw.canvas = index;
                draw.rect = element.frame.CanvasRect();
                draw.scale = element.frame.scale;
                draw.alpha = element.alpha;
                // The fade is folded into the colour: alpha 0.8 under a fade of 0.5 becomes 0.4.
                // Since draw.alpha holds the fade alone, applying both would fade twice.
                draw.color.a *= element.alpha;
                _ui.push_back(draw);
            }
        });
    }
}

}  // namespace engine
