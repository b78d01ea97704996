#pragma once
// The SQLite side of the preference store: opens the file (moving a damaged one aside), loads every
// entry, and commits a batch of changes as one transaction. Used only by PreferenceStore.
//
// Damage is what moving the file aside cures: a file that SQLite finds corrupt, not a database or
// of a schema format it does not know, one whose tables are not the store's (as after replaying a
// -wal file of another database), one whose header lets SQLite read but not write it, and a -wal
// file that is not the database's (store_stamps.h).
// Anything else that keeps a file from opening (permissions, a directory in its place, I/O
// errors) is not the file's fault: it stays where it is.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// std::monostate stands for a deleted entry.
using PreferenceValue = std::variant<std::monostate, int32_t, float, std::string>;

struct PreferenceChange {
    std::string key;
    PreferenceValue value;
};

struct PreferenceBatch {
    bool clearAll = false;  // applied before the changes
    std::vector<PreferenceChange> changes;

    bool Empty() const { return !clearAll && changes.empty(); }
};

class PreferenceDatabase {
public:
    // Opens or creates `file` and appends every stored entry to `loaded`. A damaged file goes aside
    // with its side files, as found, and is logged; if it came with a -wal file and the database
    // alone is sound, that goes on, else an empty database takes its place. A file (or folder)
    // that can be read but not written opens read-only, and so does one that cannot be opened for
    // writing for another reason (a full disk). Throws std::runtime_error saying why,
    // with the files left as they were, when the file cannot be opened at all.
    enum class Use {
        Play,  // as above
        // Only reads: makes, moves and changes nothing. A damaged file, or one that cannot be
        // opened, throws; a missing one reads as empty. Never commits.
        Inspect,
    };

    PreferenceDatabase(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout, Use use,
                       std::vector<PreferenceChange>& loaded);
    ~PreferenceDatabase();

    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    // Why nothing can be committed ("the file cannot be written"); empty when it can.
    const std::string& ReadOnlyBecause() const { return _readOnlyBecause; }
    // What opening found damaged and where it was moved, as logged; empty when nothing was.
    const std::string& Damage() const { return _damage; }

    // All or nothing: throws std::runtime_error, with the database unchanged, when the commit fails.
    // Not for a read-only database.
    void Commit(const PreferenceBatch& batch);

private:
    // An open file descriptor, closed with the object.
    class OpenFile {
    public:
        OpenFile() = default;
        explicit OpenFile(int descriptor) : _descriptor(descriptor) {}
        ~OpenFile();
        OpenFile(const OpenFile&) = delete;
        OpenFile& operator=(const OpenFile&) = delete;
        OpenFile& operator=(OpenFile&& other) noexcept;
        int Get() const { return _descriptor; }

    private:
        int _descriptor = -1;
    };
    struct CloseConnection {
        void operator()(sqlite3* connection) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Connection = std::unique_ptr<sqlite3, CloseConnection>;
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    enum class Mode { ReadWrite, ReadOnly };

    void Open(Mode mode, std::vector<PreferenceChange>& loaded);
    void Inspect(std::vector<PreferenceChange>& loaded);
    // Empty once this store alone may write the file; else why not.
    std::string TakeWriterLock();
    // After opening for writing failed for `problem`, which is not damage; false, with nothing
    // loaded, when the file does not even read.
    bool OpenReadOnlyInstead(const std::string& problem, std::vector<PreferenceChange>& loaded);
    void Close();
    // Moves the damaged file aside and opens what can be had in its place.
    void RecoverFrom(const std::string& damage, std::vector<PreferenceChange>& loaded);
    // Opens a copy of the set-aside database without its -wal file; false, leaving nothing behind,
    // when that copy is damaged too.
    bool OpenWithoutWal(const std::filesystem::path& aside, std::vector<PreferenceChange>& loaded);
    // True when the database holds no table yet; throws as damage when it holds anything but the
    // store's own table.
    bool CheckSchema() const;
    void Load(std::vector<PreferenceChange>& loaded);
    void StampAndCheckpoint();
    // Inside a write transaction: one up on the commit number in the header.
    void StampCommit() const;
    Statement Prepare(const char* sql) const;
    void Execute(const char* sql) const;
    // The first column of the first row.
    std::string QueryText(const char* sql) const;
    // Throws unless the statement gives `expected`; a statement that is done is reset for reuse.
    void Step(sqlite3_stmt* statement, int expected) const;
    [[noreturn]] void Throw(int resultCode) const;
    void Write(const PreferenceChange& change) const;

    std::filesystem::path _file;
    std::chrono::milliseconds _busyTimeout;
    std::string _readOnlyBecause;
    std::string _damage;
    // The writer lock's file; closed after the connection, which may checkpoint as it closes.
    OpenFile _lock;
    Connection _connection;
    Statement _replace;
    Statement _delete;
    Statement _deleteAll;
};

}  // namespace engine
