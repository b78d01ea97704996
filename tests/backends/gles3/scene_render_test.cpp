// The 3D part of a frame: meshes where the camera projects them, lighting, blending, instanced
// batches, particles, 3D labels and the cameras' viewports.

#include <algorithm>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "render_fixture.h"

namespace gles3_tests {
namespace {

// The scale applies to the mesh first and the translation after it, so the position stays in world
// units whatever the scale.
engine::Matrix4 Place(engine::Vector3 position, float scale = 1.0f) {
    return glm::scale(glm::translate(engine::Matrix4(1.0f), position), engine::Vector3(scale));
}

TEST_F(RenderTest, CubeShowsItsColourWhereTheCameraProjectsIt) {
    const engine::MeshId cube = device.CreateMesh(Cube());
    // Right of the centre: the camera looks along +z, so world +x is screen right.
    AddBatch(cube, {1, 0, 0, 1}, 1, [](uint32_t) { return Place({1.5f, 0, 0}); });
    Draw();
    const float distance = 5.0f;
    // Half the width of the view at the cube's centre: tan 30° * 5 * 540 / 960 is about 1.62. The
    // cube at 1.5 then lands at (0.5 + 1.5 / 3.25) * 540, about pixel 519, near the right edge.
    const float halfWidth = std::tan(glm::radians(30.0f)) * distance * float(kWidth) / kHeight;
    const int x = static_cast<int>((0.5f + 1.5f / (2 * halfWidth)) * kWidth);
    EXPECT_TRUE(Near(At(x, kHeight / 2), {255, 0, 0})) << At(x, kHeight / 2).g;
    EXPECT_TRUE(Near(At(kWidth / 2 - 100, kHeight / 2), {255, 255, 255}));  // the background
}

TEST_F(RenderTest, DirectionalLightShadesByFacingAndAmbientFillsTheRest) {
    // Replaces the fixture's full white ambient, which would leave no room for the light to show.
    // Ambient 0.2 plus the light's 0.5, met head on, is 0.7 of white: 0.7 * 255 is about 179.
    packet.ambient = {0.2f, 0.2f, 0.2f, 1};
    // Shining along +z: onto the face turned to the camera.
    packet.lights.push_back({engine::PacketLight::Kind::Directional, {}, {0, 0, 1}, {1, 1, 1, 1}, 0.5f, 0});
    AddBatch(device.CreateMesh(Square()), {1, 1, 1, 1}, 1, [](uint32_t) { return Place({0, 0, 0}); });
    Draw();
    EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), {179, 179, 179})) << At(kWidth / 2, kHeight / 2).r;
}

// A point light a unit in front of a wide square lights its middle and fades out at its range.
TEST_F(RenderTest, PointLightFadesToNothingAtItsRange) {
    // No ambient, so whatever is seen on the square comes from the point light alone.
    packet.ambient = {0, 0, 0, 1};
    packet.lights.push_back({engine::PacketLight::Kind::Point, {0, 0, -1}, {}, {1, 1, 1, 1}, 1.0f, 2.0f});
    AddBatch(device.CreateMesh(Square()), {1, 1, 1, 1}, 1, [](uint32_t) { return Place({0, 0, 0}, 6.0f); });
    Draw();
    // At the middle: half the range away, facing the light: (1 - 1/2)^2 of white.
    EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), {64, 64, 64}, 12)) << At(kWidth / 2, kHeight / 2).r;
    // 2.2 above the middle, 2.4 from the light.
    const float halfHeight = std::tan(glm::radians(30.0f)) * 5.0f;
    // About row 845. The square is 6 units high and reaches 3 above the middle, so this pixel
    // still lies on it: black means an unlit surface, since the background is white.
    const int outOfRange = static_cast<int>((0.5f + 2.2f / (2 * halfHeight)) * kHeight);
    EXPECT_TRUE(Near(At(kWidth / 2, outOfRange), {0, 0, 0})) << At(kWidth / 2, outOfRange).r;
}

TEST_F(RenderTest, TransparentPanelBlendsOverWhatLiesBehind) {
    const engine::MeshId square = device.CreateMesh(Square());
    // Half of blue over half of the white background gives 128 in red and green, while blue stays
    // at 255. The last argument marks the batch transparent; alpha alone is not what AddBatch goes
    // by.
    AddBatch(square, {0, 0, 1, 0.5f}, 1, [](uint32_t) { return Place({0, 0, 0}, 2.0f); }, true);
    Draw();
    EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), {128, 128, 255})) << At(kWidth / 2, kHeight / 2).r;
}

