#include "engine/prefs/preference_database.h"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <random>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/private_files.h"
#include "engine/prefs/store_stamps.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// The `type` column: part of the stored format, so the numbers never change.
enum class StoredType { Int = 1, Float = 2, String = 3 };

struct DatabaseError : std::runtime_error {
    DatabaseError(int resultCode, const std::string& text) : std::runtime_error(text), code(resultCode) {}
    int code;
};

// The file's own faults, which moving it aside cures. SQLITE_NOTADB also stands for a database
// whose tables are not the store's, or whose schema format SQLite does not know. Anything else (permissions, busy, disk full, I/O errors) is not
// the file's fault, and moving it aside would hide the player's progress for nothing.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLite tells a schema format number it does not know (no SQLite has written one past 4, so the
// header is damaged) only by this text, under its generic error code.
constexpr std::string_view UnsupportedFormat = "unsupported file format";

bool Exists(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

constexpr std::string_view SideFileSuffixes[] = {"-wal", "-shm"};

// Beside the database, held by the copy of the game that writes it.
constexpr std::string_view LockSuffix = ".lock";

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.string() + std::string(suffix));
}

bool HasContent(const fs::path& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return !error && size > 0;
}

bool CanWrite(const fs::path& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

// Why nothing can be written, as access(2) sees it for this user (root too, on a read-only file
// system); empty when the file and its folder can be written.
std::string WhyReadOnly(const fs::path& file) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (!CanWrite(folder)) return "its folder cannot be written";
    if (Exists(file) && !CanWrite(file)) return "the file cannot be written";
    return "";
}

// The file as a URI, so that read-only opening can be asked for: "immutable" reads the database
// file alone, without the -shm file that a folder we cannot write would refuse.
std::string ReadOnlyUri(const fs::path& file, bool immutable) {
    std::error_code ignored;
    std::string uri = "file:";
    for (const unsigned char c : fs::absolute(file, ignored).string()) {
        if (std::isalnum(c) != 0 || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += fmt::format("%{:02X}", c);
        }
    }
    return uri + (immutable ? "?immutable=1" : "?mode=ro");
}

bool ExistsWithSideFiles(const fs::path& file) {
    bool exists = Exists(file);
    for (std::string_view suffix : SideFileSuffixes) exists = exists || Exists(WithSuffix(file, suffix));
    return exists;
}

