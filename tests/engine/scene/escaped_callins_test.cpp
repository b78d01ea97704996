/*
 * Checks that an exception escaping from a component's lifecycle call-in is logged and changes
 * nothing in the calls that follow. Thrower notes each call-in and throws from the one whose name
 * is set; Lifetime() takes it and a Recorder through creation, frames, a switch off and on, and
 * destruction. The test compares a run that throws with one that does not, once for each call-in
 * name.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/world.h"
#include "recorder.h"
#include "world_fixture.h"

namespace scene_tests {
namespace {

// Records its call-ins, then throws from the one that ThrowIn() names.
class Thrower : public engine::Component {
public:
    // Shared by all throwers and set before the object is made, since Awake may already have to
    // throw. An empty name matches no call-in.
    static std::string& ThrowIn() {
        static std::string callIn;
        return callIn;
    }
    void Awake() { Run("Awake"); }
    void OnEnable() { Run("OnEnable"); }
    void Start() { Run("Start"); }
    void FixedUpdate() { Run("FixedUpdate"); }
    void Update() { Run("Update"); }
    void LateUpdate() { Run("LateUpdate"); }
    void OnDisable() { Run("OnDisable"); }
    void OnDestroy() { Run("OnDestroy"); }

private:
    void Run(const std::string& callIn) {
        // Noted before the throw, so the failing call-in is in the list too and both runs can be
        // equal.
        Calls().push_back("t:" + callIn);
        if (ThrowIn() == callIn) throw std::runtime_error("boom");
    }
};

class EscapedCallIns : public WorldTest, public ::testing::WithParamInterface<const char*> {
protected:
    // A thrower and a recorder on one object through three frames and its destruction.
    std::vector<std::string> Lifetime(const std::string& throwIn) {
        Restart();
        Calls().clear();
        Thrower::ThrowIn() = throwIn;
        auto& object = World().CreateObject("o");
        object.AddComponent<Thrower>();
        object.AddComponent<Recorder>();
        Frames(2);
        // Switching the object off and on brings OnDisable and a second OnEnable into the middle
        // of the run.
        object.SetActive(false);
        object.SetActive(true);
        Frames(1);
        World().Destroy(object);
        Frames(1);
        EXPECT_EQ(World().ObjectCount(), 0u);
        return Calls();
    }
};

TEST_P(EscapedCallIns, AreLoggedWithTheObjectTheComponentAndTheCallInAndTheLifecycleGoesOn) {
    const std::vector<std::string> undisturbed = Lifetime("");
    const std::vector<std::string> calls = Lifetime(GetParam());
    EXPECT_EQ(calls, undisturbed);
    const std::string line = std::string(GetParam()) + " of component 'Thrower' of object 'o' threw: boom";
    // At least one, because a call-in such as Update throws again each time it runs.
    EXPECT_GE(log.Count(line), 1);
    EXPECT_EQ(log.Count(line), log.Count(engine::LogLevel::Error)) << "nothing else went wrong";
}

INSTANTIATE_TEST_SUITE_P(EveryCallIn, EscapedCallIns,
                         ::testing::Values("Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate",
                                           "OnDisable", "OnDestroy"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace scene_tests
