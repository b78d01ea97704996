#pragma once
// The renderer's GLSL ES 3.00 programs; WebGL 2 compiles them as they are.

namespace backend::shaders {

// Attribute locations, as the sources below fix them.
enum MeshAttribute : unsigned { MeshPosition = 0, MeshNormal = 1, MeshUv = 2, MeshModel = 3, MeshColor = 7 };
// A particle body's fields, read where they stand in engine::ParticleBody.
enum PointAttribute : unsigned {
    PointToWorld = 0,  // four columns
    PointSeed = 4,
    PointAge = 5,  // age, then emissionEnd
    PointRate = 6,
    PointCounts = 7,  // burst, then maxParticles
    PointLife = 8,    // lifetime, radius, speed, jitter
    PointSize = 9,
    PointColor = 10,
    PointShape = 11
};
enum QuadAttribute : unsigned { QuadPosition = 0, QuadUv = 2, QuadColor = 3, QuadLocal = 4, QuadParams = 5 };

// Lit meshes, one instance per model matrix and colour, with no version line: the device puts
// "#version 300 es" before them, and "#define POINT_LIGHTS" for the variant that draws packets
// with point lights. The sun and the ambient light each vertex, which a software renderer shades
// far cheaper than each fragment; point lights, fading to nothing at their range, light each
// fragment. uTextured: the batch has a texture (else none is sampled); uTintMask: its alpha
// marks where the colour tints it, and the surface is opaque. uHaze: the distance where haze
// into uHazeColor starts, and one over the distance it takes to be whole.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vLight;
out vec2 vUv;
out vec4 vColor;
out vec3 vFromEye;
#ifdef POINT_LIGHTS
out vec3 vNormal;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec3 normal = normalize(transpose(inverse(mat3(model))) * aNormal);
    vLight = uAmbient + uLightColor * max(dot(normal, uToLight), 0.0);
#ifdef POINT_LIGHTS
    vNormal = normal;
#endif
    vUv = aUv;
    vColor = aColor;
    vec4 world = model * vec4(aPosition, 1.0);
    vFromEye = world.xyz - uEye;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
precision highp float;
in vec3 vLight;
in vec2 vUv;
in vec4 vColor;
in vec3 vFromEye;
uniform sampler2D uTexture;
uniform bool uTextured;
uniform bool uTintMask;
uniform vec2 uHaze;
uniform vec3 uHazeColor;
#ifdef POINT_LIGHTS
in vec3 vNormal;
uniform vec3 uEye;
uniform int uPointCount;
uniform vec3 uPointPosition[4];
uniform vec3 uPointColor[4];
uniform float uPointRange[4];
#endif
out vec4 outColor;
void main() {
    vec4 color = vColor;
    if (uTextured) {
        vec4 texel = texture(uTexture, vUv);
        color = uTintMask ? vec4(texel.rgb * mix(vec3(1.0), vColor.rgb, texel.a), 1.0) : vColor * texel;
    }
    vec3 light = vLight;
#ifdef POINT_LIGHTS
    vec3 normal = normalize(vNormal);
    vec3 world = uEye + vFromEye;
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toPoint = uPointPosition[i] - world;
        float distanceToPoint = length(toPoint);
        float fade = clamp(1.0 - distanceToPoint / max(uPointRange[i], 1e-4), 0.0, 1.0);
        light += uPointColor[i] * max(dot(normal, toPoint / max(distanceToPoint, 1e-4)), 0.0) * fade * fade;
    }
#endif
    float haze = clamp((length(vFromEye) - uHaze.x) * uHaze.y, 0.0, 1.0);
    outColor = vec4(mix(color.rgb * light, uHazeColor, haze * haze), color.a);
}
)";

