/*
 * Draws frame packets with OpenGL ES 3.0. Submit first lets Prepare check the batches, upload
 * instances, particle bodies and quads, and sort or group what will be drawn, then draws each
 * camera in turn and the UI over them. The draw methods share GL state and the member `_mesh`, the
 * mesh program in use, which DrawCamera has to set before SetLight, SetHaze and the batch draws
 * can run. All text and UI lies in one vertex buffer, world texts first, so later steps need only
 * vertex ranges. A GL context must be current whenever the device is built, used or destroyed.
 */
#include "backends/gles3/gles3_render_device.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "backends/gles3/shader_sources.h"

namespace backend {
namespace {

static_assert(sizeof(engine::PacketInstance) == 80, "instances upload as they stand: a matrix, then a colour");
using engine::ParticleBody;
using engine::ParticleSettings;
static_assert(std::is_standard_layout_v<ParticleBody> && std::is_standard_layout_v<ParticleSettings>,
              "particle bodies upload as they stand");
// BodyAttributes reads `age` as two floats, `burst` as two ints and `lifetime` as four floats, so
// each read runs on into the fields behind. For the four, `jitter` has to sit 12 bytes after
// `lifetime`; a field put in between would reach the shader in its place.
static_assert(offsetof(ParticleBody, emissionEnd) == offsetof(ParticleBody, age) + sizeof(float) &&
                  offsetof(ParticleSettings, maxParticles) == offsetof(ParticleSettings, burst) + sizeof(int32_t) &&
                  offsetof(ParticleSettings, jitter) == offsetof(ParticleSettings, lifetime) + 3 * sizeof(float),
              "the point program reads these fields in pairs and fours");
static_assert(sizeof(engine::ParticleShape) == sizeof(int32_t) && static_cast<int>(engine::ParticleShape::Midge) == 1,
              "the point program reads the shape as an int, 1 a midge");
// Thirteen floats: position 3, uv 2, colour 4, local 2 and params 2, at 4 bytes each, make 52.
static_assert(sizeof(QuadVertex) == 52, "the quad layout below assumes packed floats");

constexpr GLsizei kInstanceStride = sizeof(engine::PacketInstance);
constexpr GLsizei kBodyStride = sizeof(ParticleBody);

// GLSL ES takes #version only at the very start of the source, so the defines go behind it and
// ahead of the body that tests them.
std::string Source(const char* body, const std::string& defines) { return "#version 300 es\n" + defines + body; }

// With a buffer bound to GL_ARRAY_BUFFER, GL takes the pointer argument as a byte offset into that
// buffer, not as an address.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Allocates the texture without contents; Prepare fills it once the atlas reports a change. There
// is a single level, so the minifying filter has to be set: GL's default one wants mipmaps, and
// the texture would count as incomplete.
GLuint MakeFontTexture(const FontAtlas& font) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.Width(), font.Height(), 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

// Records the attribute in the bound vertex array, reading from whatever buffer is bound to
// GL_ARRAY_BUFFER at this moment, so both must be bound first. The divisor is set on each call
// because the particle array switches between 0 and 1 from run to run.
void FloatAttribute(GLuint location, GLint size, GLsizei stride, size_t offset, GLuint divisor) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, Offset(offset));
    glVertexAttribDivisor(location, divisor);
}

void IntAttribute(GLuint location, GLint size, GLenum type, GLsizei stride, size_t offset, GLuint divisor) {
    glEnableVertexAttribArray(location);
    glVertexAttribIPointer(location, size, type, stride, Offset(offset));
    glVertexAttribDivisor(location, divisor);
}

// The bound buffer's bodies from `base` bytes on: one a vertex (divisor 0) or one an instance.
void BodyAttributes(size_t base, GLuint divisor) {
    // The settings are nested in the body, so a field's offset in ParticleSettings counts from
    // here: base, plus this, plus the field's own.
    constexpr size_t settings = offsetof(ParticleBody, settings);
    // A matrix attribute takes four locations in a row, one a column, each 16 bytes after the
    // last.
    for (GLuint column = 0; column < 4; ++column) {
        FloatAttribute(shaders::PointToWorld + column, 4, kBodyStride,
                       base + offsetof(ParticleBody, localToWorld) + column * sizeof(engine::Vector4), divisor);
    }
    IntAttribute(shaders::PointSeed, 1, GL_UNSIGNED_INT, kBodyStride, base + offsetof(ParticleBody, seed), divisor);
    FloatAttribute(shaders::PointAge, 2, kBodyStride, base + offsetof(ParticleBody, age), divisor);
    FloatAttribute(shaders::PointRate, 1, kBodyStride, base + settings + offsetof(ParticleSettings, emissionRate), divisor);
    IntAttribute(shaders::PointCounts, 2, GL_INT, kBodyStride, base + settings + offsetof(ParticleSettings, burst), divisor);
    FloatAttribute(shaders::PointLife, 4, kBodyStride, base + settings + offsetof(ParticleSettings, lifetime), divisor);
    FloatAttribute(shaders::PointSize, 1, kBodyStride, base + settings + offsetof(ParticleSettings, size), divisor);
    FloatAttribute(shaders::PointColor, 4, kBodyStride, base + settings + offsetof(ParticleSettings, color), divisor);
    IntAttribute(shaders::PointShape, 1, GL_INT, kBodyStride, base + settings + offsetof(ParticleSettings, shape), divisor);
}

