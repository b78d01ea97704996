/*
 * Exercises the preference store through real files in a scratch directory. The usual pattern is
 * to write through one store, let its scope end so that the destructor commits and closes the
 * file, then open a second store and compare what it reads. Other tests put a damaged, foreign or
 * unreadable file in place between the two steps, and check what was moved aside, what was logged
 * and that later writes still work. The fixture's directory, file path, data store and log are
 * shared by the steps of a test, so loops over cases reset them first.
 */
#include "engine/prefs/preference_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <thread>
#include <variant>
#include <vector>

#include "support/ordinary_user.h"
#include "tests/engine/prefs/prefs_test_fixture.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

using Stored = std::variant<int32_t, float, std::string>;

// get_if gives null for the alternatives the variant does not hold, so exactly one setter runs.
void Put(PreferenceStore& store, const std::string& key, const Stored& value) {
    if (const auto* number = std::get_if<int32_t>(&value)) store.SetInt(key, *number);
    if (const auto* real = std::get_if<float>(&value)) store.SetFloat(key, *real);
    if (const auto* text = std::get_if<std::string>(&value)) store.SetString(key, *text);
}

// Compares floats by bits, so that -0.0 and NaN are checked too.
void ExpectHolds(const PreferenceStore& store, const std::string& key, const Stored& value) {
    SCOPED_TRACE("key '" + key + "'");
    // A failed ASSERT leaves only this helper; the caller goes on to its next entry.
    ASSERT_TRUE(store.HasKey(key));
    if (const auto* number = std::get_if<int32_t>(&value)) {
        // The default -7 is not among the stored test values, so a read that falls back to it
        // cannot pass by chance.
        EXPECT_EQ(store.GetInt(key, -7), *number);
    }
    if (const auto* real = std::get_if<float>(&value)) {
        const float read = store.GetFloat(key, -7.0f);
        // A NaN may come back with other payload bits; it only has to be a NaN still.
        if (std::isnan(*real)) {
            EXPECT_TRUE(std::isnan(read));
        } else {
            EXPECT_EQ(std::bit_cast<uint32_t>(read), std::bit_cast<uint32_t>(*real)) << read;
        }
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        EXPECT_EQ(store.GetString(key, "default"), *text);
    }
}

// Lists the files set aside directly in dir, not in its subdirectories. Directory order is
// unspecified, so the result is sorted; a database then comes before its own side file, whose name
// is the same with "-wal" added. Tests rely on that when they index the result.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().find(".damaged-") != std::string::npos)
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// A file that cannot be opened reads as an empty string, so a caller that needs content has to
// check for it.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool HasContentForTest(const fs::path& path) {
    std::error_code error;
    // On failure file_size returns the largest unsigned value, which is above zero, so the error
    // code must be checked as well. The size call stands first because it is what sets the code.
    return fs::file_size(path, error) > 0 && !error;
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
    // Opening truncates what was there. The stream is a temporary and closes at the end of this
    // statement, so the bytes are in the file when the function returns.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

using PreferenceStoreTest = PrefsTest;

TEST_F(PreferenceStoreTest, FreshStoreReadsDefaultsAndCreatesItsDirectories) {
    // Neither "a" nor "b" exists yet; opening a store on them must create both.
    const fs::path nested = dir / "a" / "b" / "prefs.db";
    DiskDataStore nestedData(dir / "a" / "b");
    PreferenceStore store(nestedData);
    // The database file is there before the first Set.
    EXPECT_TRUE(fs::is_regular_file(nested));
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_EQ(store.GetString("missing", "x"), "x");
    EXPECT_EQ(store.File(), nested);
}

