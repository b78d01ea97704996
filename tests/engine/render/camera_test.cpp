/*
 * Checks which camera counts as the main one and how cameras map between world space, viewport and
 * screen. The tests make cameras through the shared fixture and compare projected points with
 * numbers worked out by hand, or send points to the screen and back for several poses. The
 * expected pixels rest on a 1080 by 1920 screen with y growing upwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "render_fixture.h"

namespace render_tests {
namespace {

using engine::Vector2;
using engine::Vector3;

class Cameras : public RenderTest {};

TEST_F(Cameras, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(engine::Camera::Main(World()), nullptr);
    auto& untagged = MakeCamera("Other", {}, engine::IdentityRotation(), "Untagged");
    auto& first = MakeCamera("First", {}, engine::IdentityRotation());
    auto& second = MakeCamera("Second", {}, engine::IdentityRotation());
    EXPECT_EQ(engine::Camera::Main(World()), &first);
    // Disabling drops a camera out of the lookup, and enabling it again queues it behind the
    // others, so the order follows enabling and not creation.
    first.SetEnabled(false);
    EXPECT_EQ(engine::Camera::Main(World()), &second);
    first.SetEnabled(true);
    EXPECT_EQ(engine::Camera::Main(World()), &second) << "re-enabled later, so now second in line";
    // Deactivating the object has the same effect on the lookup as disabling the component.
    second.GetObject().SetActive(false);
    EXPECT_EQ(engine::Camera::Main(World()), &first);
    World().DestroyImmediate(first.GetObject());
    EXPECT_EQ(engine::Camera::Main(World()), nullptr);
    untagged.GetObject().SetTag("MainCamera");
    EXPECT_EQ(engine::Camera::Main(World()), &untagged) << "the tag is read at the lookup";
}

TEST_F(Cameras, ProjectAlongTheirForwardAxis) {
    auto& camera = MakeCamera("Camera", {0, 0, -10}, engine::IdentityRotation());
    // Viewport coordinates run from 0 to 1 with the centre at 0.5, and z carries the distance
    // along the forward axis, here from -10 to 0.
    const Vector3 centre = camera.WorldToViewportPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 0.5f, 1e-6f);
    EXPECT_NEAR(centre.y, 0.5f, 1e-6f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-5f) << "depth in world units";
    // At depth 10 with a 60 degree vertical view the top edge is 10 tan 30 above the axis.
    const float top = 10.0f * std::tan(glm::radians(30.0f));
    EXPECT_NEAR(camera.WorldToViewportPoint({0, top, 0}).y, 1.0f, 1e-5f);
    // The half width is the half height times the aspect: 5.77 * 0.5625 = 3.25 world units at this
    // depth.
    EXPECT_NEAR(camera.WorldToViewportPoint({top * 1080.0f / 1920.0f, 0, 0}).x, 1.0f, 1e-5f);
    const Vector3 pixel = camera.WorldToScreenPoint({0, top, 0});
    EXPECT_NEAR(pixel.x, 540.0f, 1e-2f);
    EXPECT_NEAR(pixel.y, 1920.0f, 1e-2f);
}

struct Pose {
    const char* name;
    Vector3 position;
    Vector3 euler;
    float fieldOfView;
};

class RoundTrips : public Cameras, public ::testing::WithParamInterface<Pose> {};

TEST_P(RoundTrips, WorldToScreenToWorldOnAPlane) {
    auto& camera = MakeCamera("Camera", GetParam().position, engine::EulerRotation(GetParam().euler));
    camera.fieldOfView = GetParam().fieldOfView;
    const engine::Plane ground = engine::Plane::Through({0, 1, 0}, {0, 0, 0});
    // The points have y = 0 so that they lie on the ground plane, and the ray hit can be compared
    // with the same point as the unprojection.
    for (const Vector3 world : {Vector3(0, 0, 5), Vector3(-0.8f, 0, 12), Vector3(0.87f, 0, 3.5f)}) {
        const Vector3 screen = camera.WorldToScreenPoint(world);
        ASSERT_GT(screen.z, 0.0f) << "in front of the camera";
        // The way back needs the depth in screen.z. The plane test below passes only x and y and
        // gets the depth from the intersection.
        EXPECT_NEAR(glm::distance(camera.ScreenToWorldPoint(screen), world), 0.0f, 1e-3f);
        Vector3 hit{0.0f};
        ASSERT_TRUE(camera.ScreenPointToPlane({screen.x, screen.y}, ground, hit));
        EXPECT_NEAR(glm::distance(hit, world), 0.0f, 1e-3f);
    }
    // The window's matrices agree with the projection.
    const Vector3 world(0.3f, 0, 6);
    // Dividing by w gives -1 to 1, which half plus a half turns into viewport 0 to 1. For a
    // perspective matrix w is the view depth.
    const engine::Vector4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * engine::Vector4(world, 1);
    const Vector3 viewport = camera.WorldToViewportPoint(world);
    EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, viewport.x, 1e-4f);
    EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, viewport.y, 1e-4f);
    EXPECT_NEAR(clip.w, viewport.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Poses, RoundTrips,
                         ::testing::Values(Pose{"FollowCamera", {0, 6, -6}, {35, 0, 0}, 60},
                                           Pose{"Turned", {3, 4, -2}, {25, -20, 0}, 45},
                                           Pose{"Rolled", {0, 10, 0}, {70, 0, 15}, 75}),
                         [](const ::testing::TestParamInfo<Pose>& param) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must be unique.
                             return std::string(param.param.name);
                         });

TEST_F(Cameras, RaysMissPlanesBehindOrAlongThem) {
    auto& camera = MakeCamera("Camera", {0, 5, 0}, engine::EulerRotation({-30, 0, 0}));  // looking up
    Vector3 hit{0.0f};
    // Pixel (540, 960) is the middle of the screen, so its ray follows the forward axis, rising
    // from y = 5 away from the ground.
    EXPECT_FALSE(camera.ScreenPointToPlane({540, 960}, engine::Plane::Through({0, 1, 0}, {0, 0, 0}), hit));
    camera.GetTransform().SetRotation(engine::IdentityRotation());
    EXPECT_FALSE(camera.ScreenPointToPlane({540, 960}, engine::Plane::Through({0, 1, 0}, {0, 0, 0}), hit))
        << "the centre ray runs parallel to the ground";
    const engine::Ray ray = camera.ScreenPointToRay({540, 960});
    EXPECT_NEAR(ray.origin.z, camera.nearClipPlane, 1e-5f) << "rays start on the near plane";
}

TEST_F(Cameras, ViewportsShareTheScreen) {
    auto& camera = MakeCamera("Camera", {}, engine::IdentityRotation());
    camera.viewport = {0.5f, 0, 0.5f, 0.5f};
    // The viewport is x, y, width and height as fractions of the screen: 0.5 * 1080 = 540 and 0.5
    // * 1920 = 960.
    EXPECT_EQ(camera.PixelRect(), (engine::Rect{540, 0, 540, 960}));
    EXPECT_FLOAT_EQ(camera.Aspect(), 540.0f / 960.0f);
    const Vector3 screen = camera.WorldToScreenPoint({0, 0, 5});
    // A point on the axis lands in the middle of the camera's own rectangle, 540 + 270 = 810
    // across and 480 up.
    EXPECT_NEAR(screen.x, 810.0f, 1e-2f);
    EXPECT_NEAR(screen.y, 480.0f, 1e-2f);
}

}  // namespace
}  // namespace render_tests
