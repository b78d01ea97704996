#include "app/progress_commands.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/platform/disk_data_store.h"
#include "engine/prefs/preference_store.h"
#include "support/ordinary_user.h"
#include "support/runtime_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class ProgressCommandsTest : public ::testing::Test {
protected:
    // The store as the game left it, closed before the command opens it.
    template <class Write>
    void Stored(Write write) {
        engine::PreferenceStore store(data);
        write(store);
    }
    Outcome Print() { return Run(&midges_app::PrintProgress); }
    Outcome Reset() { return Run(&midges_app::ResetProgress); }

    testing_support::TempDir folder;
    engine::DiskDataStore data{folder.Path()};

private:
    Outcome Run(int (*command)(engine::DataStore&, std::ostream&, std::ostream&)) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = command(data, out, err);
        return {status, out.str(), err.str()};
    }
};

const std::string kNothingStored =
    "LevelIndex: not stored\nLevelCounter: not stored\nBugLevelIndex: not stored\nBugLevelCounter: not stored\n";
const std::string kCounterFour =
    "LevelIndex: not stored\nLevelCounter: 4\nBugLevelIndex: not stored\nBugLevelCounter: not stored\n";

TEST_F(ProgressCommandsTest, PrintsTheStoredProgress) {
    EXPECT_EQ(Print().out, kNothingStored);
    Stored([](engine::PreferenceStore& store) {
        store.SetInt("LevelIndex", 0);
        store.SetInt("LevelCounter", 12);
        store.SetInt("BugLevelCounter", 3);
    });
    const Outcome printed = Print();
    EXPECT_EQ(printed.status, 0);
    EXPECT_EQ(printed.out, "LevelIndex: 0\nLevelCounter: 12\nBugLevelIndex: not stored\nBugLevelCounter: 3\n");
    EXPECT_EQ(printed.err, "");
}

TEST_F(ProgressCommandsTest, ResetRemovesOnlyTheProgressAndSaysWhat) {
    Stored([](engine::PreferenceStore& store) {
        store.SetInt("LevelIndex", 2);
        store.SetInt("LevelCounter", 7);
        store.SetInt("BugLevelIndex", 1);
        store.SetString("LevelCounter_encryption_check", "0123");
        store.SetInt("LevelCounter_used_key", 3);
        store.SetFloat("MusicVolume", 0.3f);
    });
    const Outcome reset = Reset();
    EXPECT_EQ(reset.status, 0);
    EXPECT_EQ(reset.out, "removed LevelIndex (was 2)\nremoved LevelCounter (was 7)\nremoved BugLevelIndex (was 1)\n");
    EXPECT_EQ(Print().out, kNothingStored);
    const engine::PreferenceStore store(data);
    EXPECT_FALSE(store.HasKey("LevelCounter_encryption_check"));
    EXPECT_FALSE(store.HasKey("LevelCounter_used_key"));
    EXPECT_EQ(store.GetFloat("MusicVolume"), 0.3f);
    EXPECT_EQ(Reset().out, "no level progress was stored\n");
}

TEST_F(ProgressCommandsTest, AStoreThatCannotBeOpenedGetsOneLineAndStatusOne) {
    testing_support::TempDir other;
    other.Write("blocker", "a file where the data directory should be");
    engine::DiskDataStore blocked(other.Path() / "blocker" / "midges");
    for (auto command : {&midges_app::PrintProgress, &midges_app::ResetProgress}) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(command(blocked, out, err), 1);
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), "midges: PREFS: [" + (other.Path() / "blocker" / "midges").string() +
                                 "] cannot create the data directory: Not a directory" +
                                 (command == &midges_app::ResetProgress ? "; nothing was removed\n" : "\n"));
    }
}

TEST_F(ProgressCommandsTest, AReadOnlyStoreIsPrintedButNotReset) {
    Stored([](engine::PreferenceStore& store) { store.SetInt("LevelCounter", 4); });
    const std::optional<std::string> wrong = testing_support::AsOrdinaryUser(
        folder.Path(), [&] { fs::permissions(folder.Path() / "prefs.db", fs::perms::owner_read); },
        [&]() -> std::string {
            const Outcome printed = Print();
            const Outcome reset = Reset();
            std::string found;
            if (printed.status != 0 || printed.out != kCounterFour) {
                found += "printed '" + printed.out + printed.err + "'; ";
            }
            if (reset.status != 1 || reset.out != "" ||
                reset.err.find("is read-only: the file cannot be written; nothing was removed\n") == std::string::npos) {
                found += "reset '" + reset.out + reset.err + "'; ";
            }
            return found;
        });
    if (!wrong) GTEST_SKIP() << "running as root without the right to become another user";
    EXPECT_EQ(*wrong, "");
    fs::permissions(folder.Path() / "prefs.db", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Print().out, kCounterFour);
}

}  // namespace
