#include "engine/prefs/preference_database.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <ctime>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// The `type` column: part of the stored format, so the numbers never change.
enum class StoredType { Int = 1, Float = 2, String = 3 };

struct DatabaseError : std::runtime_error {
    DatabaseError(int resultCode, const std::string& text) : std::runtime_error(text), code(resultCode) {}
    int code;
};

// Faults of the file itself, which moving it aside cures. Anything else (busy, disk full, out of
// memory, I/O errors) is not the file's fault, and moving it aside would hide the player's progress for
// nothing.
bool IsDamage(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_CANTOPEN:
        case SQLITE_MISMATCH:
        case SQLITE_ERROR:  // our constant SQL fails only on a foreign `prefs` table
            return true;
        default:
            return false;
    }
}

bool Exists(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

constexpr std::string_view SideFileSuffixes[] = {"-wal", "-shm"};

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.string() + std::string(suffix));
}

bool ExistsWithSideFiles(const fs::path& file) {
    bool exists = Exists(file);
    for (std::string_view suffix : SideFileSuffixes) exists = exists || Exists(WithSuffix(file, suffix));
    return exists;
}

void CreateDataDirectory(const fs::path& directory) {
    if (directory.empty()) return;
    std::error_code error;
    fs::create_directories(directory, error);
    if (error) {
        throw std::runtime_error(fmt::format("PREFS: [{}] cannot create the data directory: {}",
                                             directory.string(), error.message()));
    }
}

// A name beside `file` that neither it nor its side files use yet.
fs::path AsideName(const fs::path& file) {
    const std::string base =
        fmt::format("{}.damaged-{:%Y%m%dT%H%M%SZ}", file.string(), fmt::gmtime(std::time(nullptr)));
    fs::path aside = base;
    for (int n = 2; ExistsWithSideFiles(aside); ++n) aside = fmt::format("{}-{}", base, n);
    return aside;
}

void Rename(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::rename(from, to, error);
    if (error) {
        throw std::runtime_error(fmt::format("PREFS: [{}] cannot move the damaged file aside to {}: {}",
                                             from.string(), to.string(), error.message()));
    }
}

// The side files go along: a WAL replayed onto another database would damage it too.
fs::path MoveAsideWithSideFiles(const fs::path& file) {
    const fs::path aside = AsideName(file);
    if (Exists(file)) Rename(file, aside);
    for (std::string_view suffix : SideFileSuffixes) {
        if (Exists(WithSuffix(file, suffix))) Rename(WithSuffix(file, suffix), WithSuffix(aside, suffix));
    }
    return aside;
}

// A side file that is not a file (a directory, say) holds nothing of the database, which is still
// good: move only the side file aside. One look decides: another copy of the game may create or
// remove its side files meanwhile, and one it just created must not pass for a foreign thing.
void MoveAsideSideFilesThatAreNotFiles(const fs::path& file) {
    for (std::string_view suffix : SideFileSuffixes) {
        const fs::path side = WithSuffix(file, suffix);
        std::error_code ignored;
        const fs::file_status entry = fs::symlink_status(side, ignored);
        if (!fs::exists(entry)) continue;
        const fs::file_status target = fs::is_symlink(entry) ? fs::status(side, ignored) : entry;
        if (fs::is_regular_file(target)) continue;
        const fs::path aside = AsideName(side);
        Rename(side, aside);
        Log::Error("PREFS: [{}] is not a regular file; moved aside to {}", side.string(), aside.string());
    }
}

PreferenceValue ReadValue(sqlite3_stmt* row) {
    const int storage = sqlite3_column_type(row, 2);
    switch (static_cast<StoredType>(sqlite3_column_int(row, 1))) {
        case StoredType::Int: {
            const sqlite3_int64 value = sqlite3_column_int64(row, 2);
            if (storage != SQLITE_INTEGER || value < std::numeric_limits<int32_t>::min() ||
                value > std::numeric_limits<int32_t>::max()) {
                break;
            }
            return static_cast<int32_t>(value);
        }
        case StoredType::Float:
            // SQLite keeps a NaN as NULL.
            if (storage == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
            if (storage == SQLITE_FLOAT) return static_cast<float>(sqlite3_column_double(row, 2));
            break;
        case StoredType::String:
            if (storage == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
                return std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 2)));
            }
            break;
    }
    return std::monostate{};
}

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // A null pointer would bind NULL, not the empty text.
    sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                        SQLITE_UTF8);
}

}  // namespace

void PreferenceDatabase::CloseConnection::operator()(sqlite3* connection) const {
    sqlite3_close_v2(connection);
}

void PreferenceDatabase::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

PreferenceDatabase::PreferenceDatabase(const fs::path& file, std::chrono::milliseconds busyTimeout,
                                       std::vector<PreferenceChange>& loaded)
    : _file(file) {
    CreateDataDirectory(file.parent_path());
    MoveAsideSideFilesThatAreNotFiles(file);
    try {
        Open(busyTimeout, loaded);
        return;
    } catch (const DatabaseError& error) {
        // Without a file there is nothing damaged: the directory refuses us, and moving aside won't help.
        if (!IsDamage(error.code) || !Exists(file)) {
            throw std::runtime_error(
                fmt::format("PREFS: [{}] cannot be opened: {}", file.string(), error.what()));
        }
        _replace.reset();
        _delete.reset();
        _deleteAll.reset();
        _connection.reset();
        loaded.clear();
        const fs::path aside = MoveAsideWithSideFiles(file);
        Log::Error("PREFS: [{}] cannot be read ({}); moved aside to {}, starting empty", file.string(),
                   error.what(), aside.string());
    }
    try {
        Open(busyTimeout, loaded);
    } catch (const DatabaseError& error) {
        throw std::runtime_error(
            fmt::format("PREFS: [{}] cannot create a new database: {}", file.string(), error.what()));
    }
}

