// The preference store against its baselines, each ratio measured in one run:
// - a write from the frame thread against an std::unordered_map assign of the same key and value;
// - a committed batch of 100 writes against 100 single-row commits (WAL, synchronous=FULL);
// - a win's two writes committed durably on the frame thread (what the game does before it
//   announces a win) against the same writes left to the writer thread; frame_share is the
//   durable commit's part of a 60 Hz frame;
// - the full integrity check the store runs when it opens against quick_check, each on a fresh
//   connection to a store of 40 entries (a player who has played a while) and of 2,000;
//   open_share is what the full check adds, as a part of opening and closing the whole store.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "backends/disk/disk_data_store.h"
#include "engine/prefs/preference_store.h"
#include "support/bench_directory.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("PlayerProgress" + std::to_string(i));
    return keys;
}

double Nanoseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::nano>(duration).count();
}

void ReportRatio(benchmark::State& state, double store, double baseline, const char* unit) {
    state.counters[std::string("store_") + unit] = store;
    state.counters[std::string("baseline_") + unit] = baseline;
    state.counters["ratio"] = store / baseline;
}

int32_t IntValue(int n) {
    return n;
}
std::string StringValue(int n) {
    return "{\"level\":" + std::to_string(n % 10) + ",\"stars\":3}";
}

// Writes of existing keys, round-robin over a few of them, timed in blocks against the same writes to
// an unordered_map.
template <class Value>
void FrameWrite(benchmark::State& state, Value (*valueOf)(int)) {
    constexpr int Block = 1024;
    constexpr int KeyMask = 63;
    const bench_support::BenchDirectory dir("prefs");
    backend::DiskDataStore data(dir.Path());
    engine::PreferenceStore store(data);
    std::unordered_map<std::string, Value> map;
    const std::vector<std::string> keys = Keys(KeyMask + 1);
    const auto write = [&store](const std::string& key, const Value& value) {
        if constexpr (std::is_same_v<Value, int32_t>) {
            store.SetInt(key, value);
        } else {
            store.SetString(key, value);
        }
    };
    for (const std::string& key : keys) {
        write(key, valueOf(0));
        map[key] = valueOf(0);
    }
    double storeNs = 0;
    double mapNs = 0;
    int n = 0;
    for (auto _ : state) {
        const Value value = valueOf(++n);
        auto start = Clock::now();
        for (int i = 0; i < Block; ++i) write(keys[i & KeyMask], value);
        storeNs += Nanoseconds(Clock::now() - start);

        start = Clock::now();
        for (int i = 0; i < Block; ++i) {
            map[keys[i & KeyMask]] = value;
            benchmark::ClobberMemory();
        }
        mapNs += Nanoseconds(Clock::now() - start);
    }
    const double writes = static_cast<double>(state.iterations()) * Block;
    ReportRatio(state, storeNs / writes, mapNs / writes, "ns");
}

void BM_SetIntVersusMapAssign(benchmark::State& state) {
    FrameWrite<int32_t>(state, IntValue);
}
void BM_SetStringVersusMapAssign(benchmark::State& state) {
    FrameWrite<std::string>(state, StringValue);
}

// 100 rows committed one by one, each its own transaction, as a store without batching would do.
class SingleRowCommits {
public:
    explicit SingleRowCommits(const fs::path& file) {
        sqlite3_open(file.c_str(), &_db);
        Exec("PRAGMA journal_mode = WAL");
        Exec("PRAGMA synchronous = FULL");
        Exec(
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID");
        sqlite3_prepare_v2(_db, "REPLACE INTO prefs (key, type, value) VALUES (?1, 1, ?2)", -1, &_replace,
                           nullptr);
    }
    ~SingleRowCommits() {
        sqlite3_finalize(_replace);
        sqlite3_close(_db);
    }

    void Write(const std::string& key, int32_t value) {
        sqlite3_bind_text(_replace, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(_replace, 2, value);
        if (sqlite3_step(_replace) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(_db));
        sqlite3_reset(_replace);
    }

private:
    void Exec(const char* sql) {
        if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(_db));
        }
    }

    sqlite3* _db = nullptr;
    sqlite3_stmt* _replace = nullptr;
};