TEST_F(RenderTest, TextureDrawnSmallShowsTheMeanOfItsTexels) {
    // A red and blue checker of 2-texel cells, drawn a few pixels wide: the smaller levels of
    // its mip chain mix the two, where the full-size texture would show one or the other and a
    // chain left incomplete would sample black.
    engine::ImageData checker{"checker", 64, 64, {}};
    // Pixels are appended row by row, four bytes each. A cell is 2 x 2 texels, so level 1 of the
    // mip chain still holds pure red and blue, and level 2 is the first whose texels average two
    // cells of each: about (128, 0, 128).
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool red = (x / 2 + y / 2) % 2 == 0;
            checker.pixels.insert(checker.pixels.end(), {uint8_t(red ? 255 : 0), 0, uint8_t(red ? 0 : 255), 255});
        }
    }
    engine::MeshData square = Square();
    square.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Built by hand because AddBatch sets no texture. It covers one instance starting at index 0,
    // which is the one pushed next.
    packet.batches.push_back({device.CreateMesh(square), device.CreateTexture(checker), false, 0, 0, 1});
    // A square 0.05 wide covers about 8 pixels at this distance, so some 8 texels fall on each
    // pixel, which calls for a level around 3, past the point where the colours have mixed.
    packet.instances.push_back({Place({0, 0, 0}, 0.05f), {1, 1, 1, 1}});
    Draw();
    const Rgba centre = At(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(Near(centre, {128, 0, 128}, 24)) << centre.r << ", " << centre.g << ", " << centre.b;
}

TEST_F(RenderTest, OneDrawCallPerBatchHoweverManyInstances) {
    const engine::MeshId cube = device.CreateMesh(Cube());
    // The same scene at two sizes, so a draw count that grew with the instances would show. The
    // second round also expects exactly 1, so the statistics must describe the latest frame, not a
    // running total.
    for (uint32_t count : {100u, 10000u}) {
        packet.instances.clear();
        packet.batches.clear();
        // A grid of small cubes across the view; the last one sits at the centre.
        AddBatch(cube, {0, 0.5f, 0, 1}, count, [count](uint32_t i) {
            // For 100 instances the side is 10: instance 37 gets u = 0.7 and v = 0.3. The last
            // instance is moved to u = v = 0.5, the origin, so the pixel checked at the centre
            // proves that the batch was drawn to its end.
            const float side = std::ceil(std::sqrt(float(count)));
            const float u = i + 1 == count ? 0.5f : std::fmod(float(i), side) / side;
            const float v = i + 1 == count ? 0.5f : std::floor(float(i) / side) / side;
            return Place({(u - 0.5f) * 4, (v - 0.5f) * 6, 0}, 0.02f);
        });
        Draw();
        EXPECT_EQ(device.Stats().drawCalls, 1) << count;
        EXPECT_EQ(device.Stats().instances, int(count));
        EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), {0, 128, 0})) << count;
    }
}

TEST_F(RenderTest, ParticleBodiesDrawTheirSampledPoints) {
    engine::ParticleBody body;
    body.localToWorld = Place({0, 0, 0});
    body.settings.looping = false;
    // A single burst with no emission rate makes the number of particles fixed, and an age of 0.1
    // in a lifetime of 10 keeps them all alive.
    body.settings.burst = 200;
    body.settings.emissionRate = 0;
    body.settings.radius = 0.3f;
    body.settings.size = 0.15f;
    body.settings.lifetime = 10;
    body.age = 0.1f;
    body.settings.color = {0.1f, 0.1f, 0.1f, 1};
    packet.particles.push_back(body);
    Draw();
    EXPECT_EQ(device.Stats().particleBodies, 1);
    EXPECT_EQ(device.Stats().drawCalls, 1);
    // The particle colour of 0.1 comes out near 26, well below 60, while the white background is
    // far above it. The second count looks at a far corner, where even a faint trace of a particle
    // would be a stray.
    const int dark = Count(kWidth / 2 - 60, kHeight / 2 - 60, kWidth / 2 + 60, kHeight / 2 + 60,
                           [](Rgba c) { return c.r < 60; });
    EXPECT_GT(dark, 1000);
    EXPECT_EQ(Count(0, 0, 100, 100, [](Rgba c) { return c.r < 250; }), 0);
}

