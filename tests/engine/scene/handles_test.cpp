/*
 * Checks that engine::Ref handles read as empty once their target is destroyed, whether alone,
 * with its object or with the whole world. The first and third tests take handles, destroy the
 * target, then create new objects over the freed memory, so a handle that merely kept an address
 * would seem alive again. The last test covers comparison and conversion between base and derived
 * handles.
 */
#include <gtest/gtest.h>

#include "engine/scene/world.h"
#include "recorder.h"
#include "world_fixture.h"

namespace scene_tests {
namespace {

using Handles = WorldTest;

TEST_F(Handles, GoEmptyWhenTheObjectIsDestroyedEvenAfterItsSlotIsReused) {
    auto& first = World().CreateObject("first");
    engine::Ref<engine::SceneObject> object = &first;
    engine::Ref<engine::Transform> transform = &first.GetTransform();
    engine::Ref<Recorder> component = &first.AddComponent<Recorder>();
    ASSERT_TRUE(object && transform && component);

    World().DestroyImmediate(first);
    EXPECT_FALSE(object);
    EXPECT_FALSE(transform);
    EXPECT_FALSE(component);
    EXPECT_EQ(object.Get(), nullptr);
    // Assigned and alive are separate answers: a handle whose target died tests false and gives
    // null, yet still counts as assigned.
    EXPECT_TRUE(object.IsAssigned());

    auto& second = World().CreateObject("second");  // takes the freed slot
    second.AddComponent<Recorder>();
    EXPECT_EQ(static_cast<void*>(&second), static_cast<void*>(&first)) << "the slot was meant to be reused";
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_THROW((void)object->Name(), engine::DeadReferenceError);
}

TEST_F(Handles, GoEmptyWhenOnlyTheComponentIsDestroyed) {
    auto& object = World().CreateObject("o");
    engine::Ref<Recorder> component = &object.AddComponent<Recorder>();
    // Destroy on a component queues just that component, so its object must outlive the end of the
    // frame.
    World().Destroy(*component);
    EXPECT_TRUE(component) << "alive until the end of the frame";
    Frames(1);
    EXPECT_FALSE(component);
    EXPECT_TRUE(object.IsAlive());
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
}

// The world's memory is gone, and a new world has taken over its generation words.
TEST_F(Handles, GoEmptyWhenTheirWorldIsGone) {
    auto& first = World().CreateObject("first");
    engine::Ref<engine::SceneObject> object = &first;
    engine::Ref<engine::Transform> transform = &first.GetTransform();
    engine::Ref<Recorder> component = &first.AddComponent<Recorder>();

    Restart();
    EXPECT_FALSE(object);
    EXPECT_FALSE(transform);
    EXPECT_FALSE(component);
    // Many new objects make it likely that the old addresses are in use again, and the old handles
    // must still not match them.
    for (int i = 0; i < 300; ++i) World().CreateObject("next").AddComponent<Recorder>();
    EXPECT_EQ(object.Get(), nullptr);
    EXPECT_EQ(component.Get(), nullptr);
    EXPECT_THROW((void)component->label, engine::DeadReferenceError);
}

TEST_F(Handles, CompareByIdentityAndConvertBetweenBaseAndDerived) {
    auto& object = World().CreateObject("o");
    auto& recorder = object.AddComponent<Recorder>();
    engine::Ref<Recorder> a = &recorder;
    engine::Ref<engine::Component> base = a;
    EXPECT_TRUE(base == engine::Ref<engine::Component>(&recorder));
    EXPECT_TRUE(base.As<Recorder>() == a);
    EXPECT_FALSE(engine::Ref<Recorder>() == a);
    EXPECT_TRUE(engine::Ref<Recorder>() == nullptr);
}

}  // namespace
}  // namespace scene_tests
