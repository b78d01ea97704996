// The store against killed processes, a second copy of the game and commits that fail.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "tests/engine/prefs/prefs_test_fixture.h"

namespace engine::testing {
namespace {

using namespace std::chrono_literals;

constexpr int KeyCount = 50;

std::string Key(int i) {
    return "k" + std::to_string(i);
}

enum class CommitPath { SaveEachBatch, BackgroundWriter };

const char* Name(CommitPath path) {
    return path == CommitPath::SaveEachBatch ? "SaveEachBatch" : "BackgroundWriter";
}
void PrintTo(CommitPath path, std::ostream* out) {
    *out << Name(path);
}

// Runs in a forked child until it is killed: batch n sets every key to n, then "batch" to n.
[[noreturn]] void WriteBatchesForever(DataStore& data, CommitPath path) {
    try {
        // With Save after each batch the writer thread must stay out of the way, or it could commit
        // half a batch; on the other path it is the only one committing.
        PreferenceStore store(data, {.commitDelay = path == CommitPath::SaveEachBatch ? 1h : 1ms});
        int32_t n = store.GetInt(Key(0));
        while (true) {
            ++n;
            for (int i = 0; i < KeyCount; ++i) store.SetInt(Key(i), n);
            store.SetInt("batch", n);
            if (path == CommitPath::SaveEachBatch) store.Save();
        }
    } catch (...) {
        _exit(3);
    }
}

// Each commit is memory at one instant between two Sets, so what a killed writer leaves is `before`
// (what it found at start, batch n = before[0] first in line) with a prefix of its writes applied:
// batch m up to some entry, batch m - 1 (or, for the first batch, `before`) after it.
::testing::AssertionResult IsPrefixOfWrites(const std::vector<int32_t>& before,
                                            const std::vector<int32_t>& after) {
    if (after == before) return ::testing::AssertionSuccess();
    const int32_t start = before.front();
    const int32_t m = after.front();
    size_t i = 0;
    while (i < after.size() && after[i] == m) ++i;
    for (; i < after.size(); ++i) {
        const int32_t expected = m - 1 > start ? m - 1 : before[i];
        if (m <= start || after[i] != expected) {
            return ::testing::AssertionFailure()
                   << "entry " << i << " holds " << after[i] << " (expected " << expected << ") after batch "
                   << m << " from batch " << start;
        }
    }
    return ::testing::AssertionSuccess();
}

class KilledWriterTest : public PrefsTest, public ::testing::WithParamInterface<CommitPath> {};

TEST_P(KilledWriterTest, KilledAtAnyMomentLeavesAWholeCommit) {
    constexpr int Kills = 125;
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> delayMicroseconds(0, 8000);
    // Now and then a longer life, so that even a slow machine commits some batches.
    constexpr auto LongLife = 25ms;
    std::vector<int32_t> before(KeyCount + 1, 0);
    for (int kill = 0; kill < Kills; ++kill) {
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) WriteBatchesForever(data, GetParam());
        const auto delay = std::chrono::microseconds(delayMicroseconds(random));
        std::this_thread::sleep_for(kill % 10 == 9 ? LongLife : delay);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;

        PreferenceStore store(data, {.commitDelay = 1h});
        std::vector<int32_t> after;
        for (int i = 0; i < KeyCount; ++i) after.push_back(store.GetInt(Key(i)));
        after.push_back(store.GetInt("batch"));
        SCOPED_TRACE("kill " + std::to_string(kill));
        ASSERT_TRUE(IsPrefixOfWrites(before, after));
        if (GetParam() == CommitPath::SaveEachBatch) {
            ASSERT_EQ(after.front(), after.back()) << "a batch was split";
        }
        ASSERT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0) << log.Lines().front().text;
        before = after;
    }
    EXPECT_GT(before.back(), 0) << "no batch was ever committed";
}

INSTANTIATE_TEST_SUITE_P(Paths, KilledWriterTest,
                         ::testing::Values(CommitPath::SaveEachBatch, CommitPath::BackgroundWriter),
                         [](const ::testing::TestParamInfo<CommitPath>& path) { return Name(path.param); });