// The device samples each particle on the GPU; the CPU's sampler says where it must land.
TEST_F(RenderTest, EachParticleDrawsWhereTheSamplerPutsItAndNothingElseDraws) {
    // Builds the bodies with one lifetime, radius, size and colour, so the cases differ in
    // placement, count, rate and age. The seed follows from the burst, so bodies with equal bursts
    // share a seed and differ only by the other settings.
    const auto body = [](engine::Matrix4 place, int32_t burst, float rate, int32_t maxParticles, float age) {
        engine::ParticleBody b;
        b.localToWorld = place;
        b.settings.burst = burst;
        b.settings.emissionRate = rate;
        b.settings.maxParticles = maxParticles;
        b.settings.lifetime = 1.5f;
        b.settings.radius = 1.2f;
        b.settings.size = 0.06f;
        b.settings.color = {0.1f, 0.1f, 0.1f, 1};
        b.seed = 7u + static_cast<uint32_t>(burst);
        b.age = age;
        return b;
    };
    const engine::Matrix4 turned = glm::rotate(Place({0.3f, -0.2f, 0}, 1.3f), 0.7f, engine::Vector3(0, 1, 1));
    engine::ParticleBody jittered = body(turned, 12, 0, 12, 0.4f);
    jittered.settings.jitter = 0.2f;
    // A stream capped at maxParticles / lifetime that has stopped: its oldest have died, its
    // youngest fade.
    engine::ParticleBody stream = body(Place({0, 1, 0}), 0, 40, 15, 2.6f);
    stream.settings.speed = 0.5f;
    stream.emissionEnd = 2.2f;
    std::vector<engine::ParticleBody> swarm;
    // Forty small bodies in a row from x = -1.5 to about 1.43, three particles each, followed by
    // one with 50, so bodies of very different size share one frame.
    for (int i = 0; i < 40; ++i) swarm.push_back(body(Place({-1.5f + 0.075f * i, -1.5f, 0}, 0.2f), 3, 0, 3, 0.3f));
    swarm.push_back(body(Place({0, 1.8f, 0}, 0.5f), 50, 0, 60, 0.2f));
    swarm.push_back(body(Place({0, 0, 0}), 3, 0, 3, -1.0f));  // not played: nothing
    struct Case {
        const char* what;
        std::vector<engine::ParticleBody> bodies;
    };
    const Case cases[] = {{"a turned, scaled, jittered burst", {jittered}},
                          {"a stopped, capped stream", {stream}},
                          {"a swarm beside a big burst", swarm}};
    // The same matrices that the device gets in the packet, so the predicted positions and the
    // drawn ones can differ only through the sampling or the drawing.
    const engine::Matrix4 toClip = packet.cameras[0].projection * packet.cameras[0].view;
    const auto dark = [](Rgba c) { return c.r < 150; };
    for (const Case& c : cases) {
        packet.particles = c.bodies;
        Draw();
        struct Spot {
            engine::Vector2 pixel;
            float radius;
            float alpha;
        };
        std::vector<Spot> spots;
        for (const engine::ParticleBody& b : c.bodies) {
            std::vector<engine::ParticlePoint> points;
            engine::SampleParticles(b, points);
            for (const engine::ParticlePoint& point : points) {
                // Clip space divided by w gives -1 to 1, which is then mapped to pixels with y
                // counted from the bottom, as At expects. w is the distance along the view, so
                // size shrinks with it: 0.06 at distance 5 is 0.06 * 1.73 * 480 / 5, about 10
                // pixels across.
                const engine::Vector4 clip = toClip * engine::Vector4(point.position, 1.0f);
                const engine::Vector2 ndc = engine::Vector2(clip) / clip.w;
                const float pixels = point.size * packet.cameras[0].projection[1][1] * kHeight * 0.5f / clip.w;
                spots.push_back({(ndc * 0.5f + 0.5f) * engine::Vector2(kWidth, kHeight), pixels * 0.5f, point.color.a});
            }
        }
        ASSERT_FALSE(spots.empty()) << c.what;
        // Particles write depth, so one behind another's faint rim may not show: only lone ones.
        const auto alone = [&](const Spot& spot) {
            // The address comparison skips the spot itself. Others must be clear of it by both
            // radii plus one pixel, so rounding cannot bring them into contact.
            return std::none_of(spots.begin(), spots.end(), [&](const Spot& other) {
                return &other != &spot && glm::distance(other.pixel, spot.pixel) < other.radius + spot.radius + 1.0f;
            });
        };
        int checked = 0;
        for (const Spot& spot : spots) {
            const bool inView = spot.pixel.x >= 0 && spot.pixel.x < kWidth && spot.pixel.y >= 0 && spot.pixel.y < kHeight;
            // A colour of 26 over white at alpha 0.55 comes to about 129, under the limit of 150
            // for dark; below an alpha of about 0.46 it would not pass. Spots outside the view
            // must be skipped before At, which does not check its arguments.
            if (spot.alpha < 0.55f || !inView || !alone(spot)) continue;
            ++checked;
            EXPECT_TRUE(dark(At(int(spot.pixel.x), int(spot.pixel.y)))) << c.what << " at " << spot.pixel.x << ", " << spot.pixel.y;
        }
        // Guards against a case that passes because every spot was skipped.
        EXPECT_GE(checked, 3) << c.what << ": too few lone particles to look at";
        // The reverse check: each dark pixel in the whole frame must belong to some predicted
        // spot, including the faint, crowded ones skipped above.
        int stray = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (!dark(At(x, y))) continue;
                // Pixel centres lie at half coordinates. The 1.5 pixels allowed beyond the radius
                // absorb rasterisation at the rim.
                const engine::Vector2 at(x + 0.5f, y + 0.5f);
                stray += std::none_of(spots.begin(), spots.end(), [&](const Spot& spot) {
                    return glm::distance(at, spot.pixel) <= spot.radius + 1.5f;
                });
            }
        }
        EXPECT_EQ(stray, 0) << c.what << ": dark pixels where the sampler puts no particle";
    }
}