PreferenceDatabase::~PreferenceDatabase() = default;

void PreferenceDatabase::Open(std::chrono::milliseconds busyTimeout, std::vector<PreferenceChange>& loaded) {
    std::error_code ignored;
    const fs::file_status status = fs::status(_file, ignored);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        throw DatabaseError(SQLITE_CANTOPEN, "not a regular file");
    }
    sqlite3* connection = nullptr;
    const int opened =
        sqlite3_open_v2(_file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    _connection.reset(connection);  // even a failed open allocates a connection to close
    if (opened != SQLITE_OK) {
        throw DatabaseError(opened, sqlite3_errstr(opened));
    }
    sqlite3_busy_timeout(connection, static_cast<int>(busyTimeout.count()));

    // Read before writing anything, so that a file which is not ours is moved aside untouched.
    if (QueryText("PRAGMA quick_check") != "ok") {
        throw DatabaseError(SQLITE_CORRUPT, "failed its integrity check");
    }
    if (QueryText("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'") == "1") {
        Load(loaded);
    }

    if (QueryText("PRAGMA journal_mode = WAL") != "wal") {
        throw DatabaseError(SQLITE_IOERR, "cannot use write-ahead logging here");
    }
    // FULL rather than NORMAL: with WAL, NORMAL survives a killed process but a power cut may undo
    // the last commits, and those can be the progress the player just made. FULL syncs every commit;
    // the cost is one fsync per batch on the writer thread, never on a frame.
    Execute("PRAGMA synchronous = FULL");
    Execute(
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
        "WITHOUT ROWID");
    _replace = Prepare("REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
    _delete = Prepare("DELETE FROM prefs WHERE key = ?1");
    _deleteAll = Prepare("DELETE FROM prefs");
}

void PreferenceDatabase::Load(std::vector<PreferenceChange>& loaded) {
    Statement select = Prepare("SELECT key, type, value FROM prefs");
    int result;
    while ((result = sqlite3_step(select.get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        if (text == nullptr) continue;  // a NULL key, possible only in a table made by hand
        std::string key(text, static_cast<size_t>(sqlite3_column_bytes(select.get(), 0)));
        PreferenceValue value = ReadValue(select.get());
        if (std::holds_alternative<std::monostate>(value)) {
            Log::Warning("PREFS: [{}] entry '{}' holds no readable value; ignored", _file.string(), key);
            continue;
        }
        loaded.push_back({std::move(key), std::move(value)});
    }
    if (result != SQLITE_DONE) {
        throw DatabaseError(result, sqlite3_errmsg(_connection.get()));
    }
}

void PreferenceDatabase::Commit(const PreferenceBatch& batch) {
    try {
        Execute("BEGIN IMMEDIATE");
        if (batch.clearAll) Step(_deleteAll.get(), SQLITE_DONE);
        for (const PreferenceChange& change : batch.changes) Write(change);
        Execute("COMMIT");
    } catch (const DatabaseError& error) {
        if (sqlite3_get_autocommit(_connection.get()) == 0) {
            sqlite3_exec(_connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        }
        throw std::runtime_error(fmt::format("PREFS: [{}] commit failed: {}", _file.string(), error.what()));
    }
}

void PreferenceDatabase::Write(const PreferenceChange& change) const {
    if (std::holds_alternative<std::monostate>(change.value)) {
        BindText(_delete.get(), 1, change.key);
        Step(_delete.get(), SQLITE_DONE);
        return;
    }
    sqlite3_stmt* replace = _replace.get();
    BindText(replace, 1, change.key);
    if (const auto* number = std::get_if<int32_t>(&change.value)) {
        sqlite3_bind_int(replace, 2, static_cast<int>(StoredType::Int));
        sqlite3_bind_int(replace, 3, *number);
    } else if (const auto* real = std::get_if<float>(&change.value)) {
        sqlite3_bind_int(replace, 2, static_cast<int>(StoredType::Float));
        sqlite3_bind_double(replace, 3, *real);
    } else {
        sqlite3_bind_int(replace, 2, static_cast<int>(StoredType::String));
        BindText(replace, 3, std::get<std::string>(change.value));
    }
    Step(replace, SQLITE_DONE);
}

PreferenceDatabase::Statement PreferenceDatabase::Prepare(const char* sql) const {
    sqlite3_stmt* statement = nullptr;
    const int result = sqlite3_prepare_v2(_connection.get(), sql, -1, &statement, nullptr);
    Statement owned(statement);
    if (result != SQLITE_OK) {
        throw DatabaseError(result, sqlite3_errmsg(_connection.get()));
    }
    return owned;
}

std::string PreferenceDatabase::QueryText(const char* sql) const {
    Statement statement = Prepare(sql);
    Step(statement.get(), SQLITE_ROW);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    return text != nullptr ? text : "";
}

void PreferenceDatabase::Execute(const char* sql) const {
    Statement statement = Prepare(sql);
    Step(statement.get(), SQLITE_DONE);
}

void PreferenceDatabase::Step(sqlite3_stmt* statement, int expected) const {
    const int result = sqlite3_step(statement);
    if (result != expected) {
        const std::string message = sqlite3_errmsg(_connection.get());
        sqlite3_reset(statement);
        throw DatabaseError(result == SQLITE_ROW || result == SQLITE_DONE ? SQLITE_MISMATCH : result,
                            message);
    }
    if (expected == SQLITE_DONE) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
}

}  // namespace engine
