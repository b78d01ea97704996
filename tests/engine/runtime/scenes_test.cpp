/*
 * Checks when a requested scene replaces the active one, and what happens to objects, references
 * and earlier requests on the way. The fixture writes two small scenes as assets and loads First
 * at once with LoadNow. The tests then ask for a scene through Load or LoadAsync and run frames,
 * because those requests take effect only as frames pass. Names, references and the calls noted by
 * Recorder show the outcome.
 */
#include <gtest/gtest.h>

#include "engine/runtime/scene_system.h"
#include "engine/scene/world.h"
#include "support/runtime_fixture.h"
#include "tests/engine/scene/recorder.h"

namespace scene_tests {
namespace {

class Scenes : public testing_support::RuntimeTest {
protected:
    Scenes() {
        // First.json names Recorder as a component type, so it is registered before the scene is
        // loaded.
        engine::ComponentTypes::Of<Recorder>();
        WriteAsset("scenes/First.json", R"({"objects": [
            {"id": "a", "name": "A", "components": [{"type": "Recorder", "label": "a", "other": "#b"}]},
            {"id": "b", "name": "B"}]})");
        WriteAsset("scenes/Second.json", R"({"objects": [{"name": "C"}]})");
        Engine().GetScenes().LoadNow("First");
        // Drops what building First recorded, so a test compares only the calls that follow.
        Calls().clear();
    }
    engine::SceneSystem& Loader() { return Engine().GetScenes(); }
};

TEST_F(Scenes, LoadNowBuildsTheSceneWithItsReferences) {
    EXPECT_EQ(Loader().ActiveSceneName(), "First");
    engine::SceneObject* a = World().Find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetComponent<Recorder>()->other.Get(), World().Find("B"));
}

TEST_F(Scenes, SynchronousLoadTakesEffectAtTheEndOfTheFrame) {
    // The reference turns false once its object is destroyed, where a plain pointer would dangle.
    engine::Ref<engine::SceneObject> a = World().Find("A");
    Loader().Load("Second");
    EXPECT_TRUE(a) << "nothing changes at the request";
    EXPECT_EQ(Loader().ActiveSceneName(), "First");
    Frames(1);
    EXPECT_FALSE(a);
    EXPECT_EQ(Loader().ActiveSceneName(), "Second");
    EXPECT_NE(World().Find("C"), nullptr);
    // Recorder "a" ran its frame, then went down with its scene.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
}

TEST_F(Scenes, AsynchronousLoadReportsProgressAndTakesAtLeastAFrame) {
    auto operation = Loader().LoadAsync("Second");
    EXPECT_FLOAT_EQ(operation->Progress(), 0.0f);
    EXPECT_FALSE(operation->IsDone());
    Frames(1);
    // The first frame stops at 0.9 with First still active; the second swaps the scenes and
    // finishes the operation.
    EXPECT_FLOAT_EQ(operation->Progress(), 0.9f);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(Loader().ActiveSceneName(), "First");
    Frames(1);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(operation->Progress(), 1.0f);
    EXPECT_EQ(Loader().ActiveSceneName(), "Second");
}

TEST_F(Scenes, ObjectsMarkedToSurviveAreKept) {
    auto& keeper = World().CreateObject("Keeper");
    auto& child = World().CreateObject("KeeperChild");
    child.GetTransform().SetParent(&keeper.GetTransform());
    World().DontDestroyOnLoad(child);  // marks the whole hierarchy from its root
    // Created beside the keeper but not marked, so it shows that the load does clear the world.
    engine::Ref<engine::SceneObject> lost = &World().CreateObject("Lost");
    Loader().Load("Second");
    Frames(1);
    EXPECT_TRUE(keeper.IsAlive());
    EXPECT_TRUE(child.IsAlive());
    EXPECT_FALSE(lost);
    EXPECT_EQ(World().Find("Keeper"), &keeper);
}

TEST_F(Scenes, ReloadingGivesFreshObjects) {
    engine::Ref<engine::SceneObject> first = World().Find("A");
    Loader().Load("First");
    Frames(1);
    EXPECT_FALSE(first);
    ASSERT_NE(World().Find("A"), nullptr);
    // The new A points to the new B, so references are resolved afresh on each load.
    EXPECT_EQ(World().Find("A")->GetComponent<Recorder>()->other.Get(), World().Find("B"));
}

TEST_F(Scenes, UnknownOrBrokenScenesFailAtTheRequest) {
    EXPECT_THROW(Loader().Load("Nowhere"), engine::SceneNotFoundError);
    EXPECT_THROW(Loader().LoadAsync("Nowhere"), engine::SceneNotFoundError);
    // Ghost is not a registered component type. The file exists and parses, yet the request still
    // throws, before the active scene is touched.
    WriteAsset("scenes/Broken.json", R"({"objects": [{"components": [{"type": "Ghost"}]}]})");
    EXPECT_THROW(Loader().Load("Broken"), engine::DataError);
    Frames(1);
    EXPECT_EQ(Loader().ActiveSceneName(), "First") << "a failed request changes nothing";
}

TEST_F(Scenes, ALaterRequestReplacesAnEarlierOne) {
    auto first = Loader().LoadAsync("Second");
    Loader().Load("First");
    EXPECT_TRUE(first->IsDone()) << "the replaced operation ends";
    Frames(1);
    EXPECT_EQ(Loader().ActiveSceneName(), "First");
    // The fixture's LoadNow and the last request make two; the replaced load of Second never ran
    // and is not counted.
    EXPECT_EQ(Loader().LoadCount(), 2);
}

// Makes its request from Awake, which runs while the scene that holds it is still being built.
struct AskForSecond : engine::Component {
    void Awake() { engine::Runtime::Current().GetScenes().Load("Second"); }
};

TEST_F(Scenes, ALoadAskedForWhileASceneIsBuiltFollowsIt) {
    engine::ComponentTypes::Of<AskForSecond>();
    WriteAsset("scenes/Booting.json", R"({"objects": [{"components": [{"type": "AskForSecond"}]}]})");
    Loader().LoadNow("Booting");
    EXPECT_EQ(Loader().ActiveSceneName(), "Booting");
    EXPECT_NE(TraceText().find(R"("event":"scene_loaded","frame":0,"name":"Booting")"), std::string::npos);
    // The request made during the build waited for Booting to be complete, and is carried out in
    // the next frame.
    Frames(1);
    EXPECT_EQ(Loader().ActiveSceneName(), "Second");
}

}  // namespace
}  // namespace scene_tests
