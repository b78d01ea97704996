/*
 * Checks how the boot settings are read, cached, replaced and shared with the services. The first
 * request reads the settings file, or takes the defaults when there is none, and later requests
 * return the same object until another is set. The services see parts of that object, so a change
 * to it reaches them at once. A file that cannot be read correctly raises an error with its path
 * and the place of the bad value.
 */
#include "framework/boot/tarnel_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot_fixture.h"
#include "engine/scene/data_error.h"

namespace boot_tests {
namespace {

using tarnel::TarnelSettings;

TEST_F(BootTest, WithoutAFileTheSettingsAreAFreshObjectWithTheDefaults) {
    const std::shared_ptr<TarnelSettings> settings = TarnelSettings::Instance();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->firstSceneConditionEnabled);
    EXPECT_FALSE(settings->firstSceneLoadCondition.IsAssigned());
    EXPECT_EQ(settings->firstSceneToLoad, tarnel::SceneName::InitScene);
    EXPECT_TRUE(settings->networkManagerEnabled);
    EXPECT_TRUE(settings->inputManagerEnabled);
    EXPECT_FALSE(settings->loopHelpersEnabled);
    // The optional keeps "not given" apart from an empty list, and the boot logs a message only
    // for the former.
    EXPECT_FALSE(settings->serviceInitializers.has_value()) << "unset, not empty";
    EXPECT_FALSE(settings->tapticEnabled);
    EXPECT_TRUE(settings->customPrefsKeys.empty());
    // Comparing shared pointers compares addresses, so this shows the same object and not merely
    // equal values.
    EXPECT_EQ(TarnelSettings::Instance(), settings) << "cached";
}

TEST_F(BootTest, TheSettingsFileIsReadOnceAndCanBeReplaced) {
    Loader("Probe", 0);
    Settings(R"({"firstSceneToLoad": "Game", "serviceInitializers": ["@templates/Probe", null],
                 "sceneNames": ["InitScene", "Game"], "customPrefsKeys": [{"name": "LevelIndex", "encrypted": true}]})");
    const std::shared_ptr<TarnelSettings> settings = TarnelSettings::Instance();
    EXPECT_EQ(settings->firstSceneToLoad, tarnel::SceneName::Game);
    ASSERT_TRUE(settings->serviceInitializers.has_value());
    // The null entry keeps its place in the list, so code that walks it has to skip entries that
    // are not assigned.
    ASSERT_EQ(settings->serviceInitializers->size(), 2u);
    EXPECT_EQ((*settings->serviceInitializers)[0]->GetObject().Name(), "Probe");
    ASSERT_EQ(settings->customPrefsKeys.size(), 1u);
    EXPECT_TRUE(settings->customPrefsKeys[0].encrypted);

    auto replacement = std::make_shared<TarnelSettings>();
    TarnelSettings::SetInstance(replacement);
    // The file still says "Game", but a replacement takes over without the file being read again.
    EXPECT_EQ(TarnelSettings::Instance(), replacement);
}

// The file keeps its one flat form; each service reads its own part of it.
TEST_F(BootTest, TheSettingsInUseLendEachServiceItsPart) {
    WriteAsset("templates/json_client.json", R"({"objects": [{"name": "JsonClient",
        "components": [{"type": "EngineJsonClient"}]}]})");
    Settings(R"({"jsonClient": "@templates/json_client", "tapticEnabled": true, "networkProbeHost": "probe.test",
                 "networkProbePorts": [8080], "customPrefsKeys": [{"name": "LevelIndex"}]})");
    // The settings are loaded before any part is asked for, because the parts are views of this
    // object and carry the file's values only after it is read.
    const std::shared_ptr<TarnelSettings> settings = TarnelSettings::Instance();
    ASSERT_NE(tarnel::SettingsPart<tarnel::JsonSettings>::Instance()->jsonClient.Get(), nullptr);
    EXPECT_EQ(tarnel::SettingsPart<tarnel::JsonSettings>::Instance()->jsonClient->Type().Name(), "EngineJsonClient");
    EXPECT_EQ(tarnel::SettingsPart<tarnel::NetworkSettings>::Instance()->networkProbeHost, "probe.test");
    EXPECT_EQ(tarnel::SettingsPart<tarnel::NetworkSettings>::Instance()->networkProbePorts, std::vector<uint16_t>{8080});
    EXPECT_EQ(tarnel::SettingsPart<tarnel::DataSettings>::Instance()->customPrefsKeys.size(), 1u);
    // The write goes through the whole settings object and is read through the part; a part
    // holding a copy would still say true.
    settings->tapticEnabled = false;
    EXPECT_FALSE(tarnel::SettingsPart<tarnel::TapticSettings>::Instance()->tapticEnabled) << "the part is the same field";

    // `settings` keeps the old object alive here, so the empty host below shows that the parts
    // moved to the new one.
    TarnelSettings::SetInstance(std::make_shared<TarnelSettings>());
    EXPECT_TRUE(tarnel::SettingsPart<tarnel::NetworkSettings>::Instance()->networkProbeHost.empty())
        << "replacing the settings replaces the parts";
    Restart();
    EXPECT_TRUE(tarnel::SettingsPart<tarnel::DataSettings>::Instance()->customPrefsKeys.empty())
        << "a fresh runtime starts from the defaults";
}

TEST_F(BootTest, AMalformedSettingsFileIsAnErrorNamingTheFileAndTheField) {
    // A string is not converted to a boolean, whatever it says.
    Settings(R"({"inputManagerEnabled": "yes"})");
    try {
        TarnelSettings::Instance();
        FAIL() << "expected a DataError";
    } catch (const engine::DataError& error) {
        EXPECT_STREQ(error.what(),
                     "assets/resources/TarnelSettings.json:/inputManagerEnabled: expected boolean");
    }
    // A failed read caches nothing, so the next call reads the rewritten file and one test can go
    // through four bad ones. Here 443 at index 0 passes and 65536, one more than 16 bits can hold,
    // is reported at index 1.
    Settings(R"({"networkProbePorts": [443, 65536]})");
    try {
        TarnelSettings::Instance();
        FAIL() << "a port beyond 65535 loaded";
    } catch (const engine::DataError& error) {
        EXPECT_STREQ(error.what(),
                     "assets/resources/TarnelSettings.json:/networkProbePorts/1: integer out of range 0..65535");
    }
    // A scene given by name has to be a member of the enum.
    Settings(R"({"firstSceneToLoad": "Level_1"})");
    EXPECT_THROW(TarnelSettings::Instance(), engine::DataError);
    // A scene may also be given as a number, but the number is checked against the members and not
    // simply cast.
    Settings(R"({"firstSceneToLoad": 99})");
    try {
        TarnelSettings::Instance();
        FAIL() << "a scene number that names no scene loaded";
    } catch (const engine::DataError& error) {
        EXPECT_STREQ(error.what(),
                     "assets/resources/TarnelSettings.json:/firstSceneToLoad: 99 is no member of SceneName");
    }
}

}  // namespace
}  // namespace boot_tests
