/*
 * Turns mesh and sprite names into device ids: a name is looked up in its cache first, and on a
 * miss its data is made or fetched, uploaded and remembered.
 */
#include "engine/render/render_resources.h"

#include "engine/core/log.h"
#include "engine/render/primitive_meshes.h"
#include "engine/scene/scene_object.h"

namespace engine {

MeshId RenderResources::Mesh(std::string_view name, const SceneObject& user) {
    if (const auto found = _meshes.find(name); found != _meshes.end()) return found->second;
    MeshId id = 0;
    if (const std::optional<MeshData> mesh = PrimitiveMesh(name)) {
        id = _device.CreateMesh(*mesh);
    } else {
        Log::Error("Render: mesh '{}' of '{}' does not exist (the meshes are cube, quad, sphere and cylinder)", name,
                   user.Name());
    }
    // Failures are stored too, so a bad name is neither searched for nor logged again.
    _meshes.emplace(name, id);
    return id;
}

TextureId RenderResources::Texture(std::string_view sprite, const SceneObject& user) {
    // Leaves before the cache is touched, so a sprite asked for too early can still resolve once
    // an image source is set.
    if (sprite.empty() || !_images) return NoTexture;
    if (const auto found = _textures.find(sprite); found != _textures.end()) return found->second;
    TextureId id = NoTexture;
    if (const std::optional<ImageData> image = _images(sprite)) {
        id = _device.CreateTexture(*image);
    } else {
        Log::Error("Render: sprite '{}' of '{}' has no image", sprite, user.Name());
    }
    _textures.emplace(sprite, id);
    return id;
}

}  // namespace engine
