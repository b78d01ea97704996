/*
 * Checks which of its two preference stores, plain or encrypted, the data manager binds each key
 * to, and how it copes with bad keys, broken settings and a missing JSON service. Settings go in
 * through SettingsPart and the JsonManager is created before the DataManager, which needs both
 * while it is being created. Restart begins a new run: stored preferences survive it, while the
 * services have to be set up again. Failures during creation are read from the log, because they
 * do not reach the test as exceptions.
 */
#include "framework/data/data_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/prefs/preference_store.h"
#include "engine/scene/scene_object.h"
#include "framework/data/data_settings.h"
#include "framework/json/json_manager.h"
#include "framework/json/json_settings.h"
#include "framework/json/library_json_client.h"
#include "framework/utilities/settings_part.h"
#include "support/runtime_fixture.h"

namespace {

using tarnel::DataManager;
using tarnel::EditorPrefsKey;
using tarnel::PrefsContainerType;
using tarnel::PrefsKey;

class DataManagerTest : public testing_support::RuntimeTest {
protected:
    // The services above the data manager in the boot order, with these custom keys.
    void StartServices(std::vector<EditorPrefsKey> customKeys = {}) {
        // The client has to be in the settings before the JsonManager is created; the data
        // manager's converter is later compared with the client that the JsonManager holds.
        auto json = std::make_shared<tarnel::JsonSettings>();
        json->jsonClient = &World().CreateObject("Client").AddComponent<tarnel::LibraryJsonClient>();
        tarnel::SettingsPart<tarnel::JsonSettings>::Set(json);
        UseKeys(std::move(customKeys));
        World().CreateObject("JsonManager").AddComponent<tarnel::JsonManager>();
    }
    // Replaces the whole settings object, so no key of an earlier call remains. It can be used
    // without StartServices by a test that wants custom keys but no JSON client.
    static void UseKeys(std::vector<EditorPrefsKey> customKeys) {
        auto settings = std::make_shared<tarnel::DataSettings>();
        settings->customPrefsKeys = std::move(customKeys);
        tarnel::SettingsPart<tarnel::DataSettings>::Set(settings);
    }
    // The bindings can be inspected as soon as this returns. A reference comes back even when the
    // component's Awake threw, which the bad-key test relies on.
    DataManager& CreateManager() { return World().CreateObject("DataManager").AddComponent<DataManager>(); }
};

TEST_F(DataManagerTest, BindsTheTwoVolumesToThePlainStore) {
    StartServices();
    DataManager& data = CreateManager();
    ASSERT_EQ(DataManager::Instance(), &data);
    EXPECT_EQ(data.DefaultJsonConverter(), tarnel::JsonManager::Instance()->JsonClient());
    EXPECT_EQ(data.GetManager(PrefsKey::MasterVolume), &data.DefaultPrefsManager());
    EXPECT_EQ(data.GetManager(PrefsKey::MusicVolume), &data.DefaultPrefsManager());
    // LevelIndex is a valid key, but without a custom entry it is bound to neither store, and the
    // lookup gives null instead of falling back to the plain one.
    EXPECT_EQ(data.GetManager(PrefsKey::LevelIndex), nullptr);
    EXPECT_EQ(data.GetManager(PrefsContainerType::Open), &data.DefaultPrefsManager());
    EXPECT_EQ(data.GetManager(static_cast<PrefsContainerType>(2)), nullptr);
    EXPECT_EQ(data.DefaultPrefsManager().JsonConverter(), data.DefaultJsonConverter());
    EXPECT_EQ(data.EncryptedPrefsManager().JsonConverter(), data.DefaultJsonConverter());
}

TEST_F(DataManagerTest, AnEncryptedCustomKeyGoesToTheEncryptedStore) {
    // The third argument sends LevelCounter to the encrypted store; LevelIndex leaves it out and
    // so goes to the plain one.
    StartServices({EditorPrefsKey::GetInt("LevelCounter", 0, true), EditorPrefsKey::GetInt("LevelIndex")});
    DataManager& data = CreateManager();
    EXPECT_EQ(data.GetManager(PrefsKey::LevelCounter), &data.EncryptedPrefsManager());
    EXPECT_EQ(data.GetManager(PrefsContainerType::Encrypted), &data.EncryptedPrefsManager());
    EXPECT_EQ(data.GetManager(PrefsKey::LevelIndex), &data.DefaultPrefsManager());
    data.GetManager(PrefsKey::LevelCounter)->SetInt(PrefsKey::LevelCounter, 4);
    // Only a write through the encrypted store adds this entry, so finding it in the raw
    // preferences shows that the returned manager really does the checking, beyond the pointer
    // being the right one.
    EXPECT_TRUE(engine::Runtime::Current().GetPreferences().HasKey("LevelCounter_encryption_check"));
}

TEST_F(DataManagerTest, AKeyThatIsNoMemberOrRepeatedStopsTheBindingThereNamingTheFileAndTheField) {
    // In turn: a name that is no key, one that differs only in case, one that repeats a built-in
    // volume, and one that repeats the custom key before it. Each sits at index 1 of the list,
    // hence the 1 in the expected pointer.
    for (const char* bad : {"Coins", "levelIndex", "MasterVolume", "LevelIndex"}) {
        Restart();
        StartServices({EditorPrefsKey::GetInt("LevelIndex"), EditorPrefsKey::GetInt(bad),
                       EditorPrefsKey::GetInt("LevelCounter")});
        // Cleared after the services are up, so that the single expected error can only come from
        // creating the data manager.
        log.Clear();
        DataManager& data = CreateManager();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << bad;
        EXPECT_TRUE(log.Contains("Awake of component 'DataManager' of object 'DataManager' threw: "
                                 "assets/resources/TarnelSettings.json:/customPrefsKeys/1/name: "))
            << bad;
        EXPECT_TRUE(log.Contains(std::string("'") + bad + "'")) << bad;
        // Binding runs in list order and is not rolled back: entry 0 stays bound, while the valid
        // entry 2 behind the bad one is never reached.
        EXPECT_EQ(data.GetManager(PrefsKey::LevelIndex), &data.DefaultPrefsManager()) << bad;
        EXPECT_EQ(data.GetManager(PrefsKey::LevelCounter), nullptr) << bad;
        data.DataContainer().SetMasterVolume(0.25f);
        EXPECT_EQ(data.DataContainer().MasterVolume(), 0.25f) << "the stores stay usable";
    }
}

TEST_F(DataManagerTest, BindsTheCustomKeysOfItsSettings) {
    // StartServices is skipped on purpose: a JsonManager exists but holds no client. The keys must
    // still be bound, and only the converter is null.
    UseKeys({EditorPrefsKey::GetInt("LevelCounter", 0, true)});
    World().CreateObject("JsonManager").AddComponent<tarnel::JsonManager>();
    DataManager& data = CreateManager();
    EXPECT_EQ(data.GetManager(PrefsKey::LevelCounter), &data.EncryptedPrefsManager());
    EXPECT_EQ(data.DefaultJsonConverter(), nullptr) << "no JSON client was named";
}

TEST_F(DataManagerTest, VolumesReadOneOnAFreshInstallAndWhatWasSetInTheNextRun) {
    StartServices();
    tarnel::DataContainer& container = CreateManager().DataContainer();
    EXPECT_EQ(container.MasterVolume(), 1.0f);
    EXPECT_EQ(container.MusicVolume(), 1.0f);
    container.SetMusicVolume(0.3f);

    Restart();
    StartServices();
    // The container is fetched again from the new manager, since the earlier reference belongs to
    // the run that Restart ended.
    tarnel::DataContainer& next = CreateManager().DataContainer();
    EXPECT_EQ(next.MusicVolume(), 0.3f);
    EXPECT_EQ(next.MasterVolume(), 1.0f);
}

// The shipped file holds the built-in values: a broken one is reported, the built-in values check
// in its place, and the services after the data manager find it whole.
TEST_F(DataManagerTest, BrokenEncryptedStoreSettingsAreReportedAndTheBuiltInValuesCheck) {
    StartServices({EditorPrefsKey::GetInt("LevelCounter", 0, true)});
    // Stores 5 with a digest made before any broken file is written. Each case below reads this
    // same value, so it must survive all the restarts.
    CreateManager().GetManager(PrefsKey::LevelCounter)->SetInt(PrefsKey::LevelCounter, 5);
    struct Case {
        const char* text;
        const char* pointer;
    };
    // Each case breaks one field: a private key that is too short, a scale of zero, nine keys
    // instead of ten, and an empty separator.
    const Case cases[] = {
        {R"({"privateKey": "short"})", "/privateKey"},
        {R"({"checkScale": 0})", "/checkScale"},
        {R"({"keys": ["aF3kQ9zL","Vb7nR2xT","m4WpE8sJ","Hc6yU1dG","t9KqZ5wN","Lr2vB7hX","e8JsM3fP","Yg5aC9nQ",
                      "p1TdW6kR"]})",
         "/keys"},
        {R"({"separator": ""})", "/separator"},
    };
    for (const Case& c : cases) {
        Restart();
        // The file has to be in place before CreateManager, because the settings are loaded while
        // the manager is created.
        WriteAsset("resources/EncryptedPrefsSettings.json", c.text);
        StartServices({EditorPrefsKey::GetInt("LevelCounter", 0, true)});
        log.Clear();
        // A pointer declared outside the macro, so that the manager is still reachable after the
        // statement under ASSERT_NO_THROW.
        DataManager* data = nullptr;
        ASSERT_NO_THROW(data = &CreateManager()) << c.text;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << c.text;
        EXPECT_TRUE(log.Contains(std::string("assets/resources/EncryptedPrefsSettings.json:") + c.pointer)) << c.text;
        // A failed check would give the default -1. Reading 5 shows that the digest was verified
        // with the built-in values and not with the broken ones.
        EXPECT_EQ(data->GetManager(PrefsKey::LevelCounter)->GetInt(PrefsKey::LevelCounter, -1), 5) << c.text;
        EXPECT_FLOAT_EQ(data->DataContainer().MasterVolume(), 1.0f);
    }
}

