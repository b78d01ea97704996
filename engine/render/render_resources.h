#pragma once
// Mesh and texture names resolved to the render device's ids, each once: a primitive mesh
// ("cube", "quad", "sphere", "cylinder") is generated and uploaded on first use, a sprite's
// image comes from the image source a platform sets (decoded files, say). A name that resolves
// to nothing logs one line naming it and the object that asked, the first time, and draws as
// nothing (a mesh) or as plain colour (a sprite). Without an image source sprites are plain
// colour and nothing is logged: the platform draws no textures.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/platform/render_device.h"

namespace engine {

class SceneObject;

class RenderResources {
public:
    using ImageSource = std::function<std::optional<ImageData>(std::string_view sprite)>;

    explicit RenderResources(RenderDevice& device) : _device(device) {}
    RenderResources(const RenderResources&) = delete;
    RenderResources& operator=(const RenderResources&) = delete;

    void SetImageSource(ImageSource source) { _images = std::move(source); }

    // 0 for a name that is no mesh.
    MeshId Mesh(std::string_view name, const SceneObject& user);
    // NoTexture for an empty name, or one that is no image.
    TextureId Texture(std::string_view sprite, const SceneObject& user);

private:
    // Lookups by string_view: a frame's thousands of lookups make no strings.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    using Ids = std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>>;

    RenderDevice& _device;
    ImageSource _images;
    Ids _meshes;    // 0: not a mesh, already reported
    Ids _textures;  // NoTexture: not an image, already reported
};

}  // namespace engine