void SetBlending(bool on) {
    if (on) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
}

void SetDepthTest(bool on) {
    if (on) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

}  // namespace

// Both variants come from the same two sources; POINT_LIGHTS goes to the vertex and the fragment
// shader alike, so that they agree. The uniform lookups need the linked program, so `program` has
// to stay declared ahead of them.
Gles3RenderDevice::MeshProgram::MeshProgram(bool pointLights)
    : program(pointLights ? "mesh with point lights" : "mesh",
              Source(shaders::kMeshVertex, pointLights ? "#define POINT_LIGHTS\n" : "").c_str(),
              Source(shaders::kMeshFragment, pointLights ? "#define POINT_LIGHTS\n" : "").c_str()),
      viewProjection(program.Uniform("uViewProjection")),
      texture(program.Uniform("uTexture")),
      textured(program.Uniform("uTextured")),
      tintMask(program.Uniform("uTintMask")),
      toLight(program.Uniform("uToLight")),
      lightColor(program.Uniform("uLightColor")),
      ambient(program.Uniform("uAmbient")),
      eye(program.Uniform("uEye")),
      haze(program.Uniform("uHaze")),
      hazeColor(program.Uniform("uHazeColor")) {
    // Samplers keep their texture units for the programs' lifetime.
    program.Use();
    glUniform1i(texture, 0);
    // The plain variant skips these lookups, and SetLight uploads point lights only when
    // `pointCount` is not negative.
    if (!pointLights) return;
    pointCount = program.Uniform("uPointCount");
    pointPosition = program.Uniform("uPointPosition");
    pointColor = program.Uniform("uPointColor");
    pointRange = program.Uniform("uPointRange");
}

// `font` must not be null: the quad builder and the font texture are both made from it. The
// builder takes *_font, so `_font` has to be declared before `_quadBuilder`.
Gles3RenderDevice::Gles3RenderDevice(std::unique_ptr<FontAtlas> font)
    : _font(std::move(font)),
      _pointProgram("particles", shaders::kPointVertex, shaders::kPointFragment),
      _skyProgram("sky", Source(shaders::kSkyVertex, "#define SKY_ROWS " + std::to_string(shaders::kSkyRows) + "\n").c_str(),
                  shaders::kSkyFragment),
      _quadProgram("text and UI", shaders::kQuadVertex, shaders::kQuadFragment),
      _quadBuilder(*_font) {
    _skyUniforms = {_skyProgram.Uniform("uHorizonY"), _skyProgram.Uniform("uBottomY"),
                    _skyProgram.Uniform("uHorizon"), _skyProgram.Uniform("uZenith")};
    _pointUniforms = {_pointProgram.Uniform("uViewProjection"), _pointProgram.Uniform("uPointScale"),
                      _pointProgram.Uniform("uLargestPoint"), _pointProgram.Uniform("uSlot")};
    _quadUniforms = {_quadProgram.Uniform("uToClip"), _quadProgram.Uniform("uImage"), _quadProgram.Uniform("uFont")};
    _fontTexture = MakeFontTexture(*_font);
    // glUniform1i writes to the program in use, hence the Use. Unit 0 for the image and unit 1 for
    // the font must match the units that UseQuads and the quad draws bind.
    _quadProgram.Use();
    glUniform1i(_quadUniforms.image, 0);
    glUniform1i(_quadUniforms.font, 1);

    // The range comes back as smallest, then largest. The ones stand in case the query writes
    // nothing.
    GLfloat pointSizes[2] = {1, 1};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, pointSizes);
    _largestPoint = pointSizes[1];
    glGenVertexArrays(1, &_pointArray);
    glBindVertexArray(_pointArray);
    _points.Upload(nullptr, sizeof(ParticleBody));

    glGenVertexArrays(1, &_skyArray);  // the sky's corners come from the vertex id
    glGenVertexArrays(1, &_quadArray);
    glBindVertexArray(_quadArray);
    // The attribute calls below tie the array to the buffer bound now. Later frames upload new
    // vertices without repeating them, so `_quads` has to keep the same buffer object.
    _quads.Upload(nullptr, sizeof(QuadVertex));
    constexpr GLsizei quad = sizeof(QuadVertex);
    FloatAttribute(shaders::QuadPosition, 3, quad, offsetof(QuadVertex, position), 0);
    FloatAttribute(shaders::QuadUv, 2, quad, offsetof(QuadVertex, uv), 0);
    FloatAttribute(shaders::QuadColor, 4, quad, offsetof(QuadVertex, color), 0);
    FloatAttribute(shaders::QuadLocal, 2, quad, offsetof(QuadVertex, local), 0);
    FloatAttribute(shaders::QuadParams, 2, quad, offsetof(QuadVertex, params), 0);
    glBindVertexArray(0);

    // The engine's forward is +z, so its view flips every winding: a face counter-clockwise
    // seen from outside in the world is clockwise on the screen.
    glFrontFace(GL_CW);
    // A fragment at the same depth as an earlier one passes, so of two coinciding surfaces the
    // later draw shows.
    glDepthFunc(GL_LEQUAL);
    // Alpha has its own factors so that it accumulates as coverage: 0.5 drawn over 1 gives 0.5 + 1
    // * 0.5 = 1. With the colour's factors it would give 0.25 + 0.5 = 0.75, and the target would
    // turn partly see-through.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

