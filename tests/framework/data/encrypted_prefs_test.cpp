// The tamper check: what passes, what fails, and what the stored entries hold.

#include "framework/data/encrypted_prefs.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#ifdef MIDGES_TEST_WITH_OPENSSL
#include <openssl/evp.h>
#endif

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <stdexcept>

#include "engine/runtime/asset_directory.h"
#include "engine/scene/data_error.h"
#include "framework/json/library_json_client.h"
#include "prefs_test_support.h"
#include "support/runtime_fixture.h"

namespace {

using data_tests::Progress;
using data_tests::Store;
using tarnel::EncryptedPrefs;
using tarnel::PrefsKey;

// Pairs the encrypted store with the raw one beneath it: a test writes through prefs, then
// inspects or damages single entries through Store().
class EncryptedPrefsTest : public testing_support::RuntimeTest {
protected:
    // The digest the store should hold for `key`, recomputed from its index and the settings.
    std::string ExpectedDigest(std::string_view key, std::string_view tag, std::string_view valueText) {
        const auto& s = prefs.Settings();
        // The store picks the index itself, so it is read back and not assumed. Call this only
        // after the key was set.
        const int32_t index = Store().GetInt(std::string(key) + "_used_key");
        return EncryptedPrefs::Md5(std::string(tag) + s.separator + s.privateKey + s.separator +
                                   s.keys.at(static_cast<std::size_t>(index)) + s.separator +
                                   std::string(valueText));
    }