void BM_CommittedBatchVersusSingleRowCommits(benchmark::State& state) {
    constexpr int Writes = 100;
    const bench_support::BenchDirectory dir("prefs");
    backend::DiskDataStore data(dir.Path());
    engine::PreferenceStore store(data);
    SingleRowCommits baseline(dir.Path() / "baseline.db");
    const std::vector<std::string> keys = Keys(Writes);
    double storeNs = 0;
    double baselineNs = 0;
    int n = 0;
    for (auto _ : state) {
        ++n;
        auto start = Clock::now();
        for (const std::string& key : keys) store.SetInt(key, n);
        store.Save();
        storeNs += Nanoseconds(Clock::now() - start);

        start = Clock::now();
        for (const std::string& key : keys) baseline.Write(key, n);
        baselineNs += Nanoseconds(Clock::now() - start);
    }
    const double batches = static_cast<double>(state.iterations());
    ReportRatio(state, storeNs / batches / 1e6, baselineNs / batches / 1e6, "ms");
}

void BM_DurableWinCommitVersusBatchedWrites(benchmark::State& state) {
    const bench_support::BenchDirectory dir("prefs");
    backend::DiskDataStore data(dir.Path());
    engine::PreferenceStore store(data);
    // Entries of a player who has played a while, so that the commit is not of an empty file.
    for (const std::string& key : Keys(40)) store.SetString(key, StringValue(1));
    store.Save();
    double durableNs = 0;
    double batchedNs = 0;
    int n = 0;
    for (auto _ : state) {
        ++n;
        auto start = Clock::now();
        store.SetInt("LevelIndex", n % 12);
        store.SetInt("LevelCounter", n);
        if (!store.Save()) throw std::runtime_error("the durable commit failed");
        durableNs += Nanoseconds(Clock::now() - start);

        start = Clock::now();
        store.SetInt("LevelIndex", n % 12);
        store.SetInt("LevelCounter", n);
        batchedNs += Nanoseconds(Clock::now() - start);
    }
    const double wins = static_cast<double>(state.iterations());
    ReportRatio(state, durableNs / wins / 1e3, batchedNs / wins / 1e3, "us");
    state.counters["frame_share"] = durableNs / wins / (1e9 / 60.0);
}

// Opens a connection of its own, as the store does when the game starts, and runs the check.
double CheckMicroseconds(const fs::path& file, const char* check) {
    const auto start = Clock::now();
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, check, -1, &statement, nullptr);
    const bool ok = sqlite3_step(statement) == SQLITE_ROW &&
                    std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) == "ok";
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (!ok) throw std::runtime_error(std::string(check) + " did not pass");
    return Nanoseconds(Clock::now() - start) / 1e3;
}

void BM_IntegrityCheckVersusQuickCheck(benchmark::State& state) {
    const bench_support::BenchDirectory dir("prefs");
    backend::DiskDataStore data(dir.Path());
    {
        engine::PreferenceStore store(data);
        for (const std::string& key : Keys(static_cast<int>(state.range(0)))) {
            store.SetString(key, StringValue(1));
        }
    }
    const fs::path file = dir.Path() / engine::PreferenceFileName;
    double integrityUs = 0;
    double quickUs = 0;
    double openUs = 0;
    for (auto _ : state) {
        integrityUs += CheckMicroseconds(file, "PRAGMA integrity_check");
        quickUs += CheckMicroseconds(file, "PRAGMA quick_check");
        const auto start = Clock::now();
        { const engine::PreferenceStore store(data); }
        openUs += Nanoseconds(Clock::now() - start) / 1e3;
    }
    const double opens = static_cast<double>(state.iterations());
    ReportRatio(state, integrityUs / opens, quickUs / opens, "us");
    state.counters["open_us"] = openUs / opens;
    state.counters["open_share"] = (integrityUs - quickUs) / openUs;
}

}  // namespace

BENCHMARK(BM_SetIntVersusMapAssign);
BENCHMARK(BM_SetStringVersusMapAssign);
BENCHMARK(BM_CommittedBatchVersusSingleRowCommits)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_DurableWinCommitVersusBatchedWrites)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_IntegrityCheckVersusQuickCheck)->Arg(40)->Arg(2000)->Iterations(200);

BENCHMARK_MAIN();