Gles3RenderDevice::~Gles3RenderDevice() {
    glDeleteVertexArrays(1, &_pointArray);
    glDeleteVertexArrays(1, &_quadArray);
    glDeleteVertexArrays(1, &_skyArray);
    glDeleteTextures(1, &_fontTexture);
}

engine::MeshId Gles3RenderDevice::CreateMesh(const engine::MeshData& mesh) { return _meshes.Create(mesh); }

engine::TextureId Gles3RenderDevice::CreateTexture(const engine::ImageData& image) {
    return _textures.Create(image);
}

// Only stores the size; Submit and DrawUi set the viewport from it, and ReadPixels sizes its image
// by it.
void Gles3RenderDevice::Resize(int width, int height) {
    _width = width;
    _height = height;
}

void Gles3RenderDevice::UploadInstances(const engine::FramePacket& packet) {
    _instances.Upload(packet.instances.data(), packet.instances.size() * sizeof(engine::PacketInstance));
}

// Appends the item's quads and adds them to the last range, or opens a new one. Only the last
// range may grow, because items must be drawn in packet order for later ones to cover earlier
// ones.
void Gles3RenderDevice::AddUiItem(const engine::FramePacket& packet, const engine::PacketUiItem& item) {
    // DrawUi indexes the canvases with this number and does not check it again.
    if (item.canvas >= packet.canvases.size()) {
        throw std::out_of_range("gles3: a UI item names canvas " + std::to_string(item.canvas) + " of " +
                                std::to_string(packet.canvases.size()));
    }
    const auto first = static_cast<GLint>(_quadBuilder.Vertices().size());
    const bool image = item.kind == engine::PacketUiItem::Kind::Image;
    if (image) {
        _quadBuilder.AddImage(item.rect, item.color, item.fill, item.fillAmount);
    } else {
        _quadBuilder.AddLabel(item.rect, packet.Text(item.text), item);
    }
    const auto count = static_cast<GLsizei>(_quadBuilder.Vertices().size()) - first;
    // An item that made no vertices must not open a range, which would cost a draw call for
    // nothing.
    if (count == 0) return;
    // A label samples only the font, so it fits a range with any image; two images have to share
    // their texture. On one canvas, a label, an image of texture 5, a label and another image of 5
    // make one range, and an image of 6 then starts a second.
    const bool joins = !_uiRanges.empty() && _uiRanges.back().canvas == item.canvas &&
                       (!image || !_uiRanges.back().hasImage || _uiRanges.back().texture == item.texture);
    if (!joins) _uiRanges.push_back({item.canvas, engine::NoTexture, false, first, 0});
    UiRange& range = _uiRanges.back();
    range.count += count;
    if (image) {
        // A range opened by a label has no image yet, so the first image to join gives it its
        // texture.
        range.texture = item.texture;
        range.hasImage = true;
    }
}

void Gles3RenderDevice::CheckBatches(const engine::FramePacket& packet) const {
    for (const engine::InstanceBatch& batch : packet.batches) {
        // The cast makes the sum a size_t, so where that has 64 bits a huge firstInstance cannot
        // wrap round to a small number and pass.
        if (static_cast<size_t>(batch.firstInstance) + batch.instanceCount > packet.instances.size()) {
            throw std::out_of_range("gles3: a batch of mesh " + std::to_string(batch.mesh) + " runs past the " +
                                    std::to_string(packet.instances.size()) + " instances");
        }
        // The results are dropped: the lookups run here so that an id they refuse stops the packet
        // early rather than between two draws.
        _meshes.Get(batch.mesh);
        _textures.Get(batch.texture);
    }
}

