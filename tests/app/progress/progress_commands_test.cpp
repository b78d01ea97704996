/*
 * Checks the commands that print and reset the stored level progress: their status, their output
 * and what they leave on disk. A test writes preferences through Stored, which closes the store
 * again, then calls Print or Reset, which go through Run with both streams captured. The cases go
 * from ordinary progress through an absent store and a damaged file to one without write
 * permission. Files and ReadBytes let a test compare the folder before and after a command.
 */
#include "app/progress_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "backends/disk/disk_data_store.h"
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

    // Every file in the data folder.
    std::set<fs::path> Files() const {
        // Sorted by path, which std::set_difference needs of both its ranges.
        std::set<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder.Path())) files.insert(entry.path());
        return files;
    }
    static std::string ReadBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void WriteBytes(const fs::path& path, const std::string& bytes) {
        // The temporary stream is closed at the end of this statement, so the bytes are in the
        // file before a command opens it.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    testing_support::TempDir folder;
    backend::DiskDataStore data{folder.Path()};

private:
    Outcome Run(int (*command)(engine::DataStore&, std::ostream&, std::ostream&)) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = command(data, out, err);
        return {status, out.str(), err.str()};
    }
};

const std::string kNothingStored = "midges: level 1 (no progress stored)\nbugs: level 1 (no progress stored)\n";
// A level is printed as levels won plus one, so a counter of 4 reads as level 5.
const std::string kCounterFour =
    "midges: level 5 (4 levels won, template 0 next)\nbugs: level 1 (no progress stored)\n";

TEST_F(ProgressCommandsTest, PrintsTheLevelOfEachModeAsThePlayerReadsIt) {
    EXPECT_EQ(Print().out, kNothingStored);
    Stored([](engine::PreferenceStore& store) {
        // The index gives the next template and the counter the level: 12 won reads as level 13.
        // The bug mode has a counter but no index here and prints template 0.
        store.SetInt("LevelIndex", 0);
        store.SetInt("LevelCounter", 12);
        store.SetInt("BugLevelCounter", 3);
    });
    const Outcome printed = Print();
    EXPECT_EQ(printed.status, 0);
    EXPECT_EQ(printed.out,
              "midges: level 13 (12 levels won, template 0 next)\nbugs: level 4 (3 levels won, template 0 next)\n");
    EXPECT_EQ(printed.err, "");
    Stored([](engine::PreferenceStore& store) {
        // Only the midge keys are written again, so the bug line must come out as before.
        store.SetInt("LevelIndex", 1);
        store.SetInt("LevelCounter", 1);
    });
    EXPECT_EQ(Print().out,
              "midges: level 2 (1 level won, template 1 next)\nbugs: level 4 (3 levels won, template 0 next)\n");
}

TEST_F(ProgressCommandsTest, ResetRemovesOnlyTheProgressAndSaysWhat) {
    Stored([](engine::PreferenceStore& store) {
        store.SetInt("LevelIndex", 2);
        store.SetInt("LevelCounter", 7);
        // An index without its counter is still stored progress: it is reported as level 1 with 0
        // levels won, and removed.
        store.SetInt("BugLevelIndex", 1);
        // This key and the next are named after the counter and must go with it, while the volume
        // must stay.
        store.SetString("LevelCounter_encryption_check", "0123");
        store.SetInt("LevelCounter_used_key", 3);
        store.SetFloat("MusicVolume", 0.3f);
    });
    const Outcome reset = Reset();
    EXPECT_EQ(reset.status, 0);
    EXPECT_EQ(reset.out,
              "removed the progress of midges: level 8 (7 levels won, template 2 next)\n"
              "removed the progress of bugs: level 1 (0 levels won, template 1 next)\n");
    EXPECT_EQ(Print().out, kNothingStored);
    {
        // Opened in its own block, so that it is closed before the next Reset opens the store.
        const engine::PreferenceStore store(data);
        EXPECT_FALSE(store.HasKey("LevelCounter_encryption_check"));
        EXPECT_FALSE(store.HasKey("LevelCounter_used_key"));
        EXPECT_EQ(store.GetFloat("MusicVolume"), 0.3f);
    }
    EXPECT_EQ(Reset().out, "no level progress was stored\n");
}

