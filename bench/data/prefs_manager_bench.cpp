// A preference write from the frame thread through DefaultPrefsManager against an
// std::unordered_map insert of the same key and value, both measured in one run (counter "ratio").
// "store_ratio" times the same writes made straight on the runtime's preference store, so the two
// ratios tell the manager's own cost from the store's.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>
#include <unordered_map>

#include "backends/disk/disk_data_store.h"
#include "engine/prefs/preference_store.h"
#include "engine/runtime/runtime.h"
#include "framework/data/default_prefs_manager.h"
#include "support/bench_directory.h"

namespace {

using Clock = std::chrono::steady_clock;

// Converts to a floating-point count, so the result does not depend on the clock's tick and keeps
// fractions.
double Nanoseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::nano>(duration).count();
}

// Each iteration times three blocks of 1,024 writes one after another, to the manager, the store
// and the map, with the same keys and the same value.
void BM_DefaultPrefsManagerSetFloatVersusMapInsert(benchmark::State& state) {
    constexpr int Block = 1024;
    constexpr std::array Keys{tarnel::PrefsKey::MasterVolume, tarnel::PrefsKey::MusicVolume,
                              tarnel::PrefsKey::LevelIndex, tarnel::PrefsKey::LevelCounter};
    // Declared before the store and the runtime, which are destroyed first and so do not outlive
    // the directory they work in.
    const bench_support::BenchDirectory dir("data");
    backend::DiskDataStore data(dir.Path() / "data");
    engine::RuntimeOptions options;
    options.dataStore = &data;
    options.consoleLog = false;
    engine::Runtime runtime(options);
    tarnel::DefaultPrefsManager prefs(nullptr);
    std::unordered_map<std::string, float> map;
    std::array<std::string, Keys.size()> names;
    // Writes each key once before timing, so the measured map calls overwrite existing entries and
    // allocate no nodes. The names are made here too, which keeps turning a key into text out of
    // the store and map timings.
    for (std::size_t i = 0; i < Keys.size(); ++i) {
        names[i] = tarnel::KeyText(Keys[i]).String();
        prefs.SetFloat(Keys[i], 0.0f);
        map.insert_or_assign(names[i], 0.0f);
    }
    engine::PreferenceStore& store = runtime.GetPreferences();
    double prefsNs = 0;
    double storeNs = 0;
    double mapNs = 0;
    float value = 0.0f;
    for (auto _ : state) {
        // The value changes per iteration, not per write: within a block each of the four keys
        // receives it 256 times.
        value += 0.25f;
        auto start = Clock::now();
        // The mask picks a key in turn, 0 to 3 and round again. It equals a modulo only because
        // there are exactly four keys; another count needs another index here and in the two loops
        // below.
        for (int i = 0; i < Block; ++i) prefs.SetFloat(Keys[i & 3], value);
        prefsNs += Nanoseconds(Clock::now() - start);

        start = Clock::now();
        for (int i = 0; i < Block; ++i) store.SetFloat(names[i & 3], value);
        storeNs += Nanoseconds(Clock::now() - start);

        start = Clock::now();
        for (int i = 0; i < Block; ++i) {
            map.insert_or_assign(names[i & 3], value);
            // Tells the compiler that memory may be read here, so it cannot merge or drop repeated
            // writes to the map.
            benchmark::ClobberMemory();
        }
        mapNs += Nanoseconds(Clock::now() - start);
    }
    const double writes = static_cast<double>(state.iterations()) * Block;
    state.counters["prefs_ns"] = prefsNs / writes;
    state.counters["store_ns"] = storeNs / writes;
    state.counters["map_ns"] = mapNs / writes;
    state.counters["ratio"] = prefsNs / mapNs;
    state.counters["store_ratio"] = storeNs / mapNs;
}
BENCHMARK(BM_DefaultPrefsManagerSetFloatVersusMapInsert);

}  // namespace

BENCHMARK_MAIN();
