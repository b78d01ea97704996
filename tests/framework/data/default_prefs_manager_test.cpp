// The plain store's own handling of object texts: a bad text is logged once and read as empty.

#include "framework/data/default_prefs_manager.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/json/library_json_client.h"
#include "prefs_test_support.h"
#include "support/runtime_fixture.h"

namespace {

using data_tests::Progress;
using data_tests::Store;
using tarnel::PrefsKey;

class DefaultPrefsManagerTest : public testing_support::RuntimeTest {
protected:
    // The manager gets this converter's address, so json stands before prefs: members are built in
    // declaration order and destroyed in reverse, which keeps the converter alive longer than its
    // user.
    tarnel::LibraryJsonClient json;
    tarnel::DefaultPrefsManager prefs{&json};
};

TEST_F(DefaultPrefsManagerTest, WritesOnlyTheValueEntry) {
    prefs.SetInt(PrefsKey::LevelIndex, 3);
    prefs.Set(PrefsKey::LevelCounter, Progress{2, "a"});
    EXPECT_EQ(Store().GetString("LevelCounter"), R"({"level":2,"name":"a"})");
    // The side entries that the encrypted store writes next to an integer must not turn up here.
    EXPECT_FALSE(Store().HasKey("LevelIndex_encryption_check"));
    EXPECT_FALSE(Store().HasKey("LevelIndex_used_key"));
}

TEST_F(DefaultPrefsManagerTest, ABadTextIsLoggedOnceAndReadAsEmpty) {
    Store().SetString("LevelCounter", "{\"level\":");
    // The default is passed but not used. It stands in for a missing or empty text, while a text
    // that is present and fails to parse reads as nullopt.
    EXPECT_EQ(prefs.Get<Progress>(PrefsKey::LevelCounter, Progress{1, "fallback"}), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("parse error"));
    EXPECT_EQ(prefs.Get<Progress>(PrefsKey::LevelCounter), std::nullopt);
    // The count runs on from the first read, so two means one error for each read: the failure
    // isn't remembered and the text is parsed again.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_EQ(Store().GetString("LevelCounter"), "{\"level\":") << "the stored text is left as it was";
}

TEST_F(DefaultPrefsManagerTest, WithoutADefaultAMissingTextGoesToTheConverter) {
    // The library rejects empty text; the plain store turns that into a logged empty reference.
    EXPECT_EQ(prefs.Get<Progress>(PrefsKey::LevelCounter), std::nullopt);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(DefaultPrefsManagerTest, WithoutAConverterGetsLogAndSetsThrow) {
    tarnel::DefaultPrefsManager bare(nullptr);
    Store().SetString("LevelCounter", R"({"level":2,"name":"a"})");
    EXPECT_EQ(bare.Get<Progress>(PrefsKey::LevelCounter), std::nullopt);
    EXPECT_TRUE(log.Contains("no JSON converter"));
    // MusicVolume was never written, so the default comes back before a converter is needed.
    EXPECT_EQ(bare.Get<Progress>(PrefsKey::MusicVolume, Progress{5, "x"}), (Progress{5, "x"}));
    EXPECT_THROW(bare.Set(PrefsKey::LevelCounter, Progress{}), std::logic_error);
}

}  // namespace