TEST_F(DataManagerTest, ASecondManagerRemovesItselfAndLeavesTheInstance) {
    StartServices();
    DataManager& first = CreateManager();
    // The Ref can be asked whether its target still lives; a plain reference would dangle once the
    // frames below have removed the second manager.
    engine::Ref<DataManager> second = &CreateManager();
    Frames();
    EXPECT_FALSE(second.IsAlive());
    EXPECT_EQ(DataManager::Instance(), &first);
}

TEST_F(DataManagerTest, NeedsTheJsonServiceFirst) {
    CreateManager();
    EXPECT_TRUE(log.Contains("the JsonManager must be created before the DataManager"));
    EXPECT_EQ(DataManager::Instance(), nullptr) << "a manager without its stores is not found";
}

TEST_F(DataManagerTest, TheInstanceIsResetWithTheRuntime) {
    StartServices();
    CreateManager();
    Restart();
    EXPECT_EQ(DataManager::Instance(), nullptr);
}

TEST(DataSettingsPrefsKeys, TheVolumesComeFirstThenTheCustomKeysInOrder) {
    tarnel::DataSettings settings;
    settings.customPrefsKeys = {EditorPrefsKey::GetInt("LevelIndex"),
                                EditorPrefsKey::GetBool("LevelCounter", true)};
    const auto keys = settings.GetPrefsKeys();
    // An assertion and not an expectation, because the lines below index up to keys[3].
    ASSERT_EQ(keys.size(), 4u);
    for (int i : {0, 1}) {
        EXPECT_EQ(keys[i].dataType, tarnel::PrefsDataType::Float);
        EXPECT_EQ(keys[i].defaultValueFloat, 1.0f);
        EXPECT_FALSE(keys[i].encrypted);
    }
    EXPECT_EQ(keys[0].name, "MasterVolume");
    EXPECT_EQ(keys[1].name, "MusicVolume");
    EXPECT_EQ(keys[2].name, "LevelIndex");
    EXPECT_EQ(keys[3].name, "LevelCounter");
}

}  // namespace