TEST_F(RenderTest, MidgesShowADarkBodyBetweenPaleWingsThatBeat) {
    // Black instead of the fixture's white, so the pale wings stand out and show how much of the
    // background comes through.
    packet.cameras[0].background = {0, 0, 0, 1};
    engine::ParticleBody body;
    body.settings.burst = 1;
    body.settings.emissionRate = 0;
    // With no spread, the one particle sits at the origin, which projects to the centre; all
    // sample points below are offsets from there.
    body.settings.radius = 0;
    body.settings.size = 2;  // about 330 pixels across
    body.settings.lifetime = 100;
    body.settings.color = {1, 0, 0, 1};
    body.settings.shape = engine::ParticleShape::Midge;
    const int cx = kWidth / 2;
    const int cy = kHeight / 2;
    // All three channels must be raised, which excludes both the black background and the red
    // body.
    const auto pale = [](Rgba c) { return c.r > 90 && c.g > 90 && c.b > 90; };
    std::vector<int> wingPixels;
    // Two moments 0.025 seconds apart. The wings must be present in both, but in different
    // positions.
    for (float age : {0.1f, 0.125f}) {
        body.age = age;
        packet.particles = {body};
        Draw();
        EXPECT_EQ(device.Stats().drawCalls, 1);
        EXPECT_TRUE(Near(At(cx, cy - 20), {255, 0, 0})) << "the body";
        EXPECT_TRUE(pale(At(cx + 35, cy + 55)) && pale(At(cx - 35, cy + 55)))
            << "a wing on each side at " << age;
        EXPECT_LT(At(cx + 60, cy + 55).r, 200) << "the wings let the background through";
        EXPECT_TRUE(Near(At(cx + 150, cy - 150), {0, 0, 0})) << "nothing in the quad's corner";
        // Counts the upper right quarter of the quad, whose half width is about 166 pixels. One
        // wing is enough to detect the beat.
        wingPixels.push_back(Count(cx, cy, cx + 166, cy + 166, pale));
    }
    // Compares only the number of pale pixels, so the two ages must show the wing at different
    // apparent sizes, not merely shifted.
    EXPECT_NE(wingPixels[0], wingPixels[1]) << "the wings moved";
}