using SecondCopyTest = PrefsTest;

// The second copy of the game finds the first holding the store: it reads what is stored, keeps its
// own writes in memory and can lower nothing, though it writes last.
TEST_F(SecondCopyTest, ASecondCopyReadsTheStoreAndWritesNothing) {
    PreferenceStore first(data);
    first.SetInt("LevelCounter", 6);
    ASSERT_TRUE(first.Save());
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        PreferenceStore second(data);
        const bool told = second.Access() == PreferenceAccess::ReadOnly &&
                          second.AccessProblem() == "PREFS: [" + file.string() +
                                                        "] is read-only: another copy of the game is using it" &&
                          log.Contains("another copy of the game is using it; the stored entries are read, nothing "
                                       "will be saved");
        const bool read = second.GetInt("LevelCounter") == 6;
        second.SetInt("LevelCounter", 1);
        const bool refused = !second.Save() && second.Unsaved();
        _exit((told ? 0 : 1) | (read ? 0 : 2) | (refused ? 0 : 4));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not told why, 2: did not read, 4: saved";
    EXPECT_EQ(first.GetInt("LevelCounter"), 6);
    EXPECT_EQ(first.Access(), PreferenceAccess::ReadWrite);
    EXPECT_EQ(PreferenceStore(data, {.readOnly = true}).GetInt("LevelCounter"), 6);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Another connection holds the write lock, so commits fail until it lets go.
class FailedCommitTest : public PrefsTest {
protected:
    void HoldWriteLock() {
        ASSERT_EQ(sqlite3_open(file.c_str(), &_holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(_holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void ReleaseWriteLock() {
        sqlite3_exec(_holder, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(_holder);
        _holder = nullptr;
    }
    void TearDown() override {
        if (_holder != nullptr) ReleaseWriteLock();
        PrefsTest::TearDown();
    }

    // Commits only when told to, and gives up on the lock quickly.
    const PreferenceStore::Options options{.commitDelay = 1h, .busyTimeout = 20ms};

private:
    sqlite3* _holder = nullptr;
};

TEST_F(FailedCommitTest, ChangesStayPendingUntilACommitSucceeds) {
    {
        PreferenceStore store(data, options);
        store.SetInt("old", 1);
        store.SetInt("doomed", 1);
        store.Save();
        HoldWriteLock();
        store.DeleteKey("doomed");
        store.SetInt("kept", 2);
        store.Save();
        EXPECT_TRUE(log.Contains("PREFS: [" + file.string() + "] commit failed"));
        store.SetInt("later", 3);
        store.Save();
        EXPECT_EQ(log.Count(LogLevel::Error), 2);
        ReleaseWriteLock();
        store.Save();
        EXPECT_EQ(log.Count(LogLevel::Error), 2);
    }
    PreferenceStore reopened(data);
    EXPECT_EQ(reopened.GetInt("old"), 1);
    EXPECT_FALSE(reopened.HasKey("doomed"));
    EXPECT_EQ(reopened.GetInt("kept"), 2);
    EXPECT_EQ(reopened.GetInt("later"), 3);
}

TEST_F(FailedCommitTest, DeleteAllStaysPendingWithTheSetsAfterIt) {
    {
        PreferenceStore store(data, options);
        store.SetInt("old", 1);
        store.Save();
        HoldWriteLock();
        store.DeleteAll();
        store.SetInt("a", 1);
        store.Save();
        store.SetInt("b", 2);
        store.DeleteAll();  // made while the first DeleteAll is still pending
        store.SetInt("c", 3);
        store.Save();
        ReleaseWriteLock();
    }
    PreferenceStore reopened(data);
    EXPECT_FALSE(reopened.HasKey("old"));
    EXPECT_FALSE(reopened.HasKey("a"));
    EXPECT_FALSE(reopened.HasKey("b"));
    EXPECT_EQ(reopened.GetInt("c"), 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

}  // namespace
}  // namespace engine::testing