TEST_F(ProgressCommandsTest, WhereNoStoreIsTheCommandsMakeNone) {
    folder.Write("blocker", "a file where the data directory should be");
    // The first path has no parent folder yet; the second lies below an ordinary file, so its
    // folder could not be made even if a command tried.
    for (const fs::path& where : {folder.Path() / "share" / "midges", folder.Path() / "blocker" / "midges"}) {
        backend::DiskDataStore nowhere(where);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(midges_app::PrintProgress(nowhere, out, err), 0);
        EXPECT_EQ(midges_app::ResetProgress(nowhere, out, err), 0);
        // Both commands wrote to the same stream, so their texts follow each other.
        EXPECT_EQ(out.str(), kNothingStored + "no level progress was stored\n");
        EXPECT_EQ(err.str(), "");
        EXPECT_FALSE(fs::exists(where)) << where;
    }
    EXPECT_FALSE(fs::exists(folder.Path() / "share"));
}

// The write version past 2 reads, but no commit goes through: the store is damage all the same.
TEST_F(ProgressCommandsTest, ADamagedStoreIsNamedWithStatusOneAndOnlyAResetSetsItAside) {
    Stored([](engine::PreferenceStore& store) { store.SetInt("LevelCounter", 7); });
    const fs::path file = folder.Path() / "prefs.db";
    std::string bytes = ReadBytes(file);
    // Byte 18 of an SQLite file's header is its write version. The rest stays as it was, so the
    // file can still be read.
    bytes[18] = 3;
    WriteBytes(file, bytes);
    // Taken after the damage: Print must leave this list as it is, and what Reset adds is measured
    // against it.
    const std::set<fs::path> before = Files();

    const Outcome printed = Print();
    EXPECT_EQ(printed.status, 1);
    EXPECT_EQ(printed.out, "");
    EXPECT_EQ(printed.err, "midges: PREFS: [" + file.string() +
                               "] is damaged: its header's write version is 3: SQLite reads it but will not write "
                               "it; left where it is\n");
    EXPECT_EQ(Files(), before);
    EXPECT_TRUE(ReadBytes(file) == bytes);

    const Outcome reset = Reset();
    EXPECT_EQ(reset.status, 1);
    EXPECT_EQ(reset.out, "no level progress was stored\n");
    const std::set<fs::path> after = Files();
    std::vector<fs::path> aside;
    // A new store under the old name would not show here, since that path is in the earlier list;
    // what remains is the name the damaged file was moved to.
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(aside));
    ASSERT_EQ(aside.size(), 1u) << "the damaged file, set aside";
    EXPECT_TRUE(ReadBytes(aside[0]) == bytes);
    EXPECT_EQ(reset.err, "midges: PREFS: [" + file.string() +
                             "] cannot be read (its header's write version is 3: SQLite reads it but will not "
                             "write it); moved aside to " +
                             aside[0].string() + ", starting empty\n");
    const Outcome again = Print();
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, kNothingStored);
}

TEST_F(ProgressCommandsTest, AReadOnlyStoreIsPrintedButNotReset) {
    Stored([](engine::PreferenceStore& store) { store.SetInt("LevelCounter", 4); });
    // Root is not held back by file modes, so the body runs as another user. It reports what went
    // wrong as text, empty if nothing did; no value at all means it could not run, and the test is
    // skipped.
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
    // Once the file may be written again, the progress still reads as before, so the refused Reset
    // removed nothing.
    fs::permissions(folder.Path() / "prefs.db", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Print().out, kCounterFour);
}

}  // namespace