TEST_F(RenderTest, ATintMaskPaintsTheColourOnlyWhereTheTextureSaysSo) {
    // Left half: the texture's own brown; right half: white marked for paint.
    engine::ImageData image{
        "wood", 4, 1, {200, 100, 50, 0, 200, 100, 50, 0, 255, 255, 255, 255, 255, 255, 255, 255}};
    const engine::TextureId texture = device.CreateTexture(image);
    engine::MeshData square = Square();
    square.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const engine::MeshId mesh = device.CreateMesh(square);
    struct Case {
        bool tintMask;
        Rgba left, right;
    };
    // With the mask, alpha 0 leaves the brown alone and alpha 255 turns white into the cyan tint.
    // Without it the tint multiplies everywhere: 200 * 0 = 0 in red, with 100 and 50 kept. The
    // batch is opaque, so alpha 0 does not hide the left half in either case.
    const Case cases[] = {{true, {200, 100, 50}, {0, 255, 255}}, {false, {0, 100, 50}, {0, 255, 255}}};
    for (const Case& c : cases) {
        packet.instances.clear();
        packet.batches.clear();
        AddBatch(mesh, {0, 1, 1, 1}, 1, [](uint32_t) { return Place({0, 0, 0}, 2.0f); });
        // AddBatch leaves the texture unset, so it is filled in afterwards; index 0 is right
        // because the batches were just cleared.
        packet.batches[0].texture = texture;
        packet.batches[0].tintMask = c.tintMask;
        Draw();
        // The square spans about 186 pixels either side of the centre; its world -x is screen left.
        EXPECT_TRUE(Near(At(kWidth / 2 - 150, kHeight / 2), c.left, 6)) << "mask " << c.tintMask;
        EXPECT_TRUE(Near(At(kWidth / 2 + 150, kHeight / 2), c.right, 6)) << "mask " << c.tintMask;
    }
}

TEST_F(RenderTest, ASkyFadesUpFromTheHorizonAndTheDistanceHazesIntoIt) {
    engine::PacketCamera& camera = packet.cameras[0];
    camera.background = {1, 1, 1, 1};
    // Horizon white and sky blue differ only in red and green, so blue stays full all the way up
    // and red alone tells how far the fade has gone.
    camera.sky = {0, 0, 1, 1};
    camera.farClip = 100;
    const engine::MeshId square = device.CreateMesh(Square());
    std::vector<Rgba> seen;
    // The distances from the camera are 5 and 90, the second close to the far clip of 100.
    for (float z : {0.0f, 85.0f}) {
        packet.instances.clear();
        packet.batches.clear();
        // Below the horizon, as large on screen at either distance.
        const float scale = (z + 5) / 5;
        // Offset and size grow with the distance: at z = 85 the scale is 18 and the offset -21.6.
        // The square's centre therefore stays about 200 pixels below the middle, where the next
        // sample is taken.
        AddBatch(square, {1, 0, 0, 1}, 1, [&](uint32_t) { return Place({0, -1.2f * scale, z}, scale); });
        Draw();
        seen.push_back(At(kWidth / 2, kHeight / 2 - 200));
    }
    // The camera looks level: the horizon runs across the middle.
    EXPECT_TRUE(Near(At(10, kHeight - 1), {0, 0, 255}, 8)) << "overhead";
    EXPECT_TRUE(Near(At(10, kHeight / 2 + 2), {255, 255, 255}, 40)) << "at the horizon";
    const Rgba between = At(10, kHeight * 3 / 4);
    // Halfway up the sky, red must have left both ends of the fade; an abrupt edge would give 0 or
    // 255.
    EXPECT_TRUE(between.r > 20 && between.r < 235 && between.b > 240) << between.r;
    EXPECT_TRUE(Near(seen[0], {255, 0, 0})) << "near: its own colour";
    // Green is 0 in the red square and 255 in the white horizon colour, so it measures the haze
    // directly.
    EXPECT_GT(seen[1].g, 150) << "far: mostly haze";
}

TEST_F(RenderTest, WorldTextIsInkedAroundItsPlaceFacingTheCamera) {
    engine::PacketWorldText label;
    label.localToWorld = Place({0, 1, 0});
    label.text = packet.AddText("12K");
    label.fontSize = 0.8f;
    label.color = {0, 0, 0, 1};
    packet.worldTexts.push_back(label);
    Draw();
    // 1 world unit up at 5 units away.
    const int y = kHeight / 2 + static_cast<int>(1.0f / (2 * std::tan(glm::radians(30.0f)) * 5.0f) * kHeight);
    const auto ink = [](Rgba c) { return c.r < 128; };
    EXPECT_GT(Count(kWidth / 2 - 80, y - 40, kWidth / 2 + 80, y + 40, ink), 500);
    // Everything well below the label must be free of ink, the screen centre included, so text
    // drawn at the origin instead of its place would fail.
    EXPECT_EQ(Count(0, 0, kWidth, y - 60, ink), 0);
    // Reads left to right: "1" inks less than "K".
    EXPECT_LT(Count(kWidth / 2 - 80, y - 40, kWidth / 2 - 30, y + 40, ink),
              Count(kWidth / 2 + 30, y - 40, kWidth / 2 + 80, y + 40, ink));
}

