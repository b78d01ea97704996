/*
 * Pins down which call-ins a component gets, and in what order, as objects are created, activated,
 * run through frames and destroyed. Recorder components append "label:CallIn" lines to the shared
 * list behind Calls(), and TakeCalls empties that list as it returns it, so each comparison covers
 * what happened since the last take. The frame step is 1/60 s and a fixed step is due every 0.02
 * s, which decides where FixedUpdate lines appear. Later tests destroy components in the middle of
 * an activation and listen through an observer.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "recorder.h"
#include "world_fixture.h"

namespace scene_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Destroys another component at once from its own OnEnable or OnDisable.
class Breaker : public engine::Component {
public:
    void OnEnable() { Break(); }
    void OnDisable() { Break(); }
    engine::Ref<engine::Component> victim;

private:
    // The handle gives null once the victim is gone, and also before a victim is set, so further
    // activations of the Breaker do nothing.
    void Break() {
        if (engine::Component* c = victim.Get()) GetObject().GetWorld().DestroyImmediate(*c);
    }
};

// Has no call-ins of its own, so it shows what the world does for components it has nothing to
// call on.
class Quiet : public engine::Component {};

class Lifecycle : public WorldTest {
protected:
    // The record is shared between tests, so lines left by an earlier one are dropped before the
    // first comparison.
    Lifecycle() { Calls().clear(); }

    // The label is set after AddComponent has already run Awake, and OnEnable on an active object,
    // so those lines carry the Recorder's initial label "r".
    Recorder& Add(engine::SceneObject& object, const std::string& label) {
        auto& r = object.AddComponent<Recorder>();
        r.label = label;
        return r;
    }
    // Records are labelled after Awake ran; relabel so the first lines read well.
    static std::vector<std::string> TakeCalls() { return std::exchange(Calls(), {}); }
};

TEST_F(Lifecycle, CallInsRunInFrameOrder) {
    auto& object = World().CreateObject("o");
    auto& r = object.AddComponent<Recorder>();
    EXPECT_THAT(TakeCalls(), ElementsAre("r:Awake", "r:OnEnable"));
    r.label = "a";

    Frames(1);  // 1/60 s: no fixed step is due yet
    EXPECT_THAT(TakeCalls(), ElementsAre("a:Start", "a:Update", "a:LateUpdate"));
    Frames(1);  // 2/60 s passes 0.02 s: one fixed step before Update
    EXPECT_THAT(TakeCalls(), ElementsAre("a:FixedUpdate", "a:Update", "a:LateUpdate"));

    World().Destroy(object);
    EXPECT_THAT(TakeCalls(), IsEmpty()) << "destruction waits for the end of the frame";
    EXPECT_TRUE(object.IsAlive());
    // Three frames make 0.05 s, which passes the second fixed step at 0.04 s. The object still
    // gets that whole frame, and the queued destruction follows LateUpdate.
    Frames(1);
    EXPECT_THAT(TakeCalls(),
                ElementsAre("a:FixedUpdate", "a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"));
}

TEST_F(Lifecycle, ParentActivationDisablesAndEnablesTheHierarchyParentFirst) {
    auto& parent = World().CreateObject("parent");
    auto& child = World().CreateObject("child");
    child.GetTransform().SetParent(&parent.GetTransform());
    Add(parent, "p");
    Add(child, "c");
    Frames(1);
    TakeCalls();

    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_THAT(TakeCalls(), ElementsAre("p:OnDisable", "c:OnDisable"));
    Frames(1);
    EXPECT_THAT(TakeCalls(), IsEmpty()) << "inactive objects get no frame call-ins";

    // Clearing the child's own flag while the parent is off records nothing, since the child was
    // already inactive in the hierarchy.
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_THAT(TakeCalls(), ElementsAre("p:OnEnable")) << "a child inactive by itself stays off";
    child.SetActive(true);
    EXPECT_THAT(TakeCalls(), ElementsAre("c:OnEnable"));
    Frames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("p:FixedUpdate", "c:FixedUpdate", "p:Update", "c:Update", "p:LateUpdate",
                                         "c:LateUpdate"));
}

TEST_F(Lifecycle, ComponentsAddedDuringAFrameStartInTheNextFrame) {
    struct Spawner : engine::Component {
        void Update() {
            if (!spawned) {
                spawned = true;
                // Created from within Update, the Recorder wakes at once under its initial label
                // "r". Start, and even LateUpdate, wait for the next frame, where Start comes
                // before the fixed step.
                auto& r = GetObject().GetWorld().CreateObject("late").AddComponent<Recorder>();
                r.label = "late";
            }
        }
        bool spawned = false;
    };
    World().CreateObject("spawner").AddComponent<Spawner>();
    Frames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("r:Awake", "r:OnEnable"));
    Frames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("late:Start", "late:FixedUpdate", "late:Update", "late:LateUpdate"));
}

TEST_F(Lifecycle, StartWaitsUntilTheComponentIsFirstEnabled) {
    auto& object = World().CreateObject("o");
    object.SetActive(false);
    auto& r = Add(object, "r");
    Frames(2);
    EXPECT_THAT(TakeCalls(), ElementsAre("r:Awake")) << "Awake at once, nothing else while inactive";

    r.label = "x";
    object.SetActive(true);
    // This is the third frame, so the fixed step at 0.04 s falls in it, and Start still comes
    // first.
    Frames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("x:OnEnable", "x:Start", "x:FixedUpdate", "x:Update", "x:LateUpdate"));
}

TEST_F(Lifecycle, DisablingAComponentStopsOnlyThatComponent) {
    auto& object = World().CreateObject("o");
    auto& a = Add(object, "a");
    Add(object, "b");
    Frames(1);
    TakeCalls();
    a.SetEnabled(false);
    Frames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("a:OnDisable", "b:FixedUpdate", "b:Update", "b:LateUpdate"));
}

TEST_F(Lifecycle, DestroyingAHierarchyDisablesAllThenDestroysAll) {
    auto& parent = World().CreateObject("parent");
    auto& child = World().CreateObject("child");
    child.GetTransform().SetParent(&parent.GetTransform());
    Add(parent, "p");
    Add(child, "c");
    TakeCalls();
    World().DestroyImmediate(parent);
    EXPECT_THAT(TakeCalls(), ElementsAre("p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"));
    EXPECT_EQ(World().ObjectCount(), 0u);
}

TEST_F(Lifecycle, DelayedDestructionCountsScaledSeconds) {
    engine::Ref<engine::SceneObject> object = &World().CreateObject("o");
    // The delay of 0.5 s equals 30 frames of 1/60 s. The checks stand at 29 and 31 frames, so
    // rounding in the summed time cannot decide the result.
    World().Destroy(*object, 0.5f);
    Frames(29);  // 0.483 s
    EXPECT_TRUE(object);
    Frames(2);  // 0.517 s
    EXPECT_FALSE(object);
}

TEST_F(Lifecycle, DestroyingTwiceIsHarmless) {
    auto& object = World().CreateObject("o");
    auto& r = Add(object, "r");
    TakeCalls();
    World().Destroy(r);
    World().Destroy(r);
    // Three requests cover the same component, two direct and one through its object, yet
    // OnDisable and OnDestroy must be recorded once.
    World().Destroy(object);
    Frames(1);
    EXPECT_THAT(TakeCalls(), ElementsAre("r:Start", "r:Update", "r:LateUpdate", "r:OnDisable", "r:OnDestroy"));
}

TEST_F(Lifecycle, AComponentDestroyedByAnEarlierCallInOfTheSameActivationIsPassedOver) {
    struct Case {
        const char* where;
        bool onChild;
        bool activating;
        std::vector<std::string> calls;
    };
    // When activating, the victim has not been enabled yet, so its destruction records OnDestroy
    // alone. When deactivating, it is still enabled and gets OnDisable first. In all four cases
    // "after" must still get its turn.
    const Case cases[] = {
        {"same object, activating", false, true, {"v:OnDestroy", "after:OnEnable"}},
        {"same object, deactivating", false, false, {"v:OnDisable", "v:OnDestroy", "after:OnDisable"}},
        {"child, activating", true, true, {"v:OnDestroy", "after:OnEnable"}},
        {"child, deactivating", true, false, {"v:OnDisable", "v:OnDestroy", "after:OnDisable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto& root = World().CreateObject("root");
        root.AddComponent<Quiet>();
        auto& breaker = root.AddComponent<Breaker>();
        engine::SceneObject* holder = &root;
        if (c.onChild) {
            holder = &World().CreateObject("child");
            holder->GetTransform().SetParent(&root.GetTransform());
        }
        auto& victim = Add(*holder, "v");
        Add(*holder, "after");
        // Deactivate before the victim is set. The other way round, the Breaker's own OnDisable
        // would destroy the victim here, before the activation under test.
        if (c.activating) root.SetActive(false);
        breaker.victim = &victim;
        TakeCalls();

        root.SetActive(c.activating);
        EXPECT_THAT(TakeCalls(), ElementsAreArray(c.calls));
        EXPECT_EQ(root.GetComponent<Quiet>()->IsActiveAndEnabled(), c.activating);
        // Lines recorded by this cleanup are dropped by the TakeCalls in the next round.
        World().DestroyImmediate(root);
    }
}

TEST_F(Lifecycle, ObserversHearOfEveryComponentThatStopsRunningEvenWithoutCallIns) {
    struct Listener final : engine::LifecycleObserver {
        void OnDeactivated(engine::Component& component) override { heard.push_back(component.Name()); }
        std::vector<std::string> heard;
    } listener;
    World().AddObserver(listener);
    auto& parent = World().CreateObject("parent");
    auto& child = World().CreateObject("child");
    child.GetTransform().SetParent(&parent.GetTransform());
    parent.AddComponent<Quiet>();
    child.AddComponent<Quiet>();

    // Reports "parent" and then "child", parent first. Destroying the child afterwards reports it
    // a second time, although it was already inactive.
    parent.SetActive(false);
    World().DestroyImmediate(child);
    // The listener is a local of this test, so it must be taken out before it goes out of scope,
    // while the world is still there.
    World().RemoveObserver(listener);
    EXPECT_THAT(listener.heard, ElementsAre("parent", "child", "child"));
}

}  // namespace
}  // namespace scene_tests
