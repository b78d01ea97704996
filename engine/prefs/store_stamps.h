#pragma once
// The marks by which a -wal file is known to belong to the database beside it. Every commit of the
// store stamps the database header with the store's id (the header's application id, drawn once
// when the store is made) and its commit number (the header's user version, one up per commit),
// so that every commit in a -wal file carries a copy of page 1 with both. Read from the files as
// bytes, before SQLite replays anything. Used only by PreferenceDatabase.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct StoreStamp {
    uint32_t storeId = 0;  // 0: a database of no stamping store (made before stamps, or not ours)
    uint32_t commit = 0;
};

// The stamp in the database file's own header; empty when it holds no SQLite header.
std::optional<StoreStamp> ReadDatabaseStamp(const std::filesystem::path& database);

// Why the -wal file beside `database` is not that database's ("the -wal file is another store's:
// ..."); empty
// when it is, when it holds no commit SQLite would replay, or when the database has no store id
// to tell by.
std::string WhyWalIsForeign(const std::filesystem::path& database, const std::filesystem::path& wal);

}  // namespace engine
