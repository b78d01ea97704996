/*
 * Runs the engine frame by frame and checks which trigger call-ins components receive, and in what
 * order. A fixture builds a gate and a midge, each with a recorder that appends a line to one
 * shared list; the tests move, switch off or destroy the objects and compare that list. Some tests
 * clear the list midway, so that only the call-ins of the next action remain.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/colliders.h"
#include "engine/scene/world.h"
#include "support/runtime_fixture.h"

namespace physics_tests {
namespace {

// A function-local static that outlives each fixture, so the fixture's constructor has to empty it
// or lines from an earlier test would remain.
std::vector<std::string>& Contacts() {
    static std::vector<std::string> contacts;
    return contacts;
}

struct ContactRecorder : engine::Component {
    void OnTriggerEnter(engine::Collider& other) { Contacts().push_back(Name() + " enter " + other.Name()); }
    void OnTriggerExit(engine::Collider& other) { Contacts().push_back(Name() + " leave " + other.Name()); }
};

struct ThrowingContact : engine::Component {
    void OnTriggerEnter(engine::Collider&) { throw std::runtime_error("no entry"); }
    void OnTriggerExit(engine::Collider&) { throw std::runtime_error("no exit"); }
};

// Events come in pair order (the collider enabled first, then the other); a collider switched
// off delivers its own side first.
// A gate-like thin box trigger at z = 5 and a midge-like sphere that moves along z.
class TriggerCallIns : public testing_support::RuntimeTest {
protected:
    TriggerCallIns() {
        Contacts().clear();
        gate = &World().CreateObject("gate");
        gate->GetTransform().SetPosition({0, 0, 5});
        auto& box = gate->AddComponent<engine::BoxCollider>();
        // The box covers z from 4.95 to 5.05. With the midge's radius of 0.05, the two touch while
        // the midge is between about 4.9 and 5.1.
        box.SetSize({2, 2, 0.1f});
        box.SetTrigger(true);
        gate->AddComponent<ContactRecorder>();

        midge = &World().CreateObject("midge");
        midge->AddComponent<engine::SphereCollider>().SetRadius(0.05f);
        midge->AddComponent<ContactRecorder>();
    }

    // Moves the midge to z at every physics step (through a kinematic body) for `steps` steps.
    void MoveAlong(std::function<float(int)> zAtStep, int steps) {
        auto* body = midge->GetComponent<engine::Rigidbody>();
        // The body is added on the first call and reused afterwards, so a test may call MoveAlong
        // repeatedly.
        if (body == nullptr) body = &midge->AddComponent<engine::Rigidbody>();
        for (int i = 0; i < steps; ++i) {
            // The target is set before the frame whose physics step carries the move out.
            body->MovePosition({0, 0, zAtStep(i)});
            Engine().Frame(0.02f);  // one physics step per frame
        }
    }

    engine::SceneObject* gate = nullptr;
    engine::SceneObject* midge = nullptr;
};

using Events = std::vector<std::string>;

TEST_F(TriggerCallIns, PassingThroughEntersThenLeaves) {
    // Goes from 4.8 to 5.25 in steps of 0.05, so several steps fall inside the gate and yet one
    // enter and one leave are expected.
    MoveAlong([](int i) { return 4.8f + 0.05f * static_cast<float>(i); }, 10);
    EXPECT_EQ(Contacts(), (Events{"gate enter midge", "midge enter gate", "gate leave midge", "midge leave gate"}));
}

TEST_F(TriggerCallIns, AThrowingContactCallInIsLoggedAndTheOthersStillRun) {
    // The gate now has two components listening. The exception must cost neither the gate's
    // recorder nor the midge its call-in.
    gate->AddComponent<ThrowingContact>();
    MoveAlong([](int i) { return 4.8f + 0.05f * static_cast<float>(i); }, 10);
    EXPECT_EQ(Contacts(), (Events{"gate enter midge", "midge enter gate", "gate leave midge", "midge leave gate"}));
    EXPECT_EQ(log.Count("OnTriggerEnter of component 'ThrowingContact' of object 'gate' threw: no entry"), 1);
    EXPECT_EQ(log.Count("OnTriggerExit of component 'ThrowingContact' of object 'gate' threw: no exit"), 1);
}

TEST_F(TriggerCallIns, StoppingInsideOnlyEnters) {
    // Reaches 5.0 at step 4 and rests there; the remaining steps must not repeat the enter.
    MoveAlong([](int i) { return std::min(5.0f, 4.8f + 0.05f * static_cast<float>(i)); }, 20);
    EXPECT_EQ(Contacts(), (Events{"gate enter midge", "midge enter gate"}));
}

TEST_F(TriggerCallIns, SwitchingTheColliderOffInsideLeavesAtOnce) {
    MoveAlong([](int) { return 5.0f; }, 2);
    Contacts().clear();
    midge->GetComponent<engine::SphereCollider>()->SetEnabled(false);
    // No frame runs between switching off and this check, so SetEnabled itself must deliver the
    // leaves, with the midge's side first.
    EXPECT_EQ(Contacts(), (Events{"midge leave gate", "gate leave midge"}));
    MoveAlong([](int) { return 5.0f; }, 3);
    EXPECT_EQ(Contacts().size(), 2u) << "no second leave from the step";
}

TEST_F(TriggerCallIns, DestroyingOrDeactivatingInsideLeaves) {
    MoveAlong([](int) { return 5.0f; }, 2);
    Contacts().clear();
    gate->SetActive(false);
    EXPECT_EQ(Contacts(), (Events{"gate leave midge", "midge leave gate"}));
    gate->SetActive(true);
    Engine().Frame(0.02f);
    // The gate was switched on again after the midge, so the midge now comes first in pair order
    // and the gate's line is the last.
    EXPECT_EQ(Contacts().back(), "gate enter midge");
    Contacts().clear();
    World().Destroy(*midge);
    // The leaves of a destroyed object are checked after a frame, unlike those of SetActive above,
    // which must have arrived at once. The further frame below must add nothing.
    Engine().Frame(0.02f);
    EXPECT_EQ(Contacts(), (Events{"midge leave gate", "gate leave midge"}));
    Engine().Frame(0.02f);
    EXPECT_EQ(Contacts().size(), 2u);
}

TEST_F(TriggerCallIns, AFastCrossingWithinOneStepEntersAndLeavesOnce) {
    // The second step jumps from 3 to 7, with both ends clear of the gate, so the contact exists
    // only along the path. The third step stays at 7 and must stay silent.
    MoveAlong([](int i) { return i == 0 ? 3.0f : 7.0f; }, 3);
    EXPECT_EQ(Contacts(), (Events{"gate enter midge", "midge enter gate", "gate leave midge", "midge leave gate"}));
}

TEST_F(TriggerCallIns, MovedByItsTransformTooAndFilteredByMask) {
    midge->GetComponent<engine::SphereCollider>()->mask = 0;
    midge->GetComponent<engine::SphereCollider>()->SetTrigger(false);
    // The midge has no rigidbody in this test, so the physics step has to pick up its position
    // from the transform.
    midge->GetTransform().SetPosition({0, 0, 5});
    Engine().Frame(0.02f);
    EXPECT_TRUE(Contacts().empty()) << "a mask without the gate's category ignores it";
    // -1 sets each bit of the mask, so the gate's category is accepted. The midge has not moved
    // since the last frame, so the enter must come from the changed filter alone.
    midge->GetComponent<engine::SphereCollider>()->mask = -1;
    midge->GetComponent<engine::SphereCollider>()->SetTrigger(false);
    Engine().Frame(0.02f);
    EXPECT_EQ(Contacts(), (Events{"gate enter midge", "midge enter gate"}));
}

}  // namespace
}  // namespace physics_tests
