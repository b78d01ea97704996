#pragma once
// The SQLite side of the preference store: opens the file (moving a damaged one aside), loads every
// entry, and commits a batch of changes as one transaction. Used only by PreferenceStore.
//
// Damage is what moving the file aside cures: a file that SQLite finds corrupt, not a database or
// of a schema format it does not know, or one whose tables are not the store's (as after replaying a -wal file of another database).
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
    // that can be read but not written opens read-only. Throws std::runtime_error saying why,
    // with the files left as they were, when the file cannot be opened at all.
    PreferenceDatabase(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout,
                       std::vector<PreferenceChange>& loaded);
    ~PreferenceDatabase();

    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    // Why nothing can be committed ("the file cannot be written"); empty when it can.
    const std::string& ReadOnlyBecause() const { return _readOnlyBecause; }

    // All or nothing: throws std::runtime_error, with the database unchanged, when the commit fails.
    // Not for a read-only database.
    void Commit(const PreferenceBatch& batch);

private:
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
    Connection _connection;
    Statement _replace;
    Statement _delete;
    Statement _deleteAll;
};

}  // namespace engine