// The sky behind a camera's view, above the horizon line (uHorizonY, in clip space): a strip of
// kSkyRows rows at the far plane, each row's colour set at its vertices, from the horizon's to
// the zenith's at the top of the view; below it, down to uBottomY, a band in the horizon's
// colour (none where the camera's clear paints it). Rows lie closer near the horizon, where the
// fade is quickest, so that the strip's straight steps follow its curve.
// No version line either: the device puts it before, and "#define SKY_ROWS" with kSkyRows.
inline constexpr int kSkyRows = 8;
inline constexpr const char* kSkyVertex = R"(
uniform float uHorizonY;
uniform float uBottomY;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec3 vColor;
void main() {
    int row = gl_VertexID / 2;
    float up = float(max(row - 1, 0)) / float(SKY_ROWS);
    float y = row == 0 ? uBottomY : mix(uHorizonY, 1.0, up * up);
    vColor = mix(uHorizon, uZenith, up);
    gl_Position = vec4(gl_VertexID % 2 == 0 ? -1.0 : 1.0, y, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 outColor;
void main() { outColor = vec4(vColor, 1.0); }
)";

// Particles as camera-facing point sprites, one vertex per particle (a software renderer sets
// up one point where a quad costs six vertices and two triangles): round specks, or midges (a
// dark body in the particle's colour between two pale wings beating at the particle's phase).
// Each vertex samples its particle from its body as engine::SampleParticles does on the CPU
// (engine/platform/particle_body.cpp: keep the two alike), so a frame uploads the bodies as
// they stand and no particle is worked out on the CPU. uSlot: the particle slot each vertex
// draws of its body, or -1 for the slot of the vertex's id. A slot past the body's living particles lies beyond the far plane, and a point
// is clipped by its centre, so it draws nothing; a particle whose centre leaves the view leaves
// whole. uPointScale: pixels per view-space unit at unit depth.
inline constexpr const char* kPointVertex = R"(#version 300 es
layout(location = 0) in vec4 aToWorld0;
layout(location = 1) in vec4 aToWorld1;
layout(location = 2) in vec4 aToWorld2;
layout(location = 3) in vec4 aToWorld3;
layout(location = 4) in uint aSeed;
layout(location = 5) in vec2 aAge;
layout(location = 6) in float aRate;
layout(location = 7) in ivec2 aCounts;
layout(location = 8) in vec4 aLife;
layout(location = 9) in float aSize;
layout(location = 10) in vec4 aColor;
layout(location = 11) in int aShape;
uniform mat4 uViewProjection;
uniform float uPointScale;
uniform float uLargestPoint;
uniform int uSlot;
out vec4 vColor;
flat out float vMidge;
flat out vec2 vWingAlong;
const float kTau = 6.2831853;
uint Hash(uint x) {
    x ^= x >> 16u;
    x *= 0x7feb352du;
    x ^= x >> 15u;
    x *= 0x846ca68bu;
    x ^= x >> 16u;
    return x;
}
float Unit(uint seed, uint index, uint channel) {
    return float(Hash(seed ^ Hash(index * 4u + channel)) >> 8u) / 16777216.0;
}
void Hide() {
    gl_Position = vec4(0.0, 0.0, 2.0, 1.0);
    gl_PointSize = 1.0;
    vColor = vec4(0.0);
    vMidge = 0.0;
    vWingAlong = vec2(0.0);
}
void main() {
    float age = aAge.x;
    float lifetime = aLife.x;
    int slot = uSlot >= 0 ? uSlot : gl_VertexID;
    int maxParticles = max(aCounts.y, 0);
    if (age < 0.0 || lifetime <= 0.0 || slot >= maxParticles) {
        Hide();
        return;
    }
    // Burst particles are 0 .. burst - 1; the stream's are numbered from 1 in birth order.
    int burst = age < lifetime ? clamp(aCounts.x, 0, maxParticles) : 0;
    uint index = uint(slot);
    float lifeAge = age;
    if (slot >= burst) {
        float rate = clamp(aRate, 0.0, float(maxParticles) / lifetime);
        int last = int(floor(rate * min(age, aAge.y)));
        int first = max(int(floor(rate * max(0.0, age - lifetime))) + 1, last - (maxParticles - burst) + 1);
        int n = first + slot - burst;
        if (n > last) {
            Hide();
            return;
        }
        index = uint(n) + 0x9e3779b9u;
        lifeAge = age - float(n) / rate;
    }
    uint seed = aSeed;
    float z = Unit(seed, index, 0u) * 2.0 - 1.0;
    float angle = Unit(seed, index, 1u) * kTau;
    float ring = sqrt(max(0.0, 1.0 - z * z));
    vec3 birth = vec3(ring * cos(angle), ring * sin(angle), z) * pow(Unit(seed, index, 2u), 1.0 / 3.0);
    vec3 local = birth * aLife.y;
    if (aLife.z != 0.0 && length(birth) > 1e-6) local += normalize(birth) * (aLife.z * lifeAge);
    if (aLife.w != 0.0) {
        float t = age * 12.0;
        local += aLife.w * vec3(sin(t + Unit(seed, index, 3u) * kTau), sin(t * 1.3 + Unit(seed, index + 1u, 3u) * kTau),
                                sin(t * 0.7 + Unit(seed, index + 2u, 3u) * kTau));
    }
    vec4 world = mat4(aToWorld0, aToWorld1, aToWorld2, aToWorld3) * vec4(local, 1.0);
    vColor = vec4(aColor.rgb, aColor.a * (1.0 - clamp(lifeAge / lifetime, 0.0, 1.0)));
    vMidge = aShape == 1 ? 1.0 : 0.0;
    // About nine beats a second, each midge out of step; the wings swing between 20 and 70
    // degrees above the side.
    float wings = mod(age * 9.0 * kTau + Unit(seed ^ 0x5bd1e995u, index, 0u) * kTau, kTau);
    float lift = radians(20.0 + 50.0 * (0.5 + 0.5 * sin(wings)));
    vWingAlong = vec2(cos(lift), sin(lift));
    gl_Position = uViewProjection * vec4(world.xyz, 1.0);
    gl_PointSize = clamp(aSize * uPointScale / max(gl_Position.w, 1e-4), 1.0, uLargestPoint);
}
)";

