#pragma once
// The SQLite side of the preference store: opens the file (moving a damaged one aside), loads every
// entry, and commits a batch of changes as one transaction. Used only by PreferenceStore.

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
    // Opens or creates `file` and appends every stored entry to `loaded`. A damaged file (and its
    // side files) is logged and moved aside, and an empty database takes its place. Throws
    // std::runtime_error when no usable database can be had.
    PreferenceDatabase(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout,
                       std::vector<PreferenceChange>& loaded);
    ~PreferenceDatabase();

    PreferenceDatabase(const PreferenceDatabase&) = delete;
    PreferenceDatabase& operator=(const PreferenceDatabase&) = delete;

    // All or nothing: throws std::runtime_error, with the database unchanged, when the commit fails.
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

    void Open(std::chrono::milliseconds busyTimeout, std::vector<PreferenceChange>& loaded);
    void Load(std::vector<PreferenceChange>& loaded);
    Statement Prepare(const char* sql) const;
    void Execute(const char* sql) const;
    // The first column of the first row.
    std::string QueryText(const char* sql) const;
    // Throws unless the statement gives `expected`; a statement that is done is reset for reuse.
    void Step(sqlite3_stmt* statement, int expected) const;
    void Write(const PreferenceChange& change) const;

    std::filesystem::path _file;
    Connection _connection;
    Statement _replace;
    Statement _delete;
    Statement _deleteAll;
};

}  // namespace engine
