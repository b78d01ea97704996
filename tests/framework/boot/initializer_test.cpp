/*
 * Runs the complete boot and checks what it makes and in which frame: the services and their
 * order, the polling and removal of the configured loaders, and the choice of the first scene.
 * Tests write settings and templates, boot within frame 0 and then step frames, because polling
 * and scene changes go on at later frames. The parameterised suites vary the settings text, while
 * the single tests compare exact frame numbers from the trace and the shared call log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot_fixture.h"
#include "engine/runtime/scene_system.h"
#include "engine/runtime/time.h"
#include "framework/data/data_manager.h"
#include "framework/input/input_controller.h"
#include "framework/scenes/scene_manager.h"
#include "framework/time/loop_helpers.h"
#include "framework/time/time_manager.h"

namespace boot_tests {
namespace {

using tarnel::SceneName;

// `services` is the full expected list in creation order; it is compared as a whole, so a missing,
// extra or misplaced service fails the case.
struct ServicesCase {
    const char* name;
    const char* settings;  // nullptr: no settings file
    std::vector<std::string> services;
};

class BootServices : public BootTest, public ::testing::WithParamInterface<ServicesCase> {};

TEST_P(BootServices, AreCreatedInTheirOrderOnKeptObjectsNamedAfterTheirClasses) {
    // Without the file the boot falls back to the default settings, which is a case of its own
    // here.
    if (GetParam().settings != nullptr) Settings(GetParam().settings);
    Boot();
    EXPECT_EQ(Created(), GetParam().services);
    for (const std::string& name : GetParam().services) {
        const engine::SceneObject* object = World().Find(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->Components().size(), 1u);
        EXPECT_EQ(object->Components()[0]->Type().Name(), name);
        EXPECT_EQ(object->Scene(), engine::SceneObject::kPersistentScene)
            << name << " survives scene changes";
    }
    // The frame rate is expected to be the same in all the cases, whatever services are switched
    // on.
    EXPECT_EQ(engine::Time::TargetFrameRate(), 60);
}

// Seven services have no switch and appear in each list. By default input and network are on while
// loop helpers and haptics are off, which gives 9; switching all four off leaves 7, and turning on
// one of the latter two gives 10. Loop helpers go between input and network, and haptics come
// last. The lambda turns the case name into the test's suffix, so names may hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Flags, BootServices,
    ::testing::Values(
        ServicesCase{"NoSettingsFile",
                     nullptr,
                     {"TimeManager", "JsonManager", "DataManager", "SceneManager", "AudioGroupManager",
                      "AudioSettingsManager", "AudioStreamManager", "InputController", "NetworkManager"}},
        ServicesCase{"EverythingOff",
                     R"({"inputManagerEnabled": false, "loopHelpersEnabled": false,
                                       "networkManagerEnabled": false, "tapticEnabled": false})",
                     {"TimeManager", "JsonManager", "DataManager", "SceneManager", "AudioGroupManager",
                      "AudioSettingsManager", "AudioStreamManager"}},
        ServicesCase{"LoopHelpersOn",
                     R"({"loopHelpersEnabled": true})",
                     {"TimeManager", "JsonManager", "DataManager", "SceneManager", "AudioGroupManager",
                      "AudioSettingsManager", "AudioStreamManager", "InputController", "LoopHelpers",
                      "NetworkManager"}},
        ServicesCase{"HapticsOn",
                     R"({"tapticEnabled": true})",
                     {"TimeManager", "JsonManager", "DataManager", "SceneManager", "AudioGroupManager",
                      "AudioSettingsManager", "AudioStreamManager", "InputController", "NetworkManager",
                      "TapticManager"}}),
    [](const auto& info) { return std::string(info.param.name); });

// `list` is raw JSON text, so "null" written in the file and a key that is absent can be told
// apart.
struct ListCase {
    const char* name;
    const char* list;  // the serviceInitializers entry, nullptr: none
};

class WithoutBootServices : public BootTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(WithoutBootServices, TheSceneChangeIsRequestedDuringTheBoot) {
    std::string settings = R"({"firstSceneToLoad": "Game")";
    // The entry is spliced in before the closing brace. The case "Empty" becomes
    // {"firstSceneToLoad": "Game", "serviceInitializers": []}.
    if (GetParam().list != nullptr) settings += std::string(R"(, "serviceInitializers": )") + GetParam().list;
    Settings(settings + "}");
    Boot();
    // With nothing to wait for, the request is made in frame 0, inside the boot, and not at the
    // end of a later frame.
    EXPECT_EQ(FramesOf("first_scene_requested"), std::vector<int>{0});
    // The log message belongs to a list that is absent or null; an empty list, or one holding only
    // null entries, counts as given and stays silent.
    EXPECT_EQ(log.Contains("no serviceInitializers"),
              GetParam().list == nullptr || std::string(GetParam().list) == "null");
    Frames(5);
    EXPECT_EQ(Engine().GetScenes().ActiveSceneName(), "Game");
    const std::vector<TraceLine> ended = Trace("scene_change_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].fields["result"], "Success");
    EXPECT_EQ(World().Find("Initializer"), nullptr) << "the boot object belongs to the start-up scene";
    EXPECT_NE(World().Find("TimeManager"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Lists, WithoutBootServices,
                         ::testing::Values(ListCase{"Empty", "[]"}, ListCase{"Unset", nullptr},
                                           ListCase{"Null", "null"},
                                           ListCase{"OnlyEmptyEntries", "[null, null]"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BootTest, BootServicesThatLoadAtOnceChangeSceneAtTheEndOfTheFirstFrame) {
    Loader("First", 0);
    Loader("Second", 0);
    Settings(R"({"firstSceneToLoad": "Game",
                 "serviceInitializers": [null, "@templates/First", null, "@templates/Second", null]})");
    Boot();
    // All loaders are started before the first one is polled, so a loader may count on the others
    // having been started by the time it is asked.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"First started by Initializer",
                                                 "Second started by Initializer", "0: First", "0: Second"}))
        << "empty entries are skipped and never counted";
    // Both loaders answered true in frame 0, yet the request waits for the end of frame 1.
    EXPECT_TRUE(FramesOf("first_scene_requested").empty());
    Frames(1);
    EXPECT_EQ(FramesOf("first_scene_requested"), std::vector<int>{1});
    EXPECT_EQ(Calls().size(), 4u) << "no second pass";
}

TEST_F(BootTest, ALoadedServiceIsDroppedAndTheOtherIsPolledAloneEachFrameAtItsEnd) {
    // Slow is loaded at frame 3 and takes its whole object with it; Fast is loaded at frame 1 and
    // loses only its component.
    Loader("Slow", 3, false, true);
    Loader("Fast", 1, true, false);
    Settings(
        R"({"firstSceneToLoad": "Game", "serviceInitializers": ["@templates/Slow", "@templates/Fast"]})");
    Boot();
    Frames(2);
    const engine::SceneObject* fast = World().Find("Fast");
    ASSERT_NE(fast, nullptr) << "only its component goes";
    EXPECT_EQ(fast->GetComponent<TestLoader>(), nullptr);
    Frames(2);
    // Frames 0 and 1 poll both loaders in list order. Fast answers true in frame 1 and is dropped,
    // so frames 2 and 3 poll Slow alone, and frame 4 polls nobody and requests the scene.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"Slow started by Initializer", "Fast started by Initializer",
                                        "0: Slow", "0: Fast", "1: Slow", "1: Fast", "2: Slow", "3: Slow"}));
    EXPECT_EQ(World().Find("Slow"), nullptr) << "its whole object goes";
    EXPECT_EQ(FramesOf("boot_service_loaded"), (std::vector<int>{1, 3}));
    EXPECT_EQ(FramesOf("first_scene_requested"), std::vector<int>{4})
        << "one more end of frame after the last";
}

TEST_F(BootTest, LoadingTheStartUpSceneAgainLeavesTheSecondBootComponentDoingNothing) {
    Boot();  // no settings file: the first scene is the start-up scene itself
    Frames(10);
    // One load comes from Boot and one from the request for the start-up scene. The second boot
    // component must stop there: if it booted again it would request the same scene and the loads
    // would repeat.
    EXPECT_EQ(Engine().GetScenes().LoadCount(), 2);
    EXPECT_EQ(FramesOf("boot_skipped").size(), 1u);
    // These are the nine default services of the first boot; the second adds none.
    EXPECT_EQ(Created().size(), 9u);
    EXPECT_EQ(World().FindObjectsOfType<tarnel::TimeManager>().size(), 1u);
    EXPECT_EQ(FramesOf("scene_change_started").size(), 1u);
    EXPECT_EQ(World().Find("Initializer"), nullptr) << "the second one removed its object";
}

// A null `scene` means that no change may be requested, and a null `logged` leaves the log
// unchecked.
struct FirstSceneCase {
    const char* name;
    const char* settings;
    const char* scene;  // nullptr: no change is requested
    const char* logged;
};

class FirstScene : public BootTest, public ::testing::WithParamInterface<FirstSceneCase> {};

TEST_P(FirstScene, ComesFromTheConditionWhenEnabledElseFromTheSetting) {
    // Both templates are written for each case, so only the settings text decides which one is
    // used, if any.
    WriteAsset(
        "templates/ToGame.json",
        R"({"objects": [{"name": "ToGame", "components": [{"type": "FixedCondition", "scene": "Game"}]}]})");
    WriteAsset(
        "templates/ToLevel.json",
        R"({"objects": [{"name": "ToLevel", "components": [{"type": "FirstSceneLoadExampleCondition"}]}]})");
    Settings(GetParam().settings);
    Boot();
    Frames(4);
    const std::vector<TraceLine> requested = Trace("first_scene_requested");
    if (GetParam().scene == nullptr) {
        EXPECT_TRUE(requested.empty());
        // The one load is that of the start-up scene itself.
        EXPECT_EQ(Engine().GetScenes().LoadCount(), 1);
    } else {
        ASSERT_EQ(requested.size(), 1u);
        EXPECT_EQ(requested[0].fields["scene"], GetParam().scene);
    }
    if (GetParam().logged != nullptr) {
        EXPECT_TRUE(log.Contains(GetParam().logged)) << GetParam().logged;
    }
}

// The first case sets no firstSceneToLoad, whose default is InitScene, so "Game" can only come
// from the condition. Switched off, an assigned condition is ignored. Enabled but empty, it falls
// back to the setting with a log line. A condition that names an unknown scene does not fall back:
// nothing is requested, although the setting holds "Game".
INSTANTIATE_TEST_SUITE_P(
    Choices, FirstScene,
    ::testing::Values(
        FirstSceneCase{
            "Condition",
            R"({"firstSceneConditionEnabled": true, "firstSceneLoadCondition": "@templates/ToGame"})", "Game",
            nullptr},
        FirstSceneCase{"ConditionOff",
                       R"({"firstSceneLoadCondition": "@templates/ToGame", "firstSceneToLoad": "InitScene"})",
                       "InitScene", nullptr},
        FirstSceneCase{"ConditionMissing",
                       R"({"firstSceneConditionEnabled": true, "firstSceneToLoad": "Game"})", "Game",
                       "firstSceneLoadCondition is empty; loading firstSceneToLoad 'Game' instead"},
        FirstSceneCase{
            "ConditionNamesNoScene",
            R"({"firstSceneConditionEnabled": true, "firstSceneLoadCondition": "@templates/ToLevel",
                           "firstSceneToLoad": "Game"})",
            nullptr, "SceneName has no member named 'Level_0'"}),
    [](const auto& info) { return std::string(info.param.name); });

// The data manager's Awake fails at the unknown key; the engine logs it and the boot goes on.
TEST_F(BootTest, ACustomKeyThatIsNoPrefsKeyFailsAtThatKeyAndTheBootGoesOn) {
    // The bad key stands between two good ones, so the test can tell the keys handled before the
    // failure from those after it.
    Settings(R"({"firstSceneToLoad": "Game", "networkManagerEnabled": false, "customPrefsKeys": [
        {"name": "LevelCounter", "dataType": "Int"}, {"name": "Coins", "dataType": "Int"},
        {"name": "LevelIndex", "dataType": "Int"}]})");
    Boot();
    Frames(5);
    std::vector<std::string> errors;
    for (const TraceLine& line : Trace("log")) {
        if (line.fields["level"] == "error") errors.push_back(line.fields["text"]);
    }
    // The pointer counts from zero: /customPrefsKeys/1 is the second entry, "Coins".
    EXPECT_EQ(errors, std::vector<std::string>{
                          "Awake of component 'DataManager' of object 'DataManager' threw: "
                          "assets/resources/TarnelSettings.json:/customPrefsKeys/1/name: DataManager: the "
                          "preference key 'Coins' is no PrefsKey member"});
    EXPECT_EQ(Trace("log")[0].frame, 0);
    // DataManager is still listed although its Awake threw, and the services after it follow as
    // usual. The network manager is missing only because the settings switch it off.
    EXPECT_EQ(Created(), (std::vector<std::string>{"TimeManager", "JsonManager", "DataManager", "SceneManager",
                                                   "AudioGroupManager", "AudioSettingsManager",
                                                   "AudioStreamManager", "InputController"}));
    EXPECT_EQ(Engine().GetScenes().ActiveSceneName(), "Game");
    // The instance is available in spite of the failed Awake, with the default manager bound to
    // the key before the bad one.
    auto* data = dynamic_cast<tarnel::DataManager*>(tarnel::DataManager::Instance());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetManager(tarnel::PrefsKey::LevelCounter), &data->DefaultPrefsManager());
    EXPECT_EQ(data->GetManager(tarnel::PrefsKey::LevelIndex), nullptr) << "the keys after the bad one stay unbound";
    // Values can still be stored and read back after the failure.
    data->DataContainer().SetMusicVolume(0.5f);
    EXPECT_EQ(data->DataContainer().MusicVolume(), 0.5f);
}

}  // namespace
}  // namespace boot_tests