void CreateDataDirectory(const fs::path& directory) {
    if (directory.empty()) return;
    std::error_code error;
    CreatePrivateDirectories(directory, error);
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

// A directory (or another thing) in the file's place is not a damaged database: it stays.
void RefuseWhatIsNotAFile(const fs::path& file) {
    std::error_code ignored;
    const fs::file_status status = fs::status(file, ignored);
    if (!fs::exists(status) || fs::is_regular_file(status)) return;
    throw std::runtime_error(fmt::format("PREFS: [{}] cannot be opened: it is {}, not a file; left where it is",
                                         file.string(), fs::is_directory(status) ? "a directory" : "no regular file"));
}

// Byte 18 of the file's header; 0 when the file is too short to have one.
int HeaderWriteVersion(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char version = 0;
    in.seekg(18);
    return in.get(version) ? static_cast<unsigned char>(version) : 0;
}

struct Column {
    std::string_view name;
    std::string_view type;
    int notNull;
    int primaryKey;
};

constexpr Column StoreColumns[] = {{"key", "TEXT", 1, 1}, {"type", "INTEGER", 1, 0}, {"value", "", 0, 0}};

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

PreferenceDatabase::OpenFile::~OpenFile() {
    if (_descriptor >= 0) ::close(_descriptor);
}

PreferenceDatabase::OpenFile& PreferenceDatabase::OpenFile::operator=(OpenFile&& other) noexcept {
    if (this != &other) {
        if (_descriptor >= 0) ::close(_descriptor);
        _descriptor = std::exchange(other._descriptor, -1);
    }
    return *this;
}

void PreferenceDatabase::CloseConnection::operator()(sqlite3* connection) const {
    sqlite3_close_v2(connection);
}

void PreferenceDatabase::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

PreferenceDatabase::PreferenceDatabase(const fs::path& file, std::chrono::milliseconds busyTimeout, Use use,
                                       std::vector<PreferenceChange>& loaded)
    : _file(file), _busyTimeout(busyTimeout) {
    if (use == Use::Inspect) {
        Inspect(loaded);
        return;
    }
    CreateDataDirectory(file.parent_path());
    _readOnlyBecause = WhyReadOnly(file);
    bool shared = false;
    if (_readOnlyBecause.empty()) {
        _readOnlyBecause = TakeWriterLock();
        shared = !_readOnlyBecause.empty();
    }
    // Another copy's files are live: nothing of them is set aside.
    if (!shared) MoveAsideSideFilesThatAreNotFiles(file);
    RefuseWhatIsNotAFile(file);
    if (!_readOnlyBecause.empty() && !Exists(file)) {
        throw std::runtime_error(
            fmt::format("PREFS: [{}] cannot be created: {}", file.string(), _readOnlyBecause));
    }
    const Mode mode = _readOnlyBecause.empty() ? Mode::ReadWrite : Mode::ReadOnly;
    if (mode == Mode::ReadWrite) {
        if (const std::string foreign = WhyWalIsForeign(file, WithSuffix(file, "-wal")); !foreign.empty()) {
            RecoverFrom(foreign, loaded);
            return;
        }
    }
    try {
        Open(mode, loaded);
        return;
    } catch (const DatabaseError& error) {
        // A read-only folder could not take the damaged file aside, nor a new database.
        if (IsDamage(error.code) && mode == Mode::ReadWrite) {
            RecoverFrom(error.what(), loaded);
            return;
        }
        if (mode == Mode::ReadWrite && OpenReadOnlyInstead(error.what(), loaded)) return;
        throw std::runtime_error(fmt::format("PREFS: [{}] cannot be opened: {}; left where it is",
                                             file.string(), error.what()));
    }
}

std::string PreferenceDatabase::TakeWriterLock() {
    const fs::path file = WithSuffix(_file, std::string(LockSuffix));
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return fmt::format("its lock file [{}] cannot be opened ({})", file.string(),
                           std::generic_category().message(errno));
    }
    _lock = OpenFile(descriptor);
    // flock, not fcntl: SQLite's own fcntl locks on the database are not ours to disturb, and an
    // flock is held per open file, so a second store in this very process is refused as well.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return "";
    const int refused = errno;
    _lock = OpenFile();
    return refused == EWOULDBLOCK ? "another copy of the game is using it"
                                : fmt::format("its lock file [{}] cannot be locked ({})", file.string(),
                                              std::generic_category().message(refused));
}

void PreferenceDatabase::Inspect(std::vector<PreferenceChange>& loaded) {
    RefuseWhatIsNotAFile(_file);
    _readOnlyBecause = "it was opened only to be read";
    if (!Exists(_file)) return;
    if (const std::string foreign = WhyWalIsForeign(_file, WithSuffix(_file, "-wal")); !foreign.empty()) {
        throw std::runtime_error(fmt::format("PREFS: [{}] is damaged: {}; left where it is", _file.string(), foreign));
    }
    try {
        Open(Mode::ReadOnly, loaded);
    } catch (const DatabaseError& error) {
        throw std::runtime_error(fmt::format(
            "PREFS: [{}] {}: {}; left where it is", _file.string(),
            IsDamage(error.code) ? "is damaged" : "cannot be opened", error.what()));
    }
}

// A full disk or an I/O error can keep the file from opening for writing while it still reads:
// the player's progress is there to play on, though nothing will be saved.
bool PreferenceDatabase::OpenReadOnlyInstead(const std::string& problem, std::vector<PreferenceChange>& loaded) {
    Close();
    loaded.clear();
    try {
        Open(Mode::ReadOnly, loaded);
    } catch (const DatabaseError&) {
        Close();
        loaded.clear();
        return false;
    }
    _readOnlyBecause = "it cannot be opened for writing (" + problem + ")";
    return true;
}

PreferenceDatabase::~PreferenceDatabase() = default;