TEST_F(RenderTest, CamerasDrawInOrderIntoTheirViewports) {
    const engine::MeshId cube = device.CreateMesh(Cube());
    AddBatch(cube, {1, 0, 0, 1}, 1, [](uint32_t) { return Place({0, 0, 0}); });
    // A copy, not a reference: the push_back below may move the cameras in memory.
    engine::PacketCamera overlay = packet.cameras[0];
    overlay.viewport = {float(kWidth) / 2, 0, float(kWidth) / 2, float(kHeight)};
    overlay.background = {0, 0, 1, 1};
    packet.cameras.push_back(overlay);
    engine::PacketCamera depthOnly = packet.cameras[0];
    // Keeps the colours already in its viewport, the lower left quarter, and draws the cube over
    // them.
    depthOnly.clearColor = false;
    depthOnly.viewport = {0, 0, float(kWidth) / 2, float(kHeight) / 2};
    packet.cameras.push_back(depthOnly);
    Draw();
    EXPECT_TRUE(Near(At(10, kHeight - 10), {255, 255, 255}));
    EXPECT_TRUE(Near(At(kWidth - 10, kHeight - 10), {0, 0, 255}));
    // The right camera shows the cube at its own centre.
    EXPECT_TRUE(Near(At(kWidth * 3 / 4, kHeight / 2), {255, 0, 0}));
    // Drawn over the first camera's picture without clearing it.
    EXPECT_TRUE(Near(At(10, 10), {255, 255, 255}));
    // The centre of the third viewport. The first camera's cube reaches only about 92 pixels from
    // the middle of the screen, so red here can only come from the third camera.
    EXPECT_TRUE(Near(At(kWidth / 4, kHeight / 4), {255, 0, 0}));
}

TEST_F(RenderTest, UploadsThatDoNotFitNameTheResourceAndTheField) {
    // The cube has 24 positions, four for each face, so one normal fewer gives the 23 in the
    // message. The square's six indices likewise become five.
    engine::MeshData badNormals = Cube();
    badNormals.normals.pop_back();
    engine::MeshData badIndex = Square();
    badIndex.indices[4] = 9;
    engine::MeshData partTriangle = Square();
    partTriangle.indices.pop_back();
    const struct {
        engine::MeshData mesh;
        std::string message;
    } cases[] = {
        {badNormals, "mesh 'test cube': normals has 23 entries for 24 positions"},
        {badIndex, "mesh 'test square': indices[4] is 9, past the 4 positions"},
        {partTriangle, "mesh 'test square': indices has 5 entries, not whole triangles"},
    };
    for (const auto& c : cases) {
        try {
            device.CreateMesh(c.mesh);
            // Reached only if the upload was accepted. It records a failure without leaving the
            // loop, so the remaining meshes are still tried.
            ADD_FAILURE() << c.message;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    // A 2 x 2 image needs 2 * 2 * 4 = 16 bytes; this one is a byte short.
    engine::ImageData shortImage{"sky.png", 2, 2, std::vector<uint8_t>(15)};
    EXPECT_THROW(device.CreateTexture(shortImage), std::invalid_argument);
}

TEST_F(RenderTest, PacketThatNamesWhatTheDeviceLacksIsRefusedBeforeDrawing) {
    // Two instances, so that dropping one later leaves a batch whose count runs past the end of
    // the instances.
    AddBatch(device.CreateMesh(Cube()), {1, 0, 0, 1}, 2, [](uint32_t) { return Place({0, 0, 0}); });
    const struct {
        const char* what;
        std::function<void(engine::FramePacket&)> spoil;
    } cases[] = {
        {"mesh", [](engine::FramePacket& p) { p.batches[0].mesh = 42; }},
        {"texture", [](engine::FramePacket& p) { p.batches[0].texture = 7; }},
        {"instances", [](engine::FramePacket& p) { p.instances.pop_back(); }},
    };
    for (const auto& c : cases) {
        // Each case spoils its own copy; the original stays valid for the drawing at the end.
        engine::FramePacket bad = packet;
        c.spoil(bad);
        EXPECT_THROW(device.Submit(bad), std::out_of_range) << c.what;
    }
    // The device still draws the next good packet.
    Draw();
    EXPECT_TRUE(Near(At(kWidth / 2, kHeight / 2), {255, 0, 0}));
}

}  // namespace
}  // namespace gles3_tests
