/*
 * Flattens a world into the lists of a frame packet, one pass each for cameras, lights, renderers
 * and particles. Renderers go through two stages: each is first reduced to a small sort key with
 * its mesh and texture already resolved, and after the sort the matrices and colours are written
 * in draw order. A batch is therefore just a start and a count into the packet's instances. The
 * scratch lists hold plain pointers to components and are cleared before each refill, so their
 * contents matter only during one call.
 */
#include "engine/render/scene_gather.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/light.h"
#include "engine/render/particle_effect.h"
#include "engine/render/render_resources.h"
#include "engine/render/renderers.h"
#include "engine/scene/enabled_set.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Opaque first, grouped by mesh and texture; then transparent in sorting order, then in the
// order gathered, since they blend over what is behind them.
bool DrawsBefore(const auto& a, const auto& b) {
    if (a.transparent != b.transparent) return b.transparent;
    if (a.transparent) {
        // Transparent draws with orders 2, 0, 2, gathered in that sequence, come out as the
        // second, the first, the third.
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    } else {
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.tintMask != b.tintMask) return b.tintMask;
    }
    // Each draw has its own index, so no two compare equal and the sorted order is fully
    // determined.
    return a.instance < b.instance;
}

// Compared with the newest batch only, so equal draws merge only when adjacent. Transparent draws
// of one order that alternate between two textures each get their own batch.
bool SameBatch(const InstanceBatch& batch, const auto& draw) {
    return batch.mesh == draw.mesh && batch.texture == draw.texture && batch.tintMask == draw.tintMask &&
           batch.transparent == draw.transparent && batch.sortingOrder == draw.sortingOrder;
}

PacketInstance ToInstance(const Renderer& renderer) {
    Matrix4 localToWorld = renderer.GetTransform().LocalToWorld();
    if (renderer.Kind() == RendererKind::Sprite) {
        // Multiplied on the right, so the size applies in the sprite's own space before the
        // object's transform: size (2, 0.5) under a scale of 3 covers 6 by 1.5 units.
        localToWorld = glm::scale(localToWorld, Vector3(static_cast<const SpriteRenderer&>(renderer).size, 1.0f));
    }
    return {localToWorld, renderer.GetMaterial().GetColor()};
}

}  // namespace

void SceneGather::Gather(World& world, RenderResources& resources, FramePacket& packet) {
    const Display& display = world.GetServices().Local<Display>();
    packet.width = display.width;
    packet.height = display.height;
    GatherCameras(world, packet);
    GatherLights(world, packet);
    GatherRenderers(world, resources, packet);
    GatherParticles(world, packet);
}

void SceneGather::GatherCameras(World& world, FramePacket& packet) {
    // An insertion sort: stable like std::stable_sort, but without its scratch buffer, and
    // there are only a few cameras.
    _cameraOrder.clear();
    for (const Camera* camera : Camera::AllEnabled(world)) {
        auto at = _cameraOrder.end();
        while (at != _cameraOrder.begin() && (*(at - 1))->depth > camera->depth) --at;
        _cameraOrder.insert(at, camera);
    }
    for (const Camera* camera : _cameraOrder) {
        const Rect pixels = camera->PixelRect();
        // The empty() test runs before the push, so it is true only for the first camera, the one
        // with the lowest depth.
        packet.cameras.push_back({camera->ViewMatrix(), camera->ProjectionMatrix(),
                                  {pixels.x, pixels.y, pixels.width, pixels.height}, camera->backgroundColor,
                                  packet.cameras.empty(), camera->skyColor, camera->farClipPlane});
    }
}

void SceneGather::GatherLights(World& world, FramePacket& packet) {
    for (const Light* light : Light::AllEnabled(world)) {
        const Transform& t = light->GetTransform();
        const auto kind = light->kind == LightKind::Point ? PacketLight::Kind::Point : PacketLight::Kind::Directional;
        packet.lights.push_back({kind, t.Position(), t.Forward(), light->color, light->intensity, light->range});
    }
}

void SceneGather::GatherRenderers(World& world, RenderResources& resources, FramePacket& packet) {
    _draws.clear();
    _renderers.clear();
    for (const Renderer* renderer : EnabledSet<Renderer>::Of(world).Items()) {
        const SceneObject& object = renderer->GetObject();
        const Material& material = renderer->GetMaterial();
        Draw draw;
        if (renderer->Kind() == RendererKind::Mesh) {
            draw.mesh = resources.Mesh(static_cast<const MeshRenderer&>(*renderer).mesh, object);
            draw.texture = resources.Texture(material.Texture(), object);
            // Without a texture the mask flag is dropped, so the draw can share a batch with other
            // untextured ones.
            draw.tintMask = material.TintMask() && draw.texture != NoTexture;
        } else {
            draw.mesh = resources.Mesh("quad", object);
            draw.texture = resources.Texture(static_cast<const SpriteRenderer&>(*renderer).sprite, object);
        }
        // Skipped before an index is taken, so that draw.instance keeps matching the position in
        // _renderers.
        if (draw.mesh == 0) continue;
        draw.transparent = material.GetColor().a < 1.0f;
        // Opaque draws are sorted without regard to sortingOrder, but SameBatch compares it;
        // zeroing it keeps differing orders from splitting their batches.
        draw.sortingOrder = draw.transparent ? renderer->sortingOrder : 0;
        draw.instance = static_cast<uint32_t>(_renderers.size());
        _draws.push_back(draw);
        _renderers.push_back(renderer);
    }
    // In place: std::stable_sort would allocate its buffer every frame; the gather order breaks
    // ties instead.
    std::sort(_draws.begin(), _draws.end(), [](const Draw& a, const Draw& b) { return DrawsBefore(a, b); });
    for (const Draw& draw : _draws) {
        const auto at = static_cast<uint32_t>(packet.instances.size());
        packet.instances.push_back(ToInstance(*_renderers[draw.instance]));
        // Sorted opaque draws of meshes 1, 1, 2 in an empty packet give two batches: start 0 with
        // count 2, and start 2 with count 1.
        if (packet.batches.empty() || !SameBatch(packet.batches.back(), draw)) {
            packet.batches.push_back(
                {draw.mesh, draw.texture, draw.transparent, draw.sortingOrder, at, 0, draw.tintMask});
        }
        ++packet.batches.back().instanceCount;
    }
}

void SceneGather::GatherParticles(World& world, FramePacket& packet) {
    for (const ParticleEffect* effect : ParticleEffect::AllEnabled(world)) {
        ParticleBody body = effect->Body();
        if (AliveParticleCount(body) > 0) packet.particles.push_back(std::move(body));
    }
}

}  // namespace engine
