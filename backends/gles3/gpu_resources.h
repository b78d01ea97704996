#pragma once
// What the device uploads once and names by id: meshes (vertex arrays with their buffers) and
// textures. Id 0 is never handed out; texture 0 is a white pixel, so untextured draws share
// the textured path.

#include <GLES3/gl3.h>

#include <vector>

#include "engine/platform/render_device.h"

namespace backend {

struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
    bool closed = false;  // as MeshData::closed
};

class MeshStore {
public:
    MeshStore() = default;
    ~MeshStore();
    MeshStore(const MeshStore&) = delete;
    MeshStore& operator=(const MeshStore&) = delete;

    // Throws std::invalid_argument naming the mesh and the field that does not fit.
    engine::MeshId Create(const engine::MeshData& mesh);
    // Throws std::out_of_range for an id this store did not hand out.
    const GpuMesh& Get(engine::MeshId id) const;

private:
    std::vector<GpuMesh> _meshes;  // id - 1
};

class TextureStore {
public:
    TextureStore();
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // Throws std::invalid_argument naming the image when its pixels do not match its size.
    engine::TextureId Create(const engine::ImageData& image);
    // Throws std::out_of_range for an id this store did not hand out.
    GLuint Get(engine::TextureId id) const;

private:
    std::vector<GLuint> _textures;  // by id; [0] the white pixel
};

// A vertex buffer refilled every frame; it grows and never shrinks.
class StreamBuffer {
public:
    StreamBuffer();
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Leaves the buffer bound to GL_ARRAY_BUFFER.
    void Upload(const void* data, size_t bytes);
    GLuint Id() const { return _buffer; }

private:
    GLuint _buffer = 0;
    size_t _capacity = 0;
};

}  // namespace backend
