/*
 * Checks a set of independent helpers for transforms, lists, assets, tweens, type lookup, debug
 * shapes and canvas placement. Most tests use the plain runtime fixture under a short alias and
 * build the objects they need in its world. The canvas tests have their own fixture, with a tagged
 * camera and a rectangle two levels below the canvas. Debug drawing keeps static state, so its
 * test switches recording on at the start and off again before it ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/debug/debug_draw.h"
#include "engine/render/camera.h"
#include "engine/runtime/runtime.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/utilities/canvas_extensions.h"
#include "framework/utilities/debug_draw_extensions.h"
#include "framework/utilities/editor_extensions.h"
#include "framework/utilities/list_extensions.h"
#include "framework/utilities/transform_extensions.h"
#include "framework/utilities/tween_extensions.h"
#include "framework/utilities/type_utility.h"
#include "support/runtime_fixture.h"

namespace tarnel {
namespace {

class Marker : public engine::Component {
public:
    std::string Label() const { return GetObject().Name(); }
};

// Plain data rather than a component. The default of 3 lets a test tell a fresh object from one
// read from a file.
struct Tuning {
    int32_t speed = 3;
    template <class B>
    static void Describe(B& type) {
        // Describe is a template, so it accepts whichever builder type the caller brings.
        type.Field("speed", &Tuning::speed);
    }
};

using Helpers = testing_support::RuntimeTest;

std::vector<std::string> Labels(const std::vector<Marker*>& markers) {
    std::vector<std::string> labels;
    for (const Marker* m : markers) labels.push_back(m->Label());
    return labels;
}

TEST_F(Helpers, ComponentsInChildrenComeDepthFirstWithEachChildAfterItsDescendants) {
    // Builds a named object under an optional parent; `marked` decides whether the search can
    // report it.
    auto make = [&](const char* name, engine::SceneObject* parent,
                    bool marked = true) -> engine::SceneObject& {
        engine::SceneObject& object = World().CreateObject(name);
        if (parent != nullptr) object.GetTransform().SetParent(&parent->GetTransform());
        if (marked) object.AddComponent<Marker>();
        return object;
    };
    engine::SceneObject& root = make("R", nullptr);
    engine::SceneObject& a = make("A", &root);
    make("A1", &a);
    engine::SceneObject& b = make("B", &root);
    engine::SceneObject& plain = make("Plain", &b, false);
    // Plain is inactive and has no marker, yet B1 below it must still be found: the search neither
    // stops at inactive objects nor at ones without the component.
    plain.SetActive(false);
    make("B1", &plain);
    using T = TransformExtensions;
    EXPECT_EQ(Labels(T::GetComponentsInChildrenRecursively<Marker>(root)),
              (std::vector<std::string>{"A1", "A", "B1", "B"}))
        << "inactive objects count too";
    // With the flag set the root is reported too, but first, unlike the other objects, which
    // follow their descendants.
    EXPECT_EQ(Labels(T::GetComponentsInChildrenRecursively<Marker>(root, true)),
              (std::vector<std::string>{"R", "A1", "A", "B1", "B"}));
    EXPECT_EQ(&T::GetRoot(World().Find("A1")->GetTransform()), &root.GetTransform());
    // Direct children only, in sibling order; A1 is not among them.
    EXPECT_EQ(T::GetChildren(root.GetTransform()),
              (std::vector<engine::Transform*>{&a.GetTransform(), &b.GetTransform()}));
}

TEST_F(Helpers, PositionEditsWorkOnTheWorldPosition) {
    engine::SceneObject& parent = World().CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    // Moved and scaled, so that world and local positions of the child differ and a mix-up would
    // show.
    parent.GetTransform().SetLocalScale({2, 2, 2});
    engine::Transform& child = World().CreateObject("Child").GetTransform();
    child.SetParent(&parent.GetTransform());
    child.SetPosition({1, 2, 3});
    TransformExtensions::SetX(child, 4);
    TransformExtensions::MoveY(child, 1);
    TransformExtensions::MoveXY(child, {1, 1});
    // From (1, 2, 3): SetX gives (4, 2, 3), MoveY gives (4, 3, 3), and MoveXY gives (5, 4, 3).
    EXPECT_EQ(child.Position(), engine::Vector3(5, 4, 3));
    TransformExtensions::SetXY(child, {0, 0});
    TransformExtensions::SetZ(child, -1);
    EXPECT_EQ(child.Position(), engine::Vector3(0, 0, -1));
    // The world position (0, 0, -1) less the parent's (10, 0, 0) is (-10, 0, -1), and divided by
    // the scale of 2 it is (-5, 0, -0.5).
    EXPECT_EQ(child.LocalPosition(), engine::Vector3(-5, 0, -0.5f));
}

TEST_F(Helpers, ListsGiveUpTheirElements) {
    std::vector<int> list{1, 2, 3, 4};
    EXPECT_EQ(ListExtensions::GetAndRemove(list, 1), 2);
    // Three elements are left after the first removal, so index 3 is now one past the end.
    EXPECT_THROW(ListExtensions::GetAndRemove(list, 3), std::out_of_range);
    EXPECT_EQ(ListExtensions::GetLastAndRemove(list), 4);
    ListExtensions::Shuffle(list);
    // The order after a shuffle is unknown. Sorting first checks that no element was lost or
    // doubled.
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<int>{1, 3}));
    std::vector<int> one{7};
    ListExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    std::vector<int> empty;
    // Both helpers have the same signature for int, so one loop can check the exception and its
    // text for each.
    for (auto take : {&ListExtensions::GetLastAndRemove<int>, &ListExtensions::GetRandomAndRemove<int>}) {
        try {
            take(empty);
            FAIL() << "expected out_of_range";
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "List is empty");
        }
    }
}

TEST_F(Helpers, LoadOrCreateAssetReadsTheResourceElseMakesAFreshOne) {
    // No such resource exists yet, so a fresh object with the default speed comes back.
    EXPECT_EQ((EditorExtensions::LoadOrCreateAsset<Tuning>("assets/resources/Tuning.json", "Tuning")->speed),
              3);
    WriteAsset("resources/Tuning.json", R"({"speed": 9})");
    // The resource is found by its name, the second argument, so the path given first does not
    // matter. The fresh object from before is not handed out again.
    const auto loaded = EditorExtensions::LoadOrCreateAsset<Tuning>("unused", "Tuning");
    EXPECT_EQ(loaded->speed, 9);
    // A second request gives the same object as the first, not another one read from the file.
    EXPECT_EQ(EditorExtensions::LoadOrCreateAsset<Tuning>("unused", "Tuning"), loaded);
}

TEST_F(Helpers, KillIfPlayingKillsOnlyAPlayingTween) {
    float value = 0;
    engine::Tween empty;
    EXPECT_FALSE(TweenExtensions::KillIfPlaying(empty));
    // A paused tween is active without playing, so it must be left alone and stay alive.
    engine::Tween paused = Engine().GetTweens().Float(0, 1, 1, [&](float v) { value = v; });
    paused.Pause();
    EXPECT_FALSE(TweenExtensions::KillIfPlaying(paused));
    EXPECT_TRUE(paused.IsActive());
    engine::Tween playing = Engine().GetTweens().Float(0, 1, 1, [&](float v) { value = v; });
    // The second argument finishes the tween before killing it: the value jumps to its end, 1,
    // although no frame has run.
    EXPECT_TRUE(TweenExtensions::KillIfPlaying(playing, true));
    EXPECT_FLOAT_EQ(value, 1.0f) << "completed first";
    EXPECT_FALSE(TweenExtensions::KillIfPlaying(playing));
}

TEST_F(Helpers, GetTypeByNameFindsEveryRegisteredTypeByItsShortName) {
    // The lookup knows registered types, so both are registered here first.
    engine::ComponentTypes::Of<Marker>();
    engine::Types::Of<Tuning>();
    const engine::TypeRecord* component = TypeUtility::GetTypeByName("Marker");
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->component, engine::ComponentTypes::Find("Marker"));
    for (const char* data : {"Tuning"}) {
        const engine::TypeRecord* found = TypeUtility::GetTypeByName(data);
        ASSERT_NE(found, nullptr) << data;
        EXPECT_EQ(found->name, data);
        // Plain data has a record with fields but no component entry, which tells the two sorts of
        // types apart.
        EXPECT_EQ(found->component, nullptr) << data;
    }
    EXPECT_NE(TypeUtility::GetTypeByName("Tuning")->fields->Find("speed"), nullptr);
    // The name has to match exactly: neither a namespace prefix nor another case is accepted.
    EXPECT_EQ(TypeUtility::GetTypeByName("tarnel::Marker"), nullptr);
    EXPECT_EQ(TypeUtility::GetTypeByName("marker"), nullptr);
}

TEST_F(Helpers, DebugShapesAreRecordedInTheirColourAndPlacementAndTheStateIsRestored) {
    engine::DebugDraw::SetRecording(true);
    const engine::Color red{1, 0, 0, 1};
    engine::Transform& box = World().CreateObject("Box").GetTransform();
    box.SetPosition({1, 2, 3});
    box.SetLocalScale({2, 4, 6});
    box.SetRotation(engine::EulerRotation({0, 90, 0}));
    DebugDrawExtensions::DrawSphere({0, 1, 0}, 0.5f, red);
    // The offset (0, 0, 1) is in the box's local space, so the box's scale and rotation act on it.
    // The last argument is a factor for the size.
    DebugDrawExtensions::DrawCube(box, red, engine::Vector3(0, 0, 1), engine::Vector3(0.5f));
    const auto shapes = engine::DebugDraw::Shapes();
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].kind, engine::DebugShape::Kind::Sphere);
    EXPECT_EQ(shapes[0].color, red);
    EXPECT_EQ(shapes[0].matrix, engine::Matrix4(1.0f));
    EXPECT_EQ(shapes[1].kind, engine::DebugShape::Kind::Box);
    // The box's scale (2, 4, 6) times 0.5. The offset does not show up in the centre, because it
    // is part of the matrix.
    EXPECT_EQ(shapes[1].size, engine::Vector3(1, 2, 3));
    EXPECT_EQ(shapes[1].center, engine::Vector3(0.0f));
    // The fourth column of the matrix holds the translation. It is compared with a tolerance
    // because the rotation brings rounding errors.
    const engine::Vector3 centre(shapes[1].matrix[3]);
    EXPECT_NEAR(glm::distance(centre, box.TransformPoint({0, 0, 1})), 0.0f, 1e-5f);
    EXPECT_EQ(engine::DebugDraw::GetColor(), (engine::Color{1, 1, 1, 1})) << "colour restored";
    EXPECT_EQ(engine::DebugDraw::GetMatrix(), engine::Matrix4(1.0f)) << "matrix restored";

    // Shapes drawn from here on are not kept, while the two recorded before stay readable. This
    // also keeps recording from running on into a later test.
    engine::DebugDraw::SetRecording(false);
    DebugDrawExtensions::DrawCube({0, 0, 0}, {1, 1, 1}, red);
    EXPECT_EQ(engine::DebugDraw::Shapes().size(), 2u) << "nothing is recorded when not asked for";
}

// Sets up a camera and the chain Canvas, Panel, Label. The label's direct parent is not the
// canvas, so the helper has to look further up to find it.
class CanvasPlacement : public testing_support::RuntimeTest {
protected:
    CanvasPlacement() {
        engine::SceneObject& cameraObject = World().CreateObject("Main Camera");
        // The tag is what makes this the main camera; the last test takes it away to get the
        // error.
        cameraObject.SetTag("MainCamera");
        camera = &cameraObject.AddComponent<engine::Camera>();
        engine::SceneObject& canvasObject = World().CreateObject("Canvas");
        canvasObject.AddComponent<engine::RectTransform>();
        canvas = &canvasObject.AddComponent<engine::Canvas>();
        engine::SceneObject& panel = World().CreateObject("Panel");
        panel.GetTransform().SetParent(&canvasObject.GetTransform());
        panel.AddComponent<engine::RectTransform>();
        engine::SceneObject& label = World().CreateObject("Label");
        label.GetTransform().SetParent(&panel.GetTransform());
        rect = &label.AddComponent<engine::RectTransform>();
    }

    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* rect = nullptr;
};

TEST_F(CanvasPlacement, OverAnOverlayTheScreenPointOfTheMainCamera) {
    const engine::Vector3 world{1, 2, 10};
    // The canvas keeps the render mode it was made with. The result has to equal the camera's own
    // screen point exactly, without a tolerance.
    EXPECT_EQ(CanvasExtensions::GetRectPositionFromWorldPosition(world, *rect),
              camera->WorldToScreenPoint(world));
}

TEST_F(CanvasPlacement, OnACameraCanvasThePointOfTheParentsPlane) {
    canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->planeDistance = 50;
    // The point lies 10 in front of the camera and the plane 50, so the ray is stretched by 50 /
    // 10 = 5: (1, 2, 10) becomes (5, 10, 50).
    const engine::Vector3 placed = CanvasExtensions::GetRectPositionFromWorldPosition({1, 2, 10}, *rect);
    EXPECT_NEAR(placed.z, 50.0f, 1e-3f) << "on the canvas plane";
    EXPECT_NEAR(placed.x, 5.0f, 1e-3f) << "on the camera's ray through the world point";
    EXPECT_NEAR(placed.y, 10.0f, 1e-3f);
}

TEST_F(CanvasPlacement, WithoutAMainCameraItIsAnError) {
    // The camera component is still there, so this shows that the helper goes by the tag. Overlay
    // placement needs the main camera too.
    camera->GetObject().SetTag("Untagged");
    EXPECT_THROW(CanvasExtensions::GetRectPositionFromWorldPosition({0, 0, 1}, *rect), std::logic_error);
}

}  // namespace
}  // namespace tarnel
