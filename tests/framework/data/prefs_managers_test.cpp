// What both preference stores share: the typed gets and sets, their defaults, delete and clear.

#include <gtest/gtest.h>

#include <memory>

#include "framework/data/default_prefs_manager.h"
#include "framework/data/encrypted_prefs.h"
#include "framework/json/library_json_client.h"
#include "prefs_test_support.h"
#include "support/runtime_fixture.h"

namespace {

using data_tests::Store;
using tarnel::PrefsKey;

// Each test below runs once per manager type with the same expectations, so a behaviour belongs
// here only if both stores share it.
template <class Manager>
class PrefsManagers : public testing_support::RuntimeTest {
protected:
    tarnel::LibraryJsonClient json;
    Manager prefs{&json};
};

using Managers = ::testing::Types<tarnel::DefaultPrefsManager, tarnel::EncryptedPrefs>;
TYPED_TEST_SUITE(PrefsManagers, Managers);

TYPED_TEST(PrefsManagers, AFreshStoreGivesTheDefaults) {
    // The base class depends on the template parameter, so its member is found only through
    // this->.
    auto& prefs = this->prefs;
    EXPECT_EQ(prefs.GetInt(PrefsKey::LevelIndex), 0);
    EXPECT_EQ(prefs.GetFloat(PrefsKey::MasterVolume), 0.0f);
    EXPECT_EQ(prefs.GetString(PrefsKey::LevelCounter), "");
    EXPECT_FALSE(prefs.HasKey(PrefsKey::MasterVolume));
    // These defaults differ from the zero values above, which shows that the caller's default is
    // returned and not a fixed one.
    EXPECT_EQ(prefs.GetInt(PrefsKey::LevelIndex, 7), 7);
    EXPECT_EQ(prefs.GetFloat(PrefsKey::MasterVolume, 1.0f), 1.0f);
    EXPECT_EQ(prefs.GetString(PrefsKey::LevelCounter, "none"), "none");
}

TYPED_TEST(PrefsManagers, ReadsBackEachTypeUnderTheKeyName) {
    auto& prefs = this->prefs;
    prefs.SetInt(PrefsKey::LevelIndex, -12);
    prefs.SetFloat(PrefsKey::MasterVolume, 0.5f);
    // The two escaped bytes are é in UTF-8, so the text must come back byte for byte.
    prefs.SetString(PrefsKey::LevelCounter, "caf\xC3\xA9");
    EXPECT_EQ(prefs.GetInt(PrefsKey::LevelIndex, 7), -12);
    EXPECT_EQ(prefs.GetFloat(PrefsKey::MasterVolume, 1.0f), 0.5f);
    EXPECT_EQ(prefs.GetString(PrefsKey::LevelCounter, "none"), "caf\xC3\xA9");
    // In both stores the value lies readable under the key's name; the encrypted one adds its
    // check entries beside it.
    EXPECT_EQ(Store().GetInt("LevelIndex"), -12);
    EXPECT_EQ(Store().GetFloat("MasterVolume"), 0.5f);
    EXPECT_TRUE(prefs.HasKey(PrefsKey::MasterVolume));
}

TYPED_TEST(PrefsManagers, AKeyThatNamesNoMemberIsStoredUnderItsNumber) {
    // An enum value without a name falls back to its decimal number, here "7", so it still has an
    // entry of its own.
    this->prefs.SetInt(static_cast<PrefsKey>(7), 3);
    EXPECT_EQ(Store().GetInt("7"), 3);
    EXPECT_EQ(this->prefs.GetInt(static_cast<PrefsKey>(7)), 3);
}

TYPED_TEST(PrefsManagers, DeleteBringsTheDefaultBack) {
    auto& prefs = this->prefs;
    prefs.SetFloat(PrefsKey::MasterVolume, 0.5f);
    prefs.DeleteKey(PrefsKey::MasterVolume);
    EXPECT_EQ(prefs.GetFloat(PrefsKey::MasterVolume, 1.0f), 1.0f);
    EXPECT_FALSE(prefs.HasKey(PrefsKey::MasterVolume));
}

TYPED_TEST(PrefsManagers, ObjectsReadBackAsWritten) {
    auto& prefs = this->prefs;
    prefs.Set(PrefsKey::LevelCounter, data_tests::Progress{4, "pond"});
    // The word template is needed because the type of prefs depends on Manager; without it the <
    // would be read as less-than.
    EXPECT_EQ(prefs.template Get<data_tests::Progress>(PrefsKey::LevelCounter),
              (data_tests::Progress{4, "pond"}));
    // The braces make a default with level 0 and an empty name, and the stored object must win
    // over it.
    EXPECT_EQ(prefs.template Get<data_tests::Progress>(PrefsKey::LevelCounter, {}),
              (data_tests::Progress{4, "pond"}));
}

TYPED_TEST(PrefsManagers, AMissingOrEmptyObjectTextGivesTheDefault) {
    auto& prefs = this->prefs;
    const data_tests::Progress fallback{1, "start"};
    EXPECT_EQ(prefs.template Get<data_tests::Progress>(PrefsKey::LevelCounter, fallback), fallback);
    // In the encrypted store this empty text passes its check, so the default comes from the text
    // being empty and not from a failed check.
    prefs.SetString(PrefsKey::LevelCounter, "");
    EXPECT_EQ(prefs.template Get<data_tests::Progress>(PrefsKey::LevelCounter, fallback), fallback);
}

using BothStores = testing_support::RuntimeTest;

TEST_F(BothStores, ClearOnEitherStoreEmptiesBothAndTheGamesOwnKeys) {
    tarnel::LibraryJsonClient json;
    tarnel::DefaultPrefsManager plain(&json);
    tarnel::EncryptedPrefs encrypted(&json);
    // Both managers work on the same store, so clearing through one must show through the other.
    // Each round writes all entries again, because the round before removed them.
    for (tarnel::IPrefsManager* clearing :
         {static_cast<tarnel::IPrefsManager*>(&plain), static_cast<tarnel::IPrefsManager*>(&encrypted)}) {
        plain.SetFloat(PrefsKey::MusicVolume, 0.3f);
        encrypted.SetInt(PrefsKey::LevelCounter, 9);
        // Written without a manager. Clear can't rely on a list of its own keys; it has to empty
        // the whole store.
        Store().SetInt("LevelIndex", 2);
        clearing->Clear();
        EXPECT_FALSE(plain.HasKey(PrefsKey::MusicVolume));
        EXPECT_FALSE(encrypted.HasKey(PrefsKey::LevelCounter));
        EXPECT_FALSE(Store().HasKey("LevelCounter_encryption_check"));
        EXPECT_FALSE(Store().HasKey("LevelCounter_used_key"));
        EXPECT_FALSE(Store().HasKey("LevelIndex"));
    }
}

}  // namespace