void PreferenceDatabase::RecoverFrom(const std::string& damage, std::vector<PreferenceChange>& loaded) {
    Close();
    loaded.clear();
    // What opening made or rewrote holds nothing of the player's: the -shm file is an index of the
    // -wal file, rebuilt from it, and an empty -wal file has nothing to replay.
    const fs::path wal = WithSuffix(_file, "-wal");
    const bool hadWal = HasContent(wal);
    std::error_code ignored;
    fs::remove(WithSuffix(_file, "-shm"), ignored);
    if (!hadWal) fs::remove(wal, ignored);
    const fs::path aside = MoveAsideWithSideFiles(_file);
    if (hadWal && OpenWithoutWal(aside, loaded)) {
        _damage = fmt::format("PREFS: [{}] cannot be read with its -wal file ({}); moved both aside to {}, "
                              "going on with the database alone",
                              _file.string(), damage, aside.string());
        Log::Error("{}", _damage);
        return;
    }
    _damage = fmt::format("PREFS: [{}] cannot be read ({}); moved aside to {}, starting empty", _file.string(),
                          damage, aside.string());
    Log::Error("{}", _damage);
    try {
        Open(Mode::ReadWrite, loaded);
    } catch (const DatabaseError& error) {
        throw std::runtime_error(
            fmt::format("PREFS: [{}] cannot create a new database: {}", _file.string(), error.what()));
    }
}

bool PreferenceDatabase::OpenWithoutWal(const fs::path& aside, std::vector<PreferenceChange>& loaded) {
    std::error_code error;
    if (!fs::copy_file(aside, _file, error)) return false;
    try {
        Open(Mode::ReadWrite, loaded);
        return true;
    } catch (const DatabaseError&) {
        Close();
        loaded.clear();
        // Only the copy and what opening it made: the originals are aside.
        fs::remove(_file, error);
        for (std::string_view suffix : SideFileSuffixes) fs::remove(WithSuffix(_file, suffix), error);
        return false;
    }
}

void PreferenceDatabase::Close() {
    _replace.reset();
    _delete.reset();
    _deleteAll.reset();
    _connection.reset();
}