    // Declared before prefs, which is given its address: members are built in this order and
    // destroyed in reverse, so the client outlives the store that uses it.
    tarnel::LibraryJsonClient json;
    EncryptedPrefs prefs{&json};
};

TEST(EncryptedPrefsMd5, MatchesTheReferenceDigests) {
    EXPECT_EQ(EncryptedPrefs::Md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(EncryptedPrefs::Md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(EncryptedPrefs::Md5("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
}

#ifdef MIDGES_TEST_WITH_OPENSSL
// Every length across the 64-byte block and its 56-byte padding edge, against OpenSSL's digest.
TEST(EncryptedPrefsMd5, MatchesOpenSslAcrossBlockEdges) {
    std::string text;
    // A 55-byte text still fits its padding and length into one block, while 56 bytes need a
    // second. Going up to 200 crosses that edge and the block edge three times each.
    for (int length = 0; length <= 200; ++length) {
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
        unsigned int size = 0;
        // EVP_Digest returns 1 on success; anything else would leave no digest to compare with.
        ASSERT_EQ(EVP_Digest(text.data(), text.size(), digest.data(), &size, EVP_md5(), nullptr), 1);
        std::string hex;
        for (unsigned int i = 0; i < size; ++i) hex += fmt::format("{:02x}", digest[i]);
        ASSERT_EQ(EncryptedPrefs::Md5(text), hex) << "length " << length;
        // Appended after the comparison, so the text has exactly `length` bytes in each round. The
        // formula varies the characters within the printable range: length 0 adds '!', length 1
        // adds '!' + 37, which is 'F'.
        text += static_cast<char>('!' + (length * 37) % 90);
    }
}
#endif

TEST_F(EncryptedPrefsTest, StoresTheValueADigestAndTheKeyIndex) {
    prefs.SetInt(PrefsKey::LevelCounter, -42);
    prefs.SetFloat(PrefsKey::MasterVolume, 0.5f);
    prefs.SetString(PrefsKey::MusicVolume, "loud");
    const auto& s = prefs.Settings();
    // The value itself is stored readable under the key's own name; only the two extra entries
    // belong to the check.
    EXPECT_EQ(Store().GetInt("LevelCounter"), -42);
    EXPECT_EQ(Store().GetString("LevelCounter_encryption_check"),
              ExpectedDigest("LevelCounter", s.intTag, "-42"));
    // Floats are hashed as scaled text and not as their own digits: 0.5 × 1000 gives "500".
    EXPECT_EQ(Store().GetString("MasterVolume_encryption_check"),
              ExpectedDigest("MasterVolume", s.floatTag, "500"));
    EXPECT_EQ(Store().GetString("MusicVolume_encryption_check"),
              ExpectedDigest("MusicVolume", s.stringTag, "loud"));
    // The default -1 makes a missing entry fail the lower bound. The upper bound is the number of
    // keys in the settings, ten.
    const int32_t index = Store().GetInt("LevelCounter_used_key", -1);
    EXPECT_GE(index, 0);
    EXPECT_LT(index, 10);
}

TEST_F(EncryptedPrefsTest, AnOutsideEditFailsTheCheck) {
    prefs.SetInt(PrefsKey::LevelCounter, 42);
    EXPECT_EQ(prefs.GetInt(PrefsKey::LevelCounter, 7), 42);
    // Only the value changes. The digest still belongs to 42, so the read gives the caller's
    // default 7 and not 43.
    Store().SetInt("LevelCounter", 43);
    EXPECT_EQ(prefs.GetInt(PrefsKey::LevelCounter, 7), 7);
    EXPECT_TRUE(prefs.HasKey(PrefsKey::LevelCounter)) << "the value entry is still there";
    EXPECT_EQ(Store().GetInt("LevelCounter"), 43) << "a failed check changes nothing";

    prefs.SetString(PrefsKey::MusicVolume, "quiet");
    // Here the value and the index are intact and only the digest is foreign, so damage on either
    // side of the comparison is covered.
    Store().SetString("MusicVolume_encryption_check", "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(prefs.GetString(PrefsKey::MusicVolume, "default"), "default");
}

TEST_F(EncryptedPrefsTest, MissingOrBrokenCheckEntriesReadAsTheDefault) {
    struct Case {
        const char* name;
        // The lambdas capture nothing and so convert to a plain function pointer; they reach the
        // entries through Store().
        void (*damage)();
    };
    for (const Case& c : {
             Case{"no digest", [] { Store().DeleteKey("LevelIndex_encryption_check"); }},
             Case{"index 10", [] { Store().SetInt("LevelIndex_used_key", 10); }},
             Case{"index -1", [] { Store().SetInt("LevelIndex_used_key", -1); }},
             Case{"digest of another index",
                  [] {
                      // The modulo keeps the index within 0 to 9 (9 becomes 0), so this case fails
                      // on the digest and not on the range of the index.
                      Store().SetInt("LevelIndex_used_key", (Store().GetInt("LevelIndex_used_key") + 1) % 10);
                  }},
             Case{"plain write, no check",
                  [] {
                      // Leaves what a plain store would have written: a value with neither digest
                      // nor index. Such a value must not be accepted.
                      Store().DeleteAll();
                      Store().SetInt("LevelIndex", 4);
                  }},
         }) {
        // Writes all three entries anew, which repairs the damage of the case before and keeps the
        // cases independent. The default 5 differs from the stored 4, so a check that wrongly
        // passed would show.
        prefs.SetInt(PrefsKey::LevelIndex, 4);
        c.damage();
        EXPECT_EQ(prefs.GetInt(PrefsKey::LevelIndex, 5), 5) << c.name;
    }
}

TEST_F(EncryptedPrefsTest, FloatsAreCheckedToTheCheckScale) {
    // Exact binary fractions, so that value × 1000 has no rounding of its own.
    struct Case {
        float stored;
        bool passes;
    };
    // The original checks as 500. 0.5009765625 scales to 500.97…, rounds down to 500 and passes;
    // 0.50146484375 gives 501 and 0.4990234375 gives 499, so both fail.
    for (const Case& c : {Case{0.5f, true}, Case{0.5009765625f, true}, Case{0.50146484375f, false},
                          Case{0.4990234375f, false}}) {
        prefs.SetFloat(PrefsKey::MasterVolume, 0.5f);
        Store().SetFloat("MasterVolume", c.stored);
        // A passing read returns the edited value and not the 0.5 that was set: the check
        // tolerates a change that stays within the same thousandth.
        EXPECT_EQ(prefs.GetFloat(PrefsKey::MasterVolume, -1.0f), c.passes ? c.stored : -1.0f) << c.stored;
    }
}

TEST_F(EncryptedPrefsTest, FloatCheckTextIsTheScaledValueRoundedDownInTheGeneralFormat) {
    struct Case {
        float value;
        const char* text;
    };
    // Rounding is downwards and not towards zero: -0.0001 scales to -0.1 and becomes -1. Seven
    // digits are kept, so 9999000 is written out while 10000000 turns into 1E+07, and 123456789
    // shortens to 1.234568E+08. Negative zero must lose its sign.
    for (const Case& c :
         {Case{0.5f, "500"}, Case{0.0f, "0"}, Case{-0.0f, "0"}, Case{-0.0001f, "-1"}, Case{-1.5f, "-1500"},
          Case{9999.0f, "9999000"}, Case{10000.0f, "1E+07"}, Case{-20000.0f, "-2E+07"},
          Case{123456.789f, "1.234568E+08"}, Case{3e30f, "3E+33"}}) {
        EXPECT_EQ(prefs.FloatCheckText(c.value), c.text) << c.value;
    }
}

// Changes only the decimal point, which is enough to expose number formatting that follows the
// global locale.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(EncryptedPrefsTest, FloatCheckTextIgnoresTheLanguageOfTheDevice) {
    // The locale takes ownership of the new facet, so nothing here deletes it.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    const std::string text = prefs.FloatCheckText(123456.789f);
    // Restored before the expectation, so that the comparison and the tests after it run under the
    // previous locale. Text that followed the locale would read "1,234568E+08" and no longer match
    // digests stored under another language.
    std::locale::global(previous);
    EXPECT_EQ(text, "1.234568E+08");
}

TEST_F(EncryptedPrefsTest, AnEmptyStringPassesItsOwnCheck) {
    prefs.SetString(PrefsKey::MusicVolume, "");
    // The default differs from the stored text on purpose: an empty result can then only come from
    // a check that passed.
    EXPECT_EQ(prefs.GetString(PrefsKey::MusicVolume, "anything"), "");
}

TEST_F(EncryptedPrefsTest, ThreeEntriesCopiedToAnotherKeyPass) {
    // The key's own text is not in the digest.
    prefs.SetInt(PrefsKey::LevelIndex, 8);
    // The three entries have to move together, and both keys hold an int. The hashed text, made of
    // tag, private key, indexed key and value, is then the same for both.
    Store().SetInt("LevelCounter", Store().GetInt("LevelIndex"));
    Store().SetString("LevelCounter_encryption_check", Store().GetString("LevelIndex_encryption_check"));
    Store().SetInt("LevelCounter_used_key", Store().GetInt("LevelIndex_used_key"));
    EXPECT_EQ(prefs.GetInt(PrefsKey::LevelCounter, 0), 8);
}

TEST_F(EncryptedPrefsTest, DeleteRemovesAllThreeEntries) {
    prefs.SetFloat(PrefsKey::MusicVolume, 0.25f);
    prefs.DeleteKey(PrefsKey::MusicVolume);
    // The raw store is asked for each entry by name, because a leftover digest or index would not
    // show in a typed read.
    for (const char* entry : {"MusicVolume", "MusicVolume_encryption_check", "MusicVolume_used_key"}) {
        EXPECT_FALSE(Store().HasKey(entry)) << entry;
    }
}

TEST_F(EncryptedPrefsTest, ACheckedValueReadsBackInTheNextRun) {
    prefs.SetFloat(PrefsKey::MusicVolume, 0.3f);
    Restart();
    // A second store loads the settings anew and must arrive at the same digest. The client is a
    // member of the fixture and not an object of the world, so it can be passed again after
    // Restart.
    const EncryptedPrefs next(&json);
    EXPECT_EQ(next.GetFloat(PrefsKey::MusicVolume, 1.0f), 0.3f);
}

TEST_F(EncryptedPrefsTest, ConverterErrorsReachTheCaller) {
    // The cut-off JSON is stored through SetString and so has a valid digest: the check passes and
    // the error comes from the parser.
    prefs.SetString(PrefsKey::LevelCounter, "{\"level\":");
    EXPECT_THROW(prefs.Get<Progress>(PrefsKey::LevelCounter), nlohmann::json::parse_error);
    // A default covers a failed check, not a failed conversion, so this overload throws as well.
    EXPECT_THROW(prefs.Get<Progress>(PrefsKey::LevelCounter, Progress{}), nlohmann::json::parse_error);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(EncryptedPrefsTest, AFailedCheckGivesTheConverterEmptyTextOrTheDefaultWithoutIt) {
    prefs.Set(PrefsKey::LevelCounter, Progress{3, "b"});
    EXPECT_EQ(prefs.Get<Progress>(PrefsKey::LevelCounter), (Progress{3, "b"}));
    // This is well-formed JSON, so the exception below cannot come from the text itself. The
    // failed check hands the converter empty text, which the parser rejects.
    Store().SetString("LevelCounter", R"({"level":99,"name":"b"})");
    EXPECT_THROW(prefs.Get<Progress>(PrefsKey::LevelCounter), nlohmann::json::parse_error);
    // Without a converter, a read whose check fails still has the default to return, whereas Set
    // has no way to make the text and throws.
    EncryptedPrefs bare(nullptr);
    EXPECT_EQ(bare.Get<Progress>(PrefsKey::LevelCounter, Progress{1, "x"}), (Progress{1, "x"}));
    EXPECT_THROW(bare.Set(PrefsKey::LevelCounter, Progress{}), std::logic_error);
}

// Has no ready-made store, unlike the fixture above: the settings are loaded in the constructor of
// EncryptedPrefs, so these tests must write their file first and build the store afterwards.
class EncryptedPrefsSettingsTest : public testing_support::RuntimeTest {};

TEST_F(EncryptedPrefsSettingsTest, TheShippedFileHoldsTheBuiltInValues) {
    // Changing either side alone would fail every check players have stored.
    const auto shipped = engine::DefaultAssetDirectory() / "resources" / "EncryptedPrefsSettings.json";
    // Stops here when the file is absent; the stream below would otherwise fail silently and copy
    // an empty text.
    ASSERT_TRUE(std::filesystem::exists(shipped)) << shipped;
    std::ifstream in(shipped);
    // Load reads from the assets of the test's runtime, so the shipped text is copied there first.
    WriteAsset("resources/EncryptedPrefsSettings.json", std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_EQ(tarnel::EncryptedPrefsSettings::Load(), tarnel::EncryptedPrefsSettings{});
}

TEST_F(EncryptedPrefsSettingsTest, TheDigestUsesTheShippedSettings) {
    EncryptedPrefs(nullptr).SetInt(PrefsKey::LevelCounter, 5);
    Restart();
    // This key is valid and gets accepted, but the digest of the stored 5 was made with the
    // earlier one, so the read falls back to -1.
    WriteAsset("resources/EncryptedPrefsSettings.json", R"({"privateKey": "ZZZZZZZZZZZZZZZZZZZZ"})");
    EXPECT_EQ(EncryptedPrefs(nullptr).GetInt(PrefsKey::LevelCounter, -1), -1);
}

TEST_F(EncryptedPrefsSettingsTest, BrokenSettingsNameTheField) {
    struct Case {
        const char* text;
        const char* pointer;
    };
    // The two bad private keys differ in kind: one is too short, the other contains a hyphen. A
    // wrong number of keys or a repeated key is reported at the list, a key of wrong length at its
    // own index. The float tag case is reported at /intTag, not at the field the file sets.
    for (const Case& c :
         {Case{R"({"privateKey": "short"})", "/privateKey"},
          Case{R"({"privateKey": "q7Rm2XvK9pLt4WzN8s-d"})", "/privateKey"},
          Case{R"({"keys": ["aF3kQ9zL"]})", "/keys"},
          Case{R"({"keys": ["aF3kQ9zL","aF3kQ9zL","m4WpE8sJ","Hc6yU1dG","t9KqZ5wN",
                                            "Lr2vB7hX","e8JsM3fP","Yg5aC9nQ","p1TdW6kR","Ux4hF2mZ"]})",
               "/keys"},
          Case{R"({"keys": ["aF3kQ9zL","Vb7nR2x","m4WpE8sJ","Hc6yU1dG","t9KqZ5wN",
                                            "Lr2vB7hX","e8JsM3fP","Yg5aC9nQ","p1TdW6kR","Ux4hF2mZ"]})",
               "/keys/1"},
          Case{R"({"floatTag": "int"})", "/intTag"}, Case{R"({"separator": "::"})", "/separator"},
          Case{R"({"checkScale": 500})", "/checkScale"}}) {
        Restart();
        WriteAsset("resources/EncryptedPrefsSettings.json", c.text);
        // Caught by hand because the pointer and file of the error are examined. The failure line
        // is reached only if the constructor accepted the settings.
        try {
            EncryptedPrefs prefs(nullptr);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const engine::DataError& error) {
            EXPECT_EQ(error.Pointer(), c.pointer) << c.text;
            EXPECT_EQ(error.File(), "assets/resources/EncryptedPrefsSettings.json");
        }
    }
}

}  // namespace
