#pragma once
// The render device on OpenGL ES 3.0 (and so WebGL 2): draws a frame packet into the current
// context's default framebuffer. Each camera clears its viewport (and paints its sky above the
// horizon, if it has one) and draws opaque batches, the particles, transparent batches and the
// 3D labels, lit by the packet's first directional light and its ambient at each vertex, and by
// its first four point lights (each fading to nothing at its range) at each fragment, and hazed
// into the sky's horizon; the canvases follow over every camera. Each instance batch is one
// instanced draw call however many instances it holds; the particle bodies upload as they stand
// and the GPU samples their particles. The window that made the context presents the frame;
// ReadPixels reads it before that.

#include <memory>
#include <vector>

#include "backends/gles3/font_atlas.h"
#include "backends/gles3/gpu_resources.h"
#include "backends/gles3/quad_builder.h"
#include "backends/gles3/shader_program.h"
#include "engine/platform/render_device.h"

namespace backend {

// What the last Submit drew.
struct FrameStats {
    int drawCalls = 0;
    int instances = 0;
    int particleBodies = 0;
    int quads = 0;  // glyphs and UI images
};

class Gles3RenderDevice final : public engine::RenderDevice {
public:
    // Needs a current GL ES 3.0 context that outlives the device. `font` draws every label; its
    // glyphs may be baked already (on another thread, while the context was being made).
    explicit Gles3RenderDevice(std::unique_ptr<FontAtlas> font);
    ~Gles3RenderDevice() override;

    engine::MeshId CreateMesh(const engine::MeshData& mesh) override;
    engine::TextureId CreateTexture(const engine::ImageData& image) override;
    void Resize(int width, int height) override;
    // Throws std::out_of_range, before drawing anything, for a mesh or texture id the device
    // did not hand out, a batch past the instances or a UI item on a missing canvas.
    void Submit(const engine::FramePacket& packet) override;
    bool ReadPixels(engine::ImageData& out) override;

    // Draws each program once in each state a frame draws it in, covering no pixel: a driver
    // that compiles a program's variants at its first draws (Mesa's software renderer does, for
    // tens of milliseconds) does so now, while the caller has other work on another thread,
    // rather than in the first frame.
    void WarmUp();

    const FrameStats& Stats() const { return _stats; }
    // The packet's instances into the instance buffer: the CPU side of drawing the batches.
    void UploadInstances(const engine::FramePacket& packet);

private:
    void CheckBatches(const engine::FramePacket& packet) const;
    void Prepare(const engine::FramePacket& packet);
    void DrawCamera(const engine::FramePacket& packet, const engine::PacketCamera& camera);
    // The horizon's height in the camera's clip space: above 1 when it lies over the view.
    static float HorizonY(const engine::PacketCamera& camera, const engine::Matrix4& viewProjection);
    void DrawSky(const engine::PacketCamera& camera, const engine::Matrix4& viewProjection);
    void SetHaze(const engine::PacketCamera& camera);
    void DrawBatch(const engine::InstanceBatch& batch);
    void DrawInstances(const GpuMesh& mesh, const engine::InstanceBatch& batch);
    // Opaque batches by their largest instance, smallest first: a ground or a sea drawn after
    // what stands on it is depth-tested away there instead of shaded and then covered.
    void OrderOpaqueBatches(const engine::FramePacket& packet);
    // Consecutive bodies with as many particle slots (their maxParticles) draw together.
    struct BodyRun {
        uint32_t first = 0;
        uint32_t bodies = 0;
        int32_t slots = 0;
    };
    void GroupParticleBodies(const engine::FramePacket& packet);
    void DrawParticles(const engine::PacketCamera& camera);
    void DrawBodyRun(const BodyRun& run);
    // Blended text and image quads, with the font on its texture unit.
    void UseQuads();
    void DrawWorldTexts(const engine::PacketCamera& camera);
    void DrawUi(const engine::FramePacket& packet);
    void AddUiItem(const engine::FramePacket& packet, const engine::PacketUiItem& item);
    // The first directional light and the first kMaxPointLights point lights of the packet.
    void SetLight(const engine::FramePacket& packet);
    static constexpr int kMaxPointLights = 4;

    // A mesh program with its uniforms: the one with point lights exists only for packets that
    // have some, and only it has the point uniforms.
    struct MeshProgram {
        explicit MeshProgram(bool pointLights);
        ShaderProgram program;
        GLint viewProjection, texture, textured, tintMask, toLight, lightColor, ambient, eye, haze, hazeColor;
        GLint pointCount = -1, pointPosition = -1, pointColor = -1, pointRange = -1;
    };
    // The mesh program for this packet, made on first need.
    const MeshProgram& MeshProgramFor(const engine::FramePacket& packet);

    std::unique_ptr<FontAtlas> _font;
    MeshStore _meshes;
    TextureStore _textures;
    GLuint _fontTexture = 0;
    MeshProgram _meshProgram{false};
    std::unique_ptr<MeshProgram> _pointLitMeshProgram;
    const MeshProgram* _mesh = &_meshProgram;  // this frame's
    ShaderProgram _pointProgram;
    ShaderProgram _skyProgram;
    ShaderProgram _quadProgram;
    struct {
        GLint horizonY, bottomY, horizon, zenith;
    } _skyUniforms{};
    struct {
        GLint viewProjection, pointScale, largestPoint, slot;
    } _pointUniforms{};
    float _largestPoint = 1.0f;  // pixels, as the driver draws points
    struct {
        GLint toClip, image, font;
    } _quadUniforms{};
    StreamBuffer _instances;
    StreamBuffer _points;
    StreamBuffer _quads;
    GLuint _pointArray = 0;
    GLuint _quadArray = 0;
    GLuint _skyArray = 0;

    // Scratch kept between frames so a steady scene allocates nothing.
    std::vector<BodyRun> _bodyRuns;
    QuadBuilder _quadBuilder;
    struct UiRange {
        uint32_t canvas = 0;
        engine::TextureId texture = engine::NoTexture;
        bool hasImage = false;  // text alone draws with any image bound
        GLint first = 0;
        GLsizei count = 0;
    };
    std::vector<UiRange> _uiRanges;
    std::vector<size_t> _opaqueOrder;  // indices into the packet's batches
    std::vector<float> _batchSizes;    // squared, by batch
    GLsizei _worldTextVertices = 0;

    int _width = 0;
    int _height = 0;
    FrameStats _stats;
};

}  // namespace backend