void PreferenceDatabase::Open(Mode mode, std::vector<PreferenceChange>& loaded) {
    // SQLite would make it with the umask's modes, and its side files take the file's.
    std::error_code created;
    if (mode == Mode::ReadWrite && !Exists(_file) && !CreatePrivateFile(_file, created)) {
        throw DatabaseError(SQLITE_CANTOPEN, "the file cannot be created: " + created.message());
    }
    sqlite3* connection = nullptr;
    const int opened =
        mode == Mode::ReadWrite
            ? sqlite3_open_v2(_file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            : sqlite3_open_v2(ReadOnlyUri(_file, !HasContent(WithSuffix(_file, "-wal"))).c_str(), &connection,
                              SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    _connection.reset(connection);  // even a failed open allocates a connection to close
    if (opened != SQLITE_OK) Throw(opened);
    sqlite3_extended_result_codes(connection, 1);
    // Until the file has proved to be ours, closing must not checkpoint: a -wal file of another
    // database would be written into it, and the files set aside would no longer be as found.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(connection, static_cast<int>(_busyTimeout.count()));

    // Read before writing anything, so that a file which is not ours is moved aside untouched.
    // The full check, not quick_check: only it sees keys out of order, which hide an entry from
    // lookups, so that a write of it adds a second row and the next load may read the old one.
    const std::string integrity = QueryText("PRAGMA integrity_check");
    if (integrity != "ok") throw DatabaseError(SQLITE_CORRUPT, "failed its integrity check: " + integrity);
    if (!CheckSchema()) Load(loaded);
    // A header that only a newer SQLite may write reads, then refuses every commit: the file
    // itself keeps the store from saving.
    if (const int version = HeaderWriteVersion(_file); version > 2) {
        throw DatabaseError(SQLITE_NOTADB,
                            fmt::format("its header's write version is {}: SQLite reads it but will not write it",
                                        version));
    }
    if (mode == Mode::ReadOnly) return;

    if (QueryText("PRAGMA journal_mode = WAL") != "wal") {
        throw DatabaseError(SQLITE_IOERR, "cannot use write-ahead logging here");
    }
    // FULL rather than NORMAL: with WAL, NORMAL survives a killed process but a power cut may undo
    // the last commits, and those can be the progress the player just made. FULL syncs every commit.
    Execute("PRAGMA synchronous = FULL");
    Execute(
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
        "WITHOUT ROWID");
    _replace = Prepare("REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
    _delete = Prepare("DELETE FROM prefs WHERE key = ?1");
    _deleteAll = Prepare("DELETE FROM prefs");
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    StampAndCheckpoint();
}

// A store made before stamps, or a new one, draws its id. The checkpoint puts every commit so far
// into the file itself, so that an older -wal file put back beside it shows as older; it is
// skipped while a reader looks, and the next opening catches up.
void PreferenceDatabase::StampAndCheckpoint() {
    if (std::stoll(QueryText("PRAGMA application_id")) == 0) {
        std::random_device random;
        uint32_t id = 0;
        while (id == 0) id = random();
        Execute("BEGIN IMMEDIATE");
        try {
            Execute(fmt::format("PRAGMA application_id = {}", static_cast<int32_t>(id)).c_str());
            StampCommit();
            Execute("COMMIT");
        } catch (const DatabaseError&) {
            sqlite3_exec(_connection.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    sqlite3_exec(_connection.get(), "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
}

void PreferenceDatabase::StampCommit() const {
    const auto commit = static_cast<uint32_t>(std::stoll(QueryText("PRAGMA user_version"))) + 1;
    Execute(fmt::format("PRAGMA user_version = {}", static_cast<int32_t>(commit)).c_str());
}

bool PreferenceDatabase::CheckSchema() const {
    Statement objects = Prepare("SELECT type, name FROM sqlite_schema");
    int result;
    bool empty = true;
    while ((result = sqlite3_step(objects.get())) == SQLITE_ROW) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(objects.get(), 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(objects.get(), 1));
        if (std::string_view(type != nullptr ? type : "") != "table" ||
            std::string_view(name != nullptr ? name : "") != "prefs") {
            throw DatabaseError(SQLITE_NOTADB, fmt::format("holds the {} '{}', which is not the store's",
                                                           type != nullptr ? type : "", name != nullptr ? name : ""));
        }
        empty = false;
    }
    if (result != SQLITE_DONE) Throw(result);
    if (empty) return true;

    Statement columns = Prepare("PRAGMA table_info(prefs)");
    std::size_t count = 0;
    while ((result = sqlite3_step(columns.get())) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 1));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 2));
        const bool matches = count < std::size(StoreColumns) && name != nullptr && type != nullptr &&
                             name == StoreColumns[count].name && type == StoreColumns[count].type &&
                             sqlite3_column_int(columns.get(), 3) == StoreColumns[count].notNull &&
                             sqlite3_column_int(columns.get(), 5) == StoreColumns[count].primaryKey;
        if (!matches) break;
        ++count;
    }
    if (result != SQLITE_ROW && result != SQLITE_DONE) Throw(result);
    if (result == SQLITE_ROW || count != std::size(StoreColumns)) {
        throw DatabaseError(SQLITE_NOTADB, "its table 'prefs' has other columns than the store's");
    }
    return false;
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
    if (result != SQLITE_DONE) Throw(result);
}

void PreferenceDatabase::Commit(const PreferenceBatch& batch) {
    try {
        Execute("BEGIN IMMEDIATE");
        StampCommit();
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
    if (result != SQLITE_OK) Throw(result);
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
        sqlite3_reset(statement);
        if (result == SQLITE_ROW || result == SQLITE_DONE) {
            throw DatabaseError(SQLITE_MISMATCH, "a statement of the store gave no result where it should");
        }
        Throw(result);
    }
    if (expected == SQLITE_DONE) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
}

// The message names the operating system's error too: "unable to open database file" alone does
// not say that it was a permission.
void PreferenceDatabase::Throw(int resultCode) const {
    sqlite3* connection = _connection.get();
    std::string text = connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(resultCode);
    const int code = (resultCode & 0xff) == SQLITE_ERROR && text == UnsupportedFormat ? SQLITE_NOTADB : resultCode;
    const int system = connection != nullptr ? sqlite3_system_errno(connection) : 0;
    if (system != 0) text += fmt::format(" ({})", std::system_category().message(system));
    throw DatabaseError(code, text);
}

}  // namespace engine