inline constexpr const char* kPointFragment = R"(#version 300 es
precision highp float;
in vec4 vColor;
flat in float vMidge;
flat in vec2 vWingAlong;
out vec4 outColor;
// 1 inside the shape whose distance-like value d is below 1, smoothed over a pixel.
float Inside(float d) { return clamp((1.0 - d) / max(fwidth(d), 1e-4), 0.0, 1.0); }
void main() {
    vec2 p = vec2(gl_PointCoord.x * 2.0 - 1.0, 1.0 - gl_PointCoord.y * 2.0);
    if (vMidge < 0.5) {
        float r = length(p);
        if (r > 1.0) discard;
        outColor = vec4(vColor.rgb, vColor.a * Inside(r));
        return;
    }
    float body = min(length(vec2(p.x / 0.2, (p.y + 0.12) / 0.5)), length(p - vec2(0.0, 0.45)) / 0.18);
    float bodyCover = Inside(body);
    vec2 side = vec2(abs(p.x), p.y - 0.12);
    vec2 w = vec2(dot(side, vWingAlong), dot(side, vec2(-vWingAlong.y, vWingAlong.x)));
    float wingCover = Inside(length(vec2((w.x - 0.5) / 0.48, w.y / 0.2))) * 0.6;
    float alpha = bodyCover + wingCover * (1.0 - bodyCover);
    if (alpha <= 0.0) discard;
    vec3 wing = vec3(0.93, 0.97, 1.0);
    outColor = vec4(mix(wing, vColor.rgb, bodyCover / alpha), alpha * vColor.a);
}
)";

// Text and UI quads, pre-transformed into the space uToClip maps. aParams.x: 0 an image,
// 1 a glyph of the distance-field font with a dark rim aParams.y field units wide (0 none),
// 2 an image filled radially to aParams.y.
inline constexpr const char* kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aLocal;
layout(location = 5) in vec2 aParams;
uniform mat4 uToClip;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec2 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vParams = aParams;
    gl_Position = uToClip * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kQuadFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec2 vParams;
uniform sampler2D uImage;
uniform sampler2D uFont;
out vec4 outColor;
const float kTau = 6.28318530718;
const vec3 kOutline = vec3(0.08, 0.08, 0.14);
const float kOutlineAlpha = 0.75;
void main() {
    if (vParams.x > 0.5 && vParams.x < 1.5) {
        float d = texture(uFont, vUv).r;
        float w = max(fwidth(d) * 0.7, 1e-3);
        float fill = smoothstep(0.5 - w, 0.5 + w, d);
        float rim = vParams.y > 0.0 ? smoothstep(0.5 - vParams.y - w, 0.5 - vParams.y + w, d) : 0.0;
        outColor = vec4(mix(kOutline, vColor.rgb, fill), vColor.a * max(fill, rim * kOutlineAlpha));
        return;
    }
    if (vParams.x > 1.5) {
        // Clockwise from the bottom, as a radial fill runs.
        vec2 p = vLocal - 0.5;
        if (mod(atan(-p.x, -p.y), kTau) > vParams.y * kTau) discard;
    }
    outColor = vColor * texture(uImage, vUv);
}
)";

}  // namespace backend::shaders
