/*
 * Checks mesh and image data, copies it into GL objects and hands back integer ids, and keeps one
 * growable buffer type for per-frame vertices. Both stores refuse bad input before their first GL
 * call for it, so a refused mesh or image leaves no GL object and no id behind. Ids are positions
 * in a vector that only grows, so an id stays valid as long as its store. Constructors,
 * destructors and uploads call GL directly and need the context to be current.
 */
#include "backends/gles3/gpu_resources.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "backends/gles3/shader_sources.h"

namespace backend {
namespace {

// The checks run in order and fail throws, so each one can rely on those before it. Normals are
// required, while uvs may be missing altogether but not in part.
void CheckMesh(const engine::MeshData& mesh) {
    const auto fail = [&](const std::string& what) {
        throw std::invalid_argument("gles3: mesh '" + mesh.name + "': " + what);
    };
    const size_t count = mesh.positions.size();
    if (count == 0) fail("positions is empty");
    if (mesh.normals.size() != count) {
        fail("normals has " + std::to_string(mesh.normals.size()) + " entries for " + std::to_string(count) +
             " positions");
    }
    if (!mesh.uvs.empty() && mesh.uvs.size() != count) {
        fail("uvs has " + std::to_string(mesh.uvs.size()) + " entries for " + std::to_string(count) + " positions");
    }
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) {
        fail("indices has " + std::to_string(mesh.indices.size()) + " entries, not whole triangles");
    }
    // Keeps the GPU from reading past the vertex buffer: with 4 positions, index 3 passes and
    // index 4 is refused.
    for (size_t i = 0; i < mesh.indices.size(); ++i) {
        if (mesh.indices[i] >= count) {
            fail("indices[" + std::to_string(i) + "] is " + std::to_string(mesh.indices[i]) + ", past the " +
                 std::to_string(count) + " positions");
        }
    }
}

// Uploaded byte for byte as the interleaved vertex. Stride and offsets come from sizeof and
// offsetof, so reordering fields is harmless, but changing a field's component count also means
// changing its attribute call in Create.
struct Vertex {
    engine::Vector3 position;
    engine::Vector3 normal;
    engine::Vector2 uv;
};

// The next mip level: each texel the mean of the 2 x 2 it covers; an odd last row or column
// drops out, and a side of 1 stays 1.
std::vector<uint8_t> HalfSize(const std::vector<uint8_t>& pixels, int width, int height) {
    const int w = std::max(width / 2, 1);
    const int h = std::max(height / 2, 1);
    std::vector<uint8_t> half(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // The clamp matters only for a side of 1, where 2 * y + 1 would be row 1 of a one-row image;
    // row 0 is then averaged with itself.
    const auto at = [&](int x, int y, int channel) {
        return pixels[(static_cast<size_t>(std::min(y, height - 1)) * static_cast<size_t>(width) +
                       static_cast<size_t>(std::min(x, width - 1))) * 4 + static_cast<size_t>(channel)];
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 4; ++c) {
                const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                at(2 * x + 1, 2 * y + 1, c);
                // Adding 2 rounds to nearest: 255, 255, 255 and 254 sum to 1019 and give 255, not
                // 254. The largest result is 1022 / 4 = 255, which fits the byte.
                half[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 +
                     static_cast<size_t>(c)] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return half;
}

// The mip chain is made here, not by glGenerateMipmap: on a software renderer that draws each
// level with a shader it compiles first, tens of milliseconds before the first frame.
GLuint MakeTexture(GLsizei width, GLsizei height, const uint8_t* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    std::vector<uint8_t> level(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // GL treats a mipmapped texture as incomplete unless its levels run down to 1 x 1, each side
    // halved and rounded down as here: 5 x 3, 2 x 1, 1 x 1. A 1 x 1 image skips the loop.
    for (GLint mip = 1; width > 1 || height > 1; ++mip) {
        level = HalfSize(level, width, height);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
        glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

MeshStore::~MeshStore() {
    for (GpuMesh& mesh : _meshes) {
        glDeleteVertexArrays(1, &mesh.vertexArray);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }
}

engine::MeshId MeshStore::Create(const engine::MeshData& mesh) {
    CheckMesh(mesh);
    std::vector<Vertex> vertices(mesh.positions.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        // Missing uvs become (0, 0), so meshes with and without them share one vertex layout.
        vertices[i] = {mesh.positions[i], mesh.normals[i], mesh.uvs.empty() ? engine::Vector2(0.0f) : mesh.uvs[i]};
    }
    GpuMesh gpu;
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    gpu.closed = mesh.closed;
    glGenVertexArrays(1, &gpu.vertexArray);
    // Bound before the index buffer because the vertex array records the element buffer binding
    // and the attribute pointers made below.
    glBindVertexArray(gpu.vertexArray);
    glGenBuffers(1, &gpu.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const auto attribute = [](GLuint location, GLint size, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
    };
    attribute(shaders::MeshPosition, 3, offsetof(Vertex, position));
    attribute(shaders::MeshNormal, 3, offsetof(Vertex, normal));
    attribute(shaders::MeshUv, 2, offsetof(Vertex, uv));
    // Unbound so that a later element buffer binding cannot replace this mesh's indices.
    glBindVertexArray(0);
    _meshes.push_back(gpu);
    // The size after the push, so the first mesh gets id 1 and Get subtracts 1.
    return static_cast<engine::MeshId>(_meshes.size());
}

const GpuMesh& MeshStore::Get(engine::MeshId id) const {
    if (id == 0 || id > _meshes.size()) throw std::out_of_range("gles3: no mesh has id " + std::to_string(id));
    // The reference lasts only until the next Create, which may move the vector's elements.
    return _meshes[id - 1];
}

TextureStore::TextureStore() {
    // White samples as 1.0 in each channel, so multiplying by it leaves a colour unchanged.
    const uint8_t white[4] = {255, 255, 255, 255};
    _textures.push_back(MakeTexture(1, 1, white));
}

TextureStore::~TextureStore() { glDeleteTextures(static_cast<GLsizei>(_textures.size()), _textures.data()); }

engine::TextureId TextureStore::Create(const engine::ImageData& image) {
    const size_t expected = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
    // The sign tests are needed beside the size test: -1 x -1 wraps round to an expected 4 bytes,
    // which a 4-byte image would match.
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != expected) {
        throw std::invalid_argument("gles3: texture '" + image.name + "': " + std::to_string(image.pixels.size()) +
                                    " bytes of pixels for " + std::to_string(image.width) + " x " +
                                    std::to_string(image.height) + " RGBA");
    }
    _textures.push_back(MakeTexture(image.width, image.height, image.pixels.data()));
    return static_cast<engine::TextureId>(_textures.size() - 1);
}

GLuint TextureStore::Get(engine::TextureId id) const {
    // Unlike a mesh id, 0 is valid here and gives the white pixel.
    if (id >= _textures.size()) throw std::out_of_range("gles3: no texture has id " + std::to_string(id));
    return _textures[id];
}

StreamBuffer::StreamBuffer() { glGenBuffers(1, &_buffer); }

StreamBuffer::~StreamBuffer() { glDeleteBuffers(1, &_buffer); }

void StreamBuffer::Upload(const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    if (bytes > _capacity) {
        // Half as much again is reserved so that slow growth does not reallocate each time: 1000
        // bytes reserve 1500, and later uploads up to 1500 reuse them. The buffer's name stays the
        // same, so vertex arrays that refer to it still hold.
        _capacity = bytes + bytes / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity), nullptr, GL_STREAM_DRAW);
    }
    // Writes from the start and leaves older bytes beyond the new data, so draws must count only
    // what was last uploaded. With no bytes, data is not read.
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace backend
