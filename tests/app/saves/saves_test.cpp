// What a run does with the player's saved data: where it goes, who may read it, and what the run
// says when it could not be saved.

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/support/headless.h"
#include "backends/disk/disk_data_store.h"
#include "engine/prefs/preference_store.h"

namespace {

namespace fs = std::filesystem;
using app_tests::HeadlessTest;
using app_tests::Outcome;

class Saves : public HeadlessTest {
protected:
    Outcome Autoplay(const fs::path& dataDirectory, int attempts) {
        midges_app::RunOptions options = Options();
        options.frames.reset();
        options.dataDirectory = dataDirectory;
        options.autoplay = HeadlessTest::Autoplay(attempts);
        return Play(options);
    }

    testing_support::TempDir folder;
};

// A umask that lets others read, as most desktops have.
class OpenUmask {
public:
    OpenUmask() : _before(::umask(022)) {}
    ~OpenUmask() { ::umask(_before); }
    OpenUmask(const OpenUmask&) = delete;
    OpenUmask& operator=(const OpenUmask&) = delete;

private:
    mode_t _before;
};

// A RAM disk of its own, 2 MiB, filled to the last byte on demand.
class SmallDisk {
public:
    explicit SmallDisk(fs::path at) : _at(std::move(at)) {
        fs::create_directories(_at);
        _mounted = ::mount("tmpfs", _at.c_str(), "tmpfs", 0, "size=2m") == 0;
    }
    ~SmallDisk() {
        if (_mounted) ::umount2(_at.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return _mounted; }
    void Fill() const {
        const int file = ::open((_at / "filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        ASSERT_GE(file, 0);
        const std::string block(4096, 'x');
        for (std::size_t size = block.size(); size > 0; size /= 2) {
            while (::write(file, block.data(), size) == static_cast<ssize_t>(size)) {
            }
        }
        ::close(file);
    }
    void Empty() const { fs::remove(_at / "filler"); }

private:
    fs::path _at;
    bool _mounted = false;
};

int32_t StoredCounter(const fs::path& dataDirectory) {
    backend::DiskDataStore data(dataDirectory);
    return engine::PreferenceStore(data).GetInt("LevelCounter", -1);
}

int Wins(const Outcome& run) {
    int wins = 0;
    for (const auto& ended : run.Events("attempt_ended")) wins += ended["result"] == "won";
    return wins;
}

// The store opens on the full disk, as when its side files are left from before (here a reader
// keeps them), and then no commit goes through. Where no RAM disk can be had, the reader holds
// the write lock instead.
TEST_F(Saves, AWinThatCouldNotBeSavedIsAnnouncedAsNotSaved) {
    const SmallDisk disk(folder.Path() / "disk");
    const fs::path data = folder.Path() / "disk" / "midges";
    ASSERT_EQ(Autoplay(data, 2).status, 0);
    const int32_t stored = StoredCounter(data);
    ASSERT_GT(stored, 0);

    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open((data / "prefs.db").c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr), SQLITE_OK);
    if (disk.Mounted()) {
        disk.Fill();
    } else {
        ASSERT_EQ(sqlite3_exec(reader, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    const Outcome full = Autoplay(data, 3);
    sqlite3_exec(reader, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(reader);
    if (disk.Mounted()) disk.Empty();

    EXPECT_EQ(full.status, midges_app::kProgressNotSaved);
    ASSERT_GT(Wins(full), 0);
    for (const auto& ended : full.Events("attempt_ended")) {
        if (ended["result"] != "won") continue;
        EXPECT_EQ(ended["saved"], false) << ended;
        EXPECT_NE(full.report.find(fmt::format("attempt {}: level {}, template {}, won (not saved), ",
                                               ended["attempt"].get<int>(), ended["level"].get<int>(),
                                               ended["template"].get<int>())),
                  std::string::npos)
            << full.report;
    }
    for (const auto& result : full.Events("result")) {
        if (result["win"] == true) {
            EXPECT_EQ(result["saved"], false) << result;
        }
    }
    // The win panel showed: its button took the stand-in to the next attempt.
    int continued = 0;
    for (const auto& tap : full.Events("autoplay_tap")) continued += tap["target"] == "ContinueButton";
    EXPECT_EQ(continued, Wins(full) - (full.Events("attempt_ended").back()["result"] == "won" ? 1 : 0));
    EXPECT_EQ(full.Events("run_ended").at(0)["saved"], false);
    EXPECT_EQ(StoredCounter(data), stored);
}

// With no side files left, the full disk keeps SQLite from opening the store for writing at all.
TEST_F(Saves, AFullDiskThatKeepsTheStoreFromOpeningPlaysTheStoredLevelAndSaysSo) {
    const SmallDisk disk(folder.Path() / "disk");
    if (!disk.Mounted()) GTEST_SKIP() << "this process may not mount a RAM disk";
    const fs::path data = folder.Path() / "disk" / "midges";
    ASSERT_EQ(Autoplay(data, 2).status, 0);
    const int32_t stored = StoredCounter(data);
    ASSERT_GT(stored, 0);

    disk.Fill();
    const Outcome full = Autoplay(data, 1);
    disk.Empty();

    const auto started = full.Events("attempt_started");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["level"], stored + 1);
    int warned = 0;
    for (const auto& line : full.Events("log")) {
        const std::string text = line["text"];
        warned += line["level"] == "warning" && text.find("cannot be opened for writing") != std::string::npos &&
                  text.find("nothing will be saved") != std::string::npos;
    }
    EXPECT_EQ(warned, 1);
    EXPECT_EQ(full.status, Wins(full) > 0 ? midges_app::kProgressNotSaved : 0);
    EXPECT_EQ(StoredCounter(data), stored);
}

TEST_F(Saves, TheDataFolderAndItsFilesAreTheUsersAlone) {
    const OpenUmask umask;
    const fs::path data = folder.Path() / "share" / "midges";
    ASSERT_EQ(Autoplay(data, 2).status, 0);
    for (const fs::path& made : {folder.Path() / "share", data}) {
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    }
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
        ++files;
        EXPECT_EQ(entry.status().permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
            << entry.path();
    }
    EXPECT_GE(files, 2) << "the store and the analytics log";
}

}  // namespace