TEST_F(PreferenceStoreTest, ValuesAndKeysSurviveReopeningExactly) {
    const std::vector<std::pair<std::string, Stored>> entries = {
        {"int max", std::numeric_limits<int32_t>::max()},
        {"int min", std::numeric_limits<int32_t>::min()},
        {"int zero", 0},
        {"float half", 0.5f},
        {"float negative zero", -0.0f},
        {"float infinity", std::numeric_limits<float>::infinity()},
        {"float minus infinity", -std::numeric_limits<float>::infinity()},
        {"float nan", std::numeric_limits<float>::quiet_NaN()},
        {"float denormal", std::numeric_limits<float>::denorm_min()},
        {"float max", std::numeric_limits<float>::max()},
        {"float tenth", 0.1f},
        {"string empty", std::string()},
        {"string unicode", std::string("midges \xC3\xA9 \xF0\x9F\xA6\x9F")},
        {"string with nul", std::string("a\0b", 3)},
        {"string sql", std::string("'); DROP TABLE prefs; --")},
        {"string long", std::string(100'000, 'm')},
        {"", 11},
        {"\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", 12},
        {"key with 'quote' and \"double\"", 13},
        {std::string("key\0nul", 7), 14},
    };
    {
        // There is no Save in this scope. The first round of reads is answered by the store that
        // took the writes, and the destructor then commits them for the reopened one.
        PreferenceStore store(data);
        for (const auto& [key, value] : entries) Put(store, key, value);
        for (const auto& [key, value] : entries) ExpectHolds(store, key, value);
    }
    PreferenceStore reopened(data);
    for (const auto& [key, value] : entries) ExpectHolds(reopened, key, value);
    EXPECT_FALSE(reopened.HasKey("key"));  // the key with a NUL is not cut at it
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
}

TEST_F(PreferenceStoreTest, ReadsOfAnotherTypeGiveTheDefaultAndSetsReplaceTheType) {
    {
        PreferenceStore store(data);
        store.SetInt("k", 5);
        // An entry of another type is not converted: the stored 5 is not read as 5.0, the caller
        // gets 2.5.
        EXPECT_EQ(store.GetFloat("k", 2.5f), 2.5f);
        EXPECT_EQ(store.GetString("k", "d"), "d");
        store.SetString("k", "five");
        EXPECT_EQ(store.GetInt("k", 9), 9);
        EXPECT_EQ(store.GetString("k"), "five");
        store.SetFloat("k", 0.75f);
        store.Save();
        store.SetString("k", "six");  // committed only by the destructor
    }
    PreferenceStore reopened(data);
    EXPECT_EQ(reopened.GetString("k"), "six");
    EXPECT_EQ(reopened.GetFloat("k", -1.0f), -1.0f);
    EXPECT_TRUE(reopened.HasKey("k"));
}

// Each script runs on a store holding the committed entries a = 1 and b = 2; what it leaves must be
// what a reopened store reads.
TEST_F(PreferenceStoreTest, DeletesReachTheDiskInTheOrderTheyWereMade) {
    struct Case {
        const char* name;
        std::function<void(PreferenceStore&)> script;
        // Holds the whole outcome: a key checked below but absent here must be absent from the
        // store too.
        std::map<std::string, int32_t> expected;
    };
    const std::vector<Case> cases = {
        {"delete one", [](PreferenceStore& s) { s.DeleteKey("a"); }, {{"b", 2}}},
        {"delete a missing key", [](PreferenceStore& s) { s.DeleteKey("zzz"); }, {{"a", 1}, {"b", 2}}},
        {"delete then set again",
         [](PreferenceStore& s) {
             s.DeleteKey("a");
             s.SetInt("a", 5);
         },
         {{"a", 5}, {"b", 2}}},
        {"delete, commit, set again",
         [](PreferenceStore& s) {
             // The Save puts the delete and the new Set in different commits, while the case
             // before leaves both to be merged.
             s.DeleteKey("a");
             s.Save();
             s.SetInt("a", 6);
         },
         {{"a", 6}, {"b", 2}}},
        {"delete all then set",
         [](PreferenceStore& s) {
             // "c" has not been saved when DeleteAll runs, yet it must vanish with the stored "a"
             // and "b". Only "d", set afterwards, survives.
             s.SetInt("c", 3);
             s.DeleteAll();
             s.SetInt("d", 4);
         },
         {{"d", 4}}},
        {"set then delete all",
         [](PreferenceStore& s) {
             // The second DeleteAll must also take "c", which was set after the first one had been
             // committed.
             s.DeleteAll();
             s.Save();
             s.SetInt("c", 3);
             s.DeleteAll();
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stores of the previous case are closed by now, so removing the file gives each case
        // a new database.
        fs::remove(file);
        {
            PreferenceStore store(data);
            store.SetInt("a", 1);
            store.SetInt("b", 2);
            store.Save();
            c.script(store);
            // Asks the store that ran the script, before its destructor commits, so memory and
            // disk are checked separately.
            for (const char* key : {"a", "b", "c", "d"}) {
                EXPECT_EQ(store.HasKey(key), c.expected.contains(key)) << key;
            }
        }
        PreferenceStore reopened(data);
        for (const char* key : {"a", "b", "c", "d", "zzz"}) {
            const auto found = c.expected.find(key);
            EXPECT_EQ(reopened.HasKey(key), found != c.expected.end()) << key;
            if (found != c.expected.end()) {
                EXPECT_EQ(reopened.GetInt(key), found->second) << key;
            }
        }
    }
}

TEST_F(PreferenceStoreTest, WritesReachTheDiskWithoutSave) {
    PreferenceStore store(data);
    store.SetInt("score", 42);
    // The commit happens in the background at a time the test cannot know, so it polls. The
    // deadline keeps a store that never commits from hanging the run; seen then stays empty and
    // the final comparison fails.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    std::optional<int32_t> seen;
    while (!seen && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(5ms);
        // A new store each round has to take the value from the file, not from the memory of the
        // store that wrote it.
        PreferenceStore reader(data);
        if (reader.HasKey("score")) seen = reader.GetInt("score");
    }
    EXPECT_EQ(seen, 42);
}

TEST_F(PreferenceStoreTest, ListenerSeesEveryWriteAfterItIsMade) {
    struct Seen {
        std::string key;
        PreferenceWriteKind kind;
        std::optional<PreferenceType> type;
        std::string value;
        bool present;
        // Lets the two vectors be compared whole, which checks the order and number of the calls
        // as well as their content.
        bool operator==(const Seen&) const = default;
    };
    PreferenceStore store(data);
    std::vector<Seen> seen;
    store.SetWriteListener([&](const PreferenceWrite& write) {
        // Calls back into the store from inside the listener, so the store must allow reads at
        // that point. The answer shows whether the write was already visible: true after a Set,
        // false after a delete.
        seen.push_back({std::string(write.key), write.kind, write.type, std::string(write.value),
                        store.HasKey(write.key)});
    });
    store.SetInt("a", -5);
    store.SetFloat("b", 0.25f);
    store.SetString("c", "hi");
    store.DeleteKey("a");
    store.DeleteAll();
    const std::vector<Seen> expected = {
        {"a", PreferenceWriteKind::Set, PreferenceType::Int, "-5", true},
        {"b", PreferenceWriteKind::Set, PreferenceType::Float, "0.25", true},
        {"c", PreferenceWriteKind::Set, PreferenceType::String, "hi", true},
        {"a", PreferenceWriteKind::Delete, std::nullopt, "", false},
        {"", PreferenceWriteKind::DeleteAll, std::nullopt, "", false},
    };
    EXPECT_EQ(seen, expected);
}

// The table layout the store accepts, for databases built by hand. Type 1 marks an int: the row
// ('level', 1, 5) reads back as the int 5. There is no closing semicolon, so callers add one
// before further statements.
constexpr std::string_view StoreTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

// Builds the file with plain SQLite, so it carries nothing but what the SQL puts there. The text
// may hold several statements; sqlite3_exec stops at the first that fails. The connection is
// closed in either case, leaving a complete file for the caller to alter.
void WriteDatabase(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

// Builds a real store file of several pages, then cuts it.
void WriteTruncatedDatabase(const fs::path& file, size_t keep) {
    {
        DiskDataStore data(file.parent_path());
        PreferenceStore store(data);
        // 500 values of 200 bytes make about 100,000 bytes, far more than one page. The scope
        // around the store must end before the cut, so that everything is in the file.
        for (int i = 0; i < 500; ++i) store.SetString("key " + std::to_string(i), std::string(200, 'v'));
    }
    // A keep of 0 means half the file. The other value in use, 60, ends inside SQLite's 100-byte
    // header.
    fs::resize_file(file, keep == 0 ? fs::file_size(file) / 2 : keep);
}

// Every case puts an unusable file in place and then expects the same result: an empty working
// store, one logged error and the old file kept byte for byte under a new name.
TEST_F(PreferenceStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    const std::vector<Case> cases = {
        {"garbage bytes",
         [](const fs::path& f) {
             // The fixed seed gives the same garbage on every run, so a failure can be repeated.
             std::mt19937 random(7);
             std::string bytes(8192, '\0');
             for (char& b : bytes) b = static_cast<char>(random());
             WriteBytes(f, bytes);
         }},
        {"text file", [](const fs::path& f) { WriteBytes(f, "level=3\nscore=120\n"); }},
        {"truncated to half", [](const fs::path& f) { WriteTruncatedDatabase(f, 0); }},
        {"truncated inside the header", [](const fs::path& f) { WriteTruncatedDatabase(f, 60); }},
        {"our table with other columns",
         [](const fs::path& f) { WriteDatabase(f, "CREATE TABLE prefs (name, score); INSERT INTO prefs VALUES ('x', 1)"); }},
        {"only tables that are not ours",
         [](const fs::path& f) { WriteDatabase(f, "CREATE TABLE scores (name, score); INSERT INTO scores VALUES ('x', 1)"); }},
        {"our table beside another",
         [](const fs::path& f) {
             // The store's own table is well formed here and even holds a row. The extra table
             // alone must make the file count as damaged, and "key 1" must not be read from it.
             WriteDatabase(f, std::string(StoreTable) + "; CREATE TABLE x (a); INSERT INTO prefs VALUES ('key 1', 1, 1)");
         }},
        // SQLite calls it only an "unsupported file format", as it would a format newer than it knows.
        {"a schema format number past the last one",
         [](const fs::path& f) {
             WriteDatabase(f, std::string(StoreTable) + "; INSERT INTO prefs VALUES ('key 1', 1, 1)");
             std::string bytes = ReadBytes(f);
             // SQLite defines schema formats 1 to 4. Offset 47 is the low byte of the four-byte
             // number, so the value becomes 5.
             bytes[47] = 5;  // the big-endian number at offset 44
             WriteBytes(f, bytes);
         }},
        // SQLite reads it, then refuses every write as "a readonly database".
        {"a write version past the last one",
         [](const fs::path& f) {
             {
                 DiskDataStore data(f.parent_path());
                 // The store is a temporary, destroyed at the end of the statement, so the key is
                 // committed and the file closed before the bytes are read.
                 PreferenceStore(data).SetInt("key 1", 1);
             }
             std::string bytes = ReadBytes(f);
             // Byte 18 of the header is the write version: 1 for a rollback journal, 2 for WAL.
             bytes[18] = 3;
             WriteBytes(f, bytes);
         }},
        // SQLite reads the table whatever the case of its type; the store must not see an empty file.
        {"our table listed as 'Table'",
         [](const fs::path& f) {
             // SQLite refuses changes to its schema table unless writable_schema is on.
             WriteDatabase(f, std::string(StoreTable) +
                                  "; INSERT INTO prefs VALUES ('key 1', 1, 1); PRAGMA writable_schema = ON; "
                                  "UPDATE sqlite_schema SET type = 'Table' WHERE name = 'prefs'");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Files set aside by the previous case would spoil the count below, so the whole directory
        // goes, and the log is cleared for the same reason.
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.Clear();
        c.damage(file);
        // Must be read before a store opens the file, since opening moves it away.
        const std::string original = ReadBytes(file);
        {
            PreferenceStore store(data);
            // "key 1" and "x" are names the damaged files contain; nothing may be salvaged from
            // them.
            EXPECT_FALSE(store.HasKey("key 1"));
            EXPECT_FALSE(store.HasKey("x"));
            store.SetInt("fresh", 1);
        }
        const std::vector<fs::path> aside = AsideFiles(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("PREFS: [" + file.string() + "]"));
        EXPECT_TRUE(log.Contains("moved aside to " + aside[0].string()));
        // Compares with == inside EXPECT_TRUE, so a mismatch prints the message instead of
        // kilobytes of binary.
        EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the damaged file was changed";
        PreferenceStore reopened(data);
        EXPECT_EQ(reopened.GetInt("fresh"), 1);
        // Still one error: the replacement file loads without complaint.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
}

// One changed byte puts a key after the next one: quick_check passes, lookups of that next key miss,
// and a write of it would add a second row that the next load reads before the old one.
TEST_F(PreferenceStoreTest, KeysOutOfOrderAreDamageAndNoWriteIsLost) {
    {
        PreferenceStore store(data);
        // In order at first: "LevelCounter" sorts before "LevelIndex" because 'C' is less than
        // 'I'.
        store.SetInt("LevelCounter", 3);
        store.SetInt("LevelIndex", 3);
    }
    std::string bytes = ReadBytes(file);
    const size_t key = bytes.find("LevelCounter");
    ASSERT_NE(key, std::string::npos);
    // Index 4 is the 'l' that ends "Level". One letter replaces another, so lengths and offsets in
    // the page stay valid and only the order is wrong.
    bytes[key + 4] = 'v';  // "LevevCounter" sorts after "LevelIndex"
    WriteBytes(file, bytes);
    {
        PreferenceStore store(data);
        store.SetInt("LevelIndex", 7);
    }
    // Reads 7, the value set after the damage was found, not the 3 in the file moved aside.
    EXPECT_EQ(PreferenceStore(data).GetInt("LevelIndex"), 7);
    const std::vector<fs::path> aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadBytes(aside[0]) == bytes) << "the damaged file was changed";
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("PREFS: [" + file.string() + "] cannot be read (failed its integrity check"));
}

TEST_F(PreferenceStoreTest, RepeatedDamageKeepsEveryDamagedFile) {
    for (int i = 0; i < 3; ++i) {
        // Overwrites the new database that the previous round's store left at this path. The names
        // given to files set aside must therefore differ, or a later round would replace an
        // earlier file.
        WriteBytes(file, "not a database " + std::to_string(i));
        PreferenceStore store(data);
    }
    const std::vector<fs::path> aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 3u);
    std::vector<std::string> contents;
    for (const fs::path& path : aside) contents.push_back(ReadBytes(path));
    // The order of the names need not follow the rounds, so contents are compared in any order.
    EXPECT_THAT(contents,
                ::testing::UnorderedElementsAre("not a database 0", "not a database 1", "not a database 2"));
}

TEST_F(PreferenceStoreTest, SideFilesThatAreNotFilesAreMovedAsideAlone) {
    {
        PreferenceStore store(data);
        store.SetInt("level", 3);
    }
    // Directories stand where SQLite would want to create its side files, so they have to go
    // before the database can be used.
    fs::create_directory(fs::path(file.string() + "-wal"));
    fs::create_directory(fs::path(file.string() + "-shm"));
    {
        PreferenceStore store(data);
        EXPECT_EQ(store.GetInt("level"), 3);
        store.SetInt("level", 4);
    }
    // One move and one error for each directory. The database itself stays, as the 3 read above
    // shows.
    EXPECT_EQ(AsideFiles(dir).size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("PREFS: [" + file.string() + "-wal] is not a regular file; moved aside to"));
    EXPECT_EQ(PreferenceStore(data).GetInt("level"), 4);
}

TEST_F(PreferenceStoreTest, GarbageSideFilesDoNotCostTheDatabase) {
    {
        PreferenceStore store(data);
        store.SetInt("level", 3);
    }
    // SQLite checks a WAL's header and checksums and ignores one that does not match. Filler bytes
    // therefore hold no commits to replay, and the store must neither log an error nor lose the
    // level.
    WriteBytes(fs::path(file.string() + "-wal"), std::string(5000, '\x5a'));
    WriteBytes(fs::path(file.string() + "-shm"), std::string(32768, '\x7f'));
    {
        PreferenceStore store(data);
        EXPECT_EQ(store.GetInt("level"), 3);
        store.SetInt("level", 4);
    }
    EXPECT_EQ(PreferenceStore(data).GetInt("level"), 4);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A -wal file holding the last commits of a database that is not ours, as a killed copy of
// another program leaves it.
std::string ForeignWal(const fs::path& dir) {
    const fs::path other = dir / "other.db";
    sqlite3* db = nullptr;
    sqlite3_open(other.c_str(), &db);
    // Closing the last connection normally copies the WAL into the database and deletes it. This
    // setting leaves the file behind, as a kill would.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; CREATE TABLE scores (name, score); INSERT INTO scores VALUES ('x', 1)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return ReadBytes(fs::path(other.string() + "-wal"));
}

TEST_F(PreferenceStoreTest, AWalOfAnotherDatabaseGoesAsideWithTheDatabaseWhichGoesOnAlone) {
    {
        PreferenceStore store(data);
        store.SetInt("level", 3);
    }
    // Taken after the store has closed, so these bytes are the whole database without any side
    // file.
    const std::string database = ReadBytes(file);
    const std::string wal = ForeignWal(dir);
    ASSERT_FALSE(wal.empty());
    WriteBytes(fs::path(file.string() + "-wal"), wal);
    {
        PreferenceStore store(data);
        // The 3 comes from the database alone. The original pair is kept aside while the store
        // goes on with the same entries and stays writable.
        EXPECT_EQ(store.GetInt("level"), 3);
        EXPECT_EQ(store.Access(), PreferenceAccess::ReadWrite);
        store.SetInt("level", 4);
    }
    const std::vector<fs::path> aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_TRUE(ReadBytes(aside[0]) == database) << "the database was changed";
    EXPECT_TRUE(ReadBytes(aside[1]) == wal) << "the -wal file was changed";
    // The two names differ only by the suffix, so the pair can still be opened together as a
    // database and its WAL.
    EXPECT_EQ(aside[1].string(), aside[0].string() + "-wal");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("PREFS: [" + file.string() + "] cannot be read with its -wal file (the -wal file is "
                             "no store's: its commits carry no store id); moved both aside to " +
                             aside[0].string()));
    EXPECT_EQ(PreferenceStore(data).GetInt("level"), 4);
}

// The -wal file of a store still open, as a killed game leaves it.
std::string WalOfOpenStore(PreferenceStore& store) {
    // Save puts the pending writes into the -wal file. It must be read while the store is open,
    // because a normal close folds it into the database and removes it.
    EXPECT_TRUE(store.Save());
    return ReadBytes(fs::path(store.File().string() + "-wal"));
}

// Each -wal file would replay commits of the store's own format and tables onto the database.
TEST_F(PreferenceStoreTest, AWalThatIsNotTheDatabasesGoesAsideWithItAndTheDatabaseGoesOnAlone) {
    struct Case {
        const char* name;
        std::function<std::string(const fs::path& dir)> wal;  // also writes "level" 8 beside it
        // Ends where the message goes on with an id or number that differs from run to run, so it
        // is matched as a substring.
        const char* why;
    };
    const std::vector<Case> cases = {
        {"an earlier -wal file of the same store",
         [](const fs::path& d) {
             DiskDataStore here(d);
             PreferenceStore store(here);
             store.SetInt("level", 3);
             // This copy ends at level 3. The store then commits 8 and closes, which leaves the
             // database newer than the copy put back beside it.
             const std::string earlier = WalOfOpenStore(store);
             store.SetInt("level", 8);
             return earlier;
         },
         "the -wal file is older than the database: its commits end at "},
        {"the -wal file of another copy's store",
         [](const fs::path& d) {
             // The other store lives in a subdirectory, so it shares neither the file nor the
             // directory listing with the one under test. Its 99 would show up as the level if its
             // commits were replayed.
             DiskDataStore other(d / "other");
             PreferenceStore elsewhere(other);
             elsewhere.SetInt("level", 99);
             const std::string theirs = WalOfOpenStore(elsewhere);
             DiskDataStore here(d);
             PreferenceStore(here).SetInt("level", 8);
             return theirs;
         },
         "the -wal file is another store's: its commits are of store "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.Clear();
        const std::string wal = c.wal(dir);
        ASSERT_FALSE(wal.empty());
        // The case has closed its stores by now, so the file holds level 8 and can be compared
        // with the copy set aside.
        const std::string database = ReadBytes(file);
        WriteBytes(fs::path(file.string() + "-wal"), wal);
        {
            PreferenceStore store(data);
            // A replayed WAL would give 3 in the first case and 99 in the second.
            EXPECT_EQ(store.GetInt("level"), 8);
            EXPECT_EQ(store.Access(), PreferenceAccess::ReadWrite);
            EXPECT_THAT(store.Damage(), HasSubstr(c.why));
            store.SetInt("level", 9);
        }
        const std::vector<fs::path> aside = AsideFiles(dir);
        ASSERT_EQ(aside.size(), 2u);
        EXPECT_TRUE(ReadBytes(aside[0]) == database) << "the database was changed";
        EXPECT_TRUE(ReadBytes(aside[1]) == wal) << "the -wal file was changed";
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("PREFS: [" + file.string() + "] cannot be read with its -wal file (" + c.why));
        EXPECT_EQ(PreferenceStore(data).GetInt("level"), 9);
    }
}

// A killed game's own -wal file holds its last commits, also after the file took some of them.
TEST_F(PreferenceStoreTest, TheDatabasesOwnWalIsReplayed) {
    std::string wal;
    {
        PreferenceStore store(data);
        for (int i = 0; i < 3; ++i) store.SetInt("level", i);
        // Copied while the store is open. When the scope ends the database takes in the same
        // commits, so the copy put back below agrees with it rather than being older.
        wal = WalOfOpenStore(store);
    }
    const std::string database = ReadBytes(file);
    WriteBytes(fs::path(file.string() + "-wal"), wal);
    // The last of the values 0, 1 and 2. Replaying commits the file already has changes nothing.
    EXPECT_EQ(PreferenceStore(data).GetInt("level"), 2);
    EXPECT_TRUE(AsideFiles(dir).empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Made before the store stamped its files: read as it is, and stamped from then on.
TEST_F(PreferenceStoreTest, AStoreWithoutStampsLoadsWithItsWal) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Keeps the row in the -wal file after the close, so loading has to go through the WAL.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db,
                           ("PRAGMA journal_mode = WAL; " + std::string(StoreTable) +
                            "; INSERT INTO prefs VALUES ('level', 1, 5)")
                               .c_str(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Without this check the test could pass on a database that had already taken in its WAL.
    ASSERT_TRUE(HasContentForTest(fs::path(file.string() + "-wal")));
    {
        PreferenceStore store(data);
        EXPECT_EQ(store.GetInt("level"), 5);
        // Written by the store itself, so the next open reads a file that began without stamps and
        // has since been changed by a store.
        store.SetInt("level", 6);
    }
    EXPECT_EQ(PreferenceStore(data).GetInt("level"), 6);
    EXPECT_TRUE(AsideFiles(dir).empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// One way to make a data directory unusable. make is handed an empty directory and sets up the
// obstacle in it; why must appear both in the store's own account of the problem and in the log.
struct UnopenableCase {
    const char* name;
    std::function<fs::path(const fs::path& dir)> make;  // returns the data directory
    const char* why;
};

// No file is moved, made or changed, and the store plays on in memory.
TEST_F(PreferenceStoreTest, WhatCannotBeOpenedStaysWhereItIsAndNothingIsSaved) {
    const std::vector<UnopenableCase> cases = {
        {"data directory under a file",
         [](const fs::path& d) {
             // A path that runs through a regular file cannot be created, whatever the user's
             // rights, so this case also works as root.
             WriteBytes(d / "blocker", "a file where a directory should be");
             return d / "blocker" / "midges";
         },
         "cannot create the data directory: Not a directory"},
        {"directory in place of the file",
         [](const fs::path& d) {
             fs::create_directories(d / "data" / "prefs.db");
             // The content makes it possible to check at the end that the directory was left
             // alone.
             WriteBytes(d / "data" / "prefs.db" / "inside", "kept");
             return d / "data";
         },
         "it is a directory, not a file; left where it is"},
    };
    for (const UnopenableCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.Clear();
        DiskDataStore unopenable(c.make(dir));
        {
            PreferenceStore store(unopenable);
            EXPECT_EQ(store.Access(), PreferenceAccess::None);
            EXPECT_THAT(store.AccessProblem(), HasSubstr(c.why));
            EXPECT_THAT(store.AccessProblem(), HasSubstr(unopenable.DataDirectory().string()));
            // Set, get and delete must all work in memory although there is no file behind them;
            // only Save reports the failure.
            store.SetInt("level", 2);
            EXPECT_EQ(store.GetInt("level"), 2);
            store.DeleteKey("level");
            EXPECT_FALSE(store.HasKey("level"));
            store.SetInt("level", 3);
            EXPECT_FALSE(store.Save());
        }
        // One error for the life of the store: the failed Save and the destructor add no more.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(std::string(c.why)));
        EXPECT_TRUE(log.Contains("nothing will be saved"));
        EXPECT_TRUE(AsideFiles(dir).empty());
        // AsideFiles throws on a path that is not a directory, as in the first case, so that is
        // tested first.
        EXPECT_TRUE(!fs::is_directory(unopenable.DataDirectory()) || AsideFiles(unopenable.DataDirectory()).empty());
    }
    // Each case wipes the directory at its start, so this looks at what the last case left. The
    // directory case has to stay last in the table.
    EXPECT_EQ(ReadBytes(dir / "data" / "prefs.db" / "inside"), "kept");
}

// What an ordinary user's store does with modes that deny it. Runs as "nobody" under root.
TEST_F(PreferenceStoreTest, PermissionsAreNotDamage) {
    struct Case {
        const char* name;
        fs::perms fileMode;
        fs::perms folderMode;
        PreferenceAccess access;
        const char* problem;
    };
    const std::vector<Case> cases = {
        {"unreadable file", fs::perms::none, fs::perms::owner_all, PreferenceAccess::None,
         "cannot be opened: unable to open database file (Permission denied); left where it is"},
        {"read-only file", fs::perms::owner_read, fs::perms::owner_all, PreferenceAccess::ReadOnly,
         "is read-only: the file cannot be written"},
        {"read-only folder", fs::perms::owner_read | fs::perms::owner_write,
         fs::perms::owner_read | fs::perms::owner_exec, PreferenceAccess::ReadOnly,
         "is read-only: its folder cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that ended early may have left the folder read-only, and then its contents could
        // not be removed.
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            PreferenceStore store(data);
            store.SetInt("level", 5);
        }
        const std::string original = ReadBytes(file);
        // The first function sets the modes and the second runs the checks under them. Its
        // findings come back as text, where an empty string means that all held; no value at all
        // means that the user could not be changed.
        const std::optional<std::string> wrong = testing_support::AsOrdinaryUser(
            dir,
            [&] {
                fs::permissions(file, c.fileMode);
                fs::permissions(dir, c.folderMode);
            },
            [&]() -> std::string {
                log.Clear();
                PreferenceStore store(data);
                std::string found;
                if (store.Access() != c.access) found += "wrong access; ";
                if (store.AccessProblem().find(c.problem) == std::string::npos) {
                    found += "problem '" + store.AccessProblem() + "'; ";
                }
                // A read-only store still loads the saved 5. One without access starts empty and
                // gives the default 0.
                const int32_t expected = c.access == PreferenceAccess::ReadOnly ? 5 : 0;
                if (store.GetInt("level") != expected) found += "read " + std::to_string(store.GetInt("level")) + "; ";
                store.SetInt("level", 6);
                if (store.GetInt("level") != 6) found += "a change was not kept in memory; ";
                if (store.Save()) found += "Save said it saved; ";
                // The log was cleared just before the store opened, so this one line has to cover
                // the open, the change and the refused Save. It may be an error or a warning.
                if (log.Count(LogLevel::Error) + log.Count(LogLevel::Warning) != 1) found += "not one line logged; ";
                return found;
            });
        // Ends the whole test, not just this case, since the later ones need the same right.
        if (!wrong) GTEST_SKIP() << "running as root without the right to become another user";
        EXPECT_EQ(*wrong, "");
        // The modes are restored before the checks below: the bytes of an unreadable file could
        // not be compared, and the last store needs a folder it can write to.
        fs::permissions(dir, fs::perms::owner_all);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_TRUE(ReadBytes(file) == original) << "the file was changed";
        EXPECT_TRUE(AsideFiles(dir).empty());
        // A store that was denied writing must not leave a side file behind either.
        EXPECT_FALSE(fs::exists(file.string() + "-wal"));
        EXPECT_EQ(PreferenceStore(data).GetInt("level"), 5);
    }
}

TEST_F(PreferenceStoreTest, EndOfFramePolicyCommitsOnlyWhenAsked) {
    DiskDataStore endOfFrame(dir, CommitPolicy::EndOfFrame);
    // A delay of 1 ms would make a background commit due almost at once, so the 50 ms wait below
    // is long enough to expose one.
    PreferenceStore store(endOfFrame, {.commitDelay = 1ms});
    store.SetInt("level", 2);
    std::this_thread::sleep_for(50ms);  // a writer thread would have committed by now
    // A second store on the same directory shows what is on disk, while the first still holds the
    // level in memory only.
    EXPECT_FALSE(PreferenceStore(endOfFrame).HasKey("level"));
    store.CommitAtEndOfFrame();
    EXPECT_EQ(PreferenceStore(endOfFrame).GetInt("level"), 2);
}

}  // namespace
}  // namespace engine::testing