// Sorts the opaque batches by size, smallest first, as indices into the packet's batches. A
// batch's size is the squared length of the longest axis among its instances' matrices: one
// instance scaled by (1, 5, 1) gives 25. Squares order the same as lengths and need no root.
// CheckBatches must have run, since the instances are indexed here unchecked.
void Gles3RenderDevice::OrderOpaqueBatches(const engine::FramePacket& packet) {
    _opaqueOrder.clear();
    // Transparent batches get an entry too, which stays 0, so that a batch's index in the packet
    // also finds its size.
    _batchSizes.assign(packet.batches.size(), 0.0f);
    for (size_t i = 0; i < packet.batches.size(); ++i) {
        const engine::InstanceBatch& batch = packet.batches[i];
        if (batch.transparent) continue;
        _opaqueOrder.push_back(i);
        for (uint32_t k = batch.firstInstance; k < batch.firstInstance + batch.instanceCount; ++k) {
            const engine::Matrix4& model = packet.instances[k].localToWorld;
            for (int axis = 0; axis < 3; ++axis) {
                _batchSizes[i] = std::max(_batchSizes[i], glm::dot(engine::Vector3(model[axis]), engine::Vector3(model[axis])));
            }
        }
    }
    // std::stable_sort would allocate every frame; the index breaks ties instead.
    std::sort(_opaqueOrder.begin(), _opaqueOrder.end(), [this](size_t a, size_t b) {
        // Sizes 25, 1 and 1 come out as the order 1, 2, 0. Falling back on the index keeps equal
        // batches in the same order from frame to frame.
        return _batchSizes[a] != _batchSizes[b] ? _batchSizes[a] < _batchSizes[b] : a < b;
    });
}

void Gles3RenderDevice::Prepare(const engine::FramePacket& packet) {
    // Everything that can refuse the packet does so before the first draw.
    CheckBatches(packet);
    UploadInstances(packet);
    OrderOpaqueBatches(packet);

    _points.Upload(packet.particles.data(), packet.particles.size() * sizeof(ParticleBody));
    GroupParticleBodies(packet);

    _quadBuilder.Clear();
    for (const engine::PacketWorldText& label : packet.worldTexts) {
        _quadBuilder.AddText(packet.Text(label.text), label.align,
                             glm::scale(label.localToWorld, engine::Vector3(label.fontSize)), label.color, 0.0f);
    }
    // World texts fill the front of the buffer up to this count; the UI ranges start behind it.
    _worldTextVertices = static_cast<GLsizei>(_quadBuilder.Vertices().size());
    _uiRanges.clear();
    for (const engine::PacketUiItem& item : packet.ui) AddUiItem(packet, item);
    // This waits until all text is laid out, so that whatever the layout changed in the atlas is
    // in the texture before this frame's quads sample it.
    if (_font->TakeChanged()) {
        glBindTexture(GL_TEXTURE_2D, _fontTexture);
        // Atlas rows are one byte a pixel with no padding. At GL's default alignment of 4 a row of
        // 510 pixels would be read as 512 bytes, and each following row would slip; the default is
        // put back afterwards for other uploads.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _font->Width(), _font->Height(), GL_RED, GL_UNSIGNED_BYTE,
                        _font->Pixels().data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    const auto& vertices = _quadBuilder.Vertices();
    _quads.Upload(vertices.data(), vertices.size() * sizeof(QuadVertex));
    // Quads are drawn as two separate triangles, six vertices each.
    _stats.quads = static_cast<int>(vertices.size() / 6);
}

void Gles3RenderDevice::Submit(const engine::FramePacket& packet) {
    // The counters restart before Prepare, which already writes the quad and body counts.
    _stats = {};
    // A packet without a size keeps the one set last.
    if (packet.width > 0 && packet.height > 0) Resize(packet.width, packet.height);
    Prepare(packet);

    glViewport(0, 0, _width, _height);
    // glClear leaves depth alone while depth writes are off, and the text or UI of the last frame
    // may have left them off.
    glDepthMask(GL_TRUE);
    // Clearing is otherwise each camera's job, so without one the last image would stay under the
    // UI.
    if (packet.cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const engine::PacketCamera& camera : packet.cameras) DrawCamera(packet, camera);
    DrawUi(packet);
    glBindVertexArray(0);
}

// The point-light program is built when a packet first holds a point light and is then kept, so
// scenes without such lights never compile it. That first packet bears the cost of the build.
const Gles3RenderDevice::MeshProgram& Gles3RenderDevice::MeshProgramFor(const engine::FramePacket& packet) {
    const bool pointLights = std::any_of(packet.lights.begin(), packet.lights.end(), [](const engine::PacketLight& light) {
        return light.kind == engine::PacketLight::Kind::Point;
    });
    if (!pointLights) return _meshProgram;
    if (!_pointLitMeshProgram) _pointLitMeshProgram = std::make_unique<MeshProgram>(true);
    return *_pointLitMeshProgram;
}

// Writes to the program of `_mesh`, which must be in use. The first light that is not a point
// light becomes the directional one and further ones are ignored; without any, its colour stays
// black and the default direction has no effect.
void Gles3RenderDevice::SetLight(const engine::FramePacket& packet) {
    engine::Vector3 toLight(0, 1, 0);
    engine::Vector3 color(0.0f);
    bool directional = false;
    std::array<engine::Vector3, kMaxPointLights> pointPositions{};
    std::array<engine::Vector3, kMaxPointLights> pointColors{};
    std::array<float, kMaxPointLights> pointRanges{};
    int points = 0;
    for (const engine::PacketLight& light : packet.lights) {
        const engine::Vector3 lightColor = engine::Vector3(light.color.r, light.color.g, light.color.b) * light.intensity;
        if (light.kind == engine::PacketLight::Kind::Point) {
            // Surplus point lights are skipped without leaving the loop, because the directional
            // light may still follow in the list.
            if (points == kMaxPointLights) continue;
            pointPositions[points] = light.position;
            pointColors[points] = lightColor;
            pointRanges[points] = light.range;
            ++points;
        } else if (!directional) {
            // Normalising a zero vector would give NaN, so such a light shines from straight
            // above. The sign turns the way the light travels into the way towards it.
            if (glm::dot(light.direction, light.direction) > 0.0f) toLight = -glm::normalize(light.direction);
            color = lightColor;
            directional = true;
        }
    }
    if (_mesh->pointCount >= 0) {
        glUniform1i(_mesh->pointCount, points);
        // The arrays go up whole, with zeros past `points`. Passing the address of the first x
        // relies on the vectors lying packed, three floats each.
        glUniform3fv(_mesh->pointPosition, kMaxPointLights, &pointPositions[0].x);
        glUniform3fv(_mesh->pointColor, kMaxPointLights, &pointColors[0].x);
        glUniform1fv(_mesh->pointRange, kMaxPointLights, pointRanges.data());
    }
    glUniform3f(_mesh->toLight, toLight.x, toLight.y, toLight.z);
    glUniform3f(_mesh->lightColor, color.x, color.y, color.z);
    glUniform3f(_mesh->ambient, packet.ambient.r, packet.ambient.g, packet.ambient.b);
}

// Draws one camera's view in an order that matters: sky, opaque batches, particles, transparent
// batches, world texts. The blended passes need the finished opaque colours beneath them and the
// opaque depths to be hidden by.
void Gles3RenderDevice::DrawCamera(const engine::FramePacket& packet, const engine::PacketCamera& camera) {
    const auto x = static_cast<GLint>(std::lround(camera.viewport.x));
    const auto y = static_cast<GLint>(std::lround(camera.viewport.y));
    const auto w = static_cast<GLsizei>(std::lround(camera.viewport.width));
    const auto h = static_cast<GLsizei>(std::lround(camera.viewport.height));
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor. Without it, a camera that covers part of
    // the window would wipe what the others have drawn.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    // The camera before this one ended with depth writes off, and the depth clear needs them on.
    glDepthMask(GL_TRUE);
    if (camera.clearColor) {
        glClearColor(camera.background.r, camera.background.g, camera.background.b, camera.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    SetBlending(false);
    const engine::Matrix4 viewProjection = camera.projection * camera.view;
    if (camera.sky.a > 0.0f) DrawSky(camera, viewProjection);
    SetDepthTest(true);
    _mesh = &MeshProgramFor(packet);
    // Uniform calls reach only the program in use, so this comes before the matrix, the light and
    // the haze.
    _mesh->program.Use();
    glUniformMatrix4fv(_mesh->viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    SetLight(packet);
    SetHaze(camera);
    for (const size_t batch : _opaqueOrder) DrawBatch(packet.batches[batch]);
    // The last closed mesh may have left culling on. With no transparent batch to turn it off,
    // quads facing away would vanish from the world texts and the UI.
    glDisable(GL_CULL_FACE);
    // Depth writes are still on here, so what is drawn later is also tested against the particles.
    DrawParticles(camera);
    // DrawParticles switches to its own program when there is anything to draw.
    _mesh->program.Use();
    SetBlending(true);
    // Transparent surfaces are tested against depth but do not write it, so one cannot cut out
    // another behind it. They blend in the order the packet lists them.
    glDepthMask(GL_FALSE);
    for (const engine::InstanceBatch& batch : packet.batches) {
        if (batch.transparent) DrawBatch(batch);
    }
    DrawWorldTexts(camera);
}

float Gles3RenderDevice::HorizonY(const engine::PacketCamera& camera, const engine::Matrix4& viewProjection) {
    // The horizon is where level directions ahead of the camera meet the view, at infinity.
    const engine::Vector3 forward = -engine::Vector3(glm::inverse(camera.view)[2]);
    // Dropping the height leaves the heading. With a vertical field of view of 90 degrees, a level
    // camera finds the horizon at 0, mid-view, and one tilted 45 degrees down finds it at 1, the
    // top edge.
    const engine::Vector3 level(forward.x, 0.0f, forward.z);
    // Looking almost straight up or down leaves no heading to normalise. Down puts the horizon at
    // the top edge, with the whole view below it; up puts it at the bottom edge.
    if (glm::dot(level, level) < 1e-8f) return forward.y < 0.0f ? 1.0f : -1.0f;
    // A w of 0 makes this a direction, so the camera's position drops out.
    const engine::Vector4 clip = viewProjection * engine::Vector4(glm::normalize(level), 0.0f);
    // Such a direction does not lie ahead of the eye, and dividing by w would mirror it or give
    // infinity. An orthographic projection ends up here as well, since its directions have a w of
    // 0.
    if (clip.w <= 0.0f) return forward.y < 0.0f ? 1.0f : -1.0f;
    return clip.y / clip.w;
}

// Paints a strip of bands without touching depth, so the meshes drawn next cover it wherever they
// are. It leaves the depth test off for DrawCamera to turn on again, and its own program in use.
void Gles3RenderDevice::DrawSky(const engine::PacketCamera& camera, const engine::Matrix4& viewProjection) {
    SetDepthTest(false);
    glDepthMask(GL_FALSE);
    _skyProgram.Use();
    const float horizonY = HorizonY(camera, viewProjection);
    // The clear painted below the horizon in its colour already.
    glUniform1f(_skyUniforms.horizonY, horizonY);
    // After a colour clear the strip can start at the horizon; without one it has to reach down to
    // the bottom edge, -1, itself.
    glUniform1f(_skyUniforms.bottomY, camera.clearColor ? horizonY : -1.0f);
    glUniform3f(_skyUniforms.horizon, camera.background.r, camera.background.g, camera.background.b);
    glUniform3f(_skyUniforms.zenith, camera.sky.r, camera.sky.g, camera.sky.b);
    glBindVertexArray(_skyArray);
    // Each line across the view has two vertices. If kSkyRows were 8, that would be 10 lines, 20
    // vertices and 9 bands between them.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 2 * (shaders::kSkyRows + 2));
    ++_stats.drawCalls;
    glDepthMask(GL_TRUE);
}

void Gles3RenderDevice::SetHaze(const engine::PacketCamera& camera) {
    // The inverse of the view places the camera in the world; its fourth column is the position.
    const engine::Vector3 eye = glm::inverse(camera.view)[3];
    glUniform3f(_mesh->eye, eye.x, eye.y, eye.z);
    // Without a sky nothing hazes: the range starts beyond any distance.
    const bool sky = camera.sky.a > 0.0f;
    const float far = sky ? camera.farClip : std::numeric_limits<float>::max();
    // The haze starts at 30% of the far distance, and the second number is one over the remaining
    // 70%: a far clip of 1000 gives 300 and 1/700. The lower bound keeps the division finite when
    // the far clip is 0.
    glUniform2f(_mesh->haze, far * 0.3f, 1.0f / std::max(far * 0.7f, 1e-4f));
    glUniform3f(_mesh->hazeColor, camera.background.r, camera.background.g, camera.background.b);
}

void Gles3RenderDevice::DrawBatch(const engine::InstanceBatch& batch) {
    if (batch.instanceCount == 0) return;
    DrawInstances(_meshes.Get(batch.mesh), batch);
}

// Expects the program of `_mesh` in use and the instances uploaded. It sets culling for each batch
// itself and leaves it as the last batch needed it.
void Gles3RenderDevice::DrawInstances(const GpuMesh& mesh, const engine::InstanceBatch& batch) {
    // Only a closed mesh's outer faces show; a transparent one shows its far side through them.
    if (mesh.closed && !batch.transparent) {
        glEnable(GL_CULL_FACE);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glUniform1i(_mesh->textured, batch.texture != engine::NoTexture ? 1 : 0);
    glUniform1i(_mesh->tintMask, batch.tintMask ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _textures.Get(batch.texture));
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _instances.Id());
    // ES 3.0 has no draw call that starts at a later instance, so the instance attributes are
    // pointed at the batch's first one before each draw. A firstInstance of 3 starts at byte 240,
    // with columns at 240, 256, 272 and 288 and the colour at 304.
    const size_t base = static_cast<size_t>(batch.firstInstance) * kInstanceStride;
    for (GLuint column = 0; column < 4; ++column) {
        FloatAttribute(shaders::MeshModel + column, 4, kInstanceStride, base + column * sizeof(engine::Vector4), 1);
    }
    FloatAttribute(shaders::MeshColor, 4, kInstanceStride, base + offsetof(engine::PacketInstance, color), 1);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.instanceCount));
    ++_stats.drawCalls;
    _stats.instances += static_cast<int>(batch.instanceCount);
}

// Joins neighbouring bodies with the same slot count into runs and keeps the packet's order.
// Counts of 8, 8, 3 and 8 make three runs, of 2, 1 and 1 bodies. A negative count becomes 0, and
// DrawBodyRun skips such runs.
void Gles3RenderDevice::GroupParticleBodies(const engine::FramePacket& packet) {
    _bodyRuns.clear();
    for (uint32_t i = 0; i < packet.particles.size(); ++i) {
        const int32_t slots = std::max(0, packet.particles[i].settings.maxParticles);
        if (_bodyRuns.empty() || _bodyRuns.back().slots != slots) _bodyRuns.push_back({i, 0, slots});
        ++_bodyRuns.back().bodies;
    }
    _stats.particleBodies = static_cast<int>(packet.particles.size());
}

// Draws a little with the programs and states that frames use, so that the driver can prepare them
// before the first real frame. The uploads here overwrite the instance, point and quad buffers,
// which Prepare fills anew for each packet.
void Gles3RenderDevice::WarmUp() {
    // The vertices' layouts are the frames' own (the mesh store's, the point and quad arrays),
    // and with them the textures and the blend and depth states: each of these picks a variant.
    MeshStore store;
    engine::MeshData triangle;
    triangle.name = "warm-up";
    triangle.positions.assign(3, engine::Vector3(0.0f));
    triangle.normals.assign(3, engine::Vector3(0.0f, 1.0f, 0.0f));
    triangle.indices = {0, 1, 2};
    // The triangle lives in a store of its own and goes with it at the end, so it takes no id in
    // `_meshes`. The reference must not outlive `store`.
    const GpuMesh& mesh = store.Get(store.Create(triangle));
    const engine::PacketInstance instance{};
    _instances.Upload(&instance, sizeof(instance));
    const ParticleBody body{};
    _points.Upload(&body, sizeof(body));
    const QuadVertex corners[3]{};
    _quads.Upload(corners, sizeof(corners));
    glViewport(0, 0, 1, 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _textures.Get(engine::NoTexture));

    SetBlending(false);
    SetDepthTest(false);
    glDepthMask(GL_FALSE);
    _skyProgram.Use();
    glBindVertexArray(_skyArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 3);
    SetDepthTest(true);
    glDepthMask(GL_TRUE);
    _mesh = &_meshProgram;
    _meshProgram.program.Use();
    DrawInstances(mesh, {.instanceCount = 1});
    SetBlending(true);
    _pointProgram.Use();
    glBindVertexArray(_pointArray);
    glBindBuffer(GL_ARRAY_BUFFER, _points.Id());
    DrawBodyRun({.first = 0, .bodies = 1, .slots = 1});  // a slot at a time
    DrawBodyRun({.first = 0, .bodies = 1, .slots = 2});  // a body an instance
    glDepthMask(GL_FALSE);
    _meshProgram.program.Use();
    DrawInstances(mesh, {.transparent = true, .instanceCount = 1});
    // World texts are drawn with the depth test on; a canvas may ask for either.
    for (const bool depthTest : {true, false}) {
        UseQuads();
        SetDepthTest(depthTest);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, _textures.Get(engine::NoTexture));
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void Gles3RenderDevice::DrawParticles(const engine::PacketCamera& camera) {
    if (_bodyRuns.empty()) return;
    SetBlending(true);
    _pointProgram.Use();
    const engine::Matrix4 viewProjection = camera.projection * camera.view;
    glUniformMatrix4fv(_pointUniforms.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    // The pixels that one world unit spans at a distance of 1. With a 90 degree field of view
    // projection[1][1] is 1, so a viewport 1080 high gives 540.
    glUniform1f(_pointUniforms.pointScale, camera.projection[1][1] * camera.viewport.height * 0.5f);
    glUniform1f(_pointUniforms.largestPoint, _largestPoint);
    glBindVertexArray(_pointArray);
    glBindBuffer(GL_ARRAY_BUFFER, _points.Id());
    for (const BodyRun& run : _bodyRuns) DrawBodyRun(run);
    SetBlending(false);
}

void Gles3RenderDevice::DrawBodyRun(const BodyRun& run) {
    if (run.slots == 0) return;
    // The run's start goes into the attribute offsets, since a draw's `first` argument moves
    // vertices and not instances.
    const size_t base = static_cast<size_t>(run.first) * kBodyStride;
    // A software renderer runs its whole vertex pipeline once per instance, so many bodies draw
    // one particle slot at a time, a vertex per body; a few bodies with many slots, one an
    // instance.
    if (run.bodies >= static_cast<uint32_t>(run.slots)) {
        // Here 100 bodies with 8 slots take 8 draws of 100 points, with the slot passed as a
        // uniform.
        BodyAttributes(base, 0);
        for (int32_t slot = 0; slot < run.slots; ++slot) {
            glUniform1i(_pointUniforms.slot, slot);
            glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(run.bodies));
            ++_stats.drawCalls;
        }
        return;
    }
    BodyAttributes(base, 1);
    // In this path 2 bodies with 50 slots take one draw of 50 points in 2 instances. The
    // attributes stay the same throughout an instance, so the vertex number alone tells its slots
    // apart; -1, which is no slot, marks this case.
    glUniform1i(_pointUniforms.slot, -1);
    glDrawArraysInstanced(GL_POINTS, 0, run.slots, static_cast<GLsizei>(run.bodies));
    ++_stats.drawCalls;
}

// Leaves unit 1 active, so callers must switch to unit 0 before binding an image, or they would
// replace the font. Depth writes stay off until a later camera or Submit turns them on.
void Gles3RenderDevice::UseQuads() {
    SetBlending(true);
    glDepthMask(GL_FALSE);
    _quadProgram.Use();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _fontTexture);
    glBindVertexArray(_quadArray);
}

void Gles3RenderDevice::DrawWorldTexts(const engine::PacketCamera& camera) {
    if (_worldTextVertices == 0) return;
    UseQuads();
    // Prepare has already put each label's own matrix into its vertices, so one camera matrix
    // serves them all in a single draw.
    const engine::Matrix4 toClip = camera.projection * camera.view;
    glUniformMatrix4fv(_quadUniforms.toClip, 1, GL_FALSE, &toClip[0][0]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _textures.Get(engine::NoTexture));
    glDrawArrays(GL_TRIANGLES, 0, _worldTextVertices);
    ++_stats.drawCalls;
}

void Gles3RenderDevice::DrawUi(const engine::FramePacket& packet) {
    if (_uiRanges.empty()) return;
    // The last camera may have left a smaller viewport, while canvases span the whole window.
    glViewport(0, 0, _width, _height);
    UseQuads();
    for (const UiRange& range : _uiRanges) {
        const engine::PacketCanvas& canvas = packet.canvases[range.canvas];
        SetDepthTest(canvas.depthTest);
        glUniformMatrix4fv(_quadUniforms.toClip, 1, GL_FALSE, &canvas.canvasToClip[0][0]);
        glActiveTexture(GL_TEXTURE0);
        // A range of labels alone still has NoTexture here, which keeps an earlier range's image
        // from staying bound.
        glBindTexture(GL_TEXTURE_2D, _textures.Get(range.texture));
        glDrawArrays(GL_TRIANGLES, range.first, range.count);
        ++_stats.drawCalls;
    }
}

// Reads the framebuffer bound for reading, at the size last stored, and returns false without
// touching `out` while there is no size. The call waits until GL has finished drawing.
bool Gles3RenderDevice::ReadPixels(engine::ImageData& out) {
    if (_width <= 0 || _height <= 0) return false;
    out.width = _width;
    out.height = _height;
    const size_t row = static_cast<size_t>(_width) * 4;
    out.pixels.resize(row * static_cast<size_t>(_height));
    // Four bytes a pixel make each row a multiple of 4, so GL adds no padding and rows lie exactly
    // `row` bytes apart.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
    // GL reads from the bottom row up; images run from the top.
    for (size_t top = 0, bottom = static_cast<size_t>(_height) - 1; top < bottom; ++top, --bottom) {
        // Rows are swapped in pairs from the outside in: of 5 rows, 0 with 4 and 1 with 3, while
        // row 2 stays.
        std::swap_ranges(out.pixels.begin() + static_cast<std::ptrdiff_t>(top * row),
                         out.pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         out.pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    }
    return true;
}

}  // namespace backend
