// The preference store opened on a fuzzed prefs.db in a fresh folder: it opens (moving a damaged
// file aside), reads, writes and closes, and a reopened store holds what was written.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/disk/disk_data_store.h"
#include "engine/prefs/preference_store.h"
#include "fuzz_support.h"

namespace {

void Use(engine::PreferenceStore& store) {
    // The game's own keys, in each of the types a damaged file might give them.
    for (const char* key : {"LevelIndex", "LevelCounter", "MasterVolume", "MusicVolume"}) {
        store.HasKey(key);
        store.GetInt(key, -1);
        store.GetFloat(key, -1.0f);
        store.GetString(key, "none");
    }
    store.SetInt("LevelIndex", 7);
    store.SetFloat("MasterVolume", 0.5f);
    store.SetString("Fuzz", "written");
    store.DeleteKey("LevelCounter");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const fuzz_support::TempDir folder;
    fuzz_support::WriteFile(folder.Path() / engine::PreferenceFileName, fuzz_support::Bytes(data, size));
    backend::DiskDataStore disk(folder.Path());
    const engine::PreferenceStore::Options options{.commitDelay = std::chrono::milliseconds(0)};
    {
        engine::PreferenceStore store(disk, options);
        Use(store);
    }
    const engine::PreferenceStore reopened(disk, options);
    const int32_t level = reopened.GetInt("LevelIndex");
    const std::string text = reopened.GetString("Fuzz");
    const bool deleted = !reopened.HasKey("LevelCounter");
    if (level != 7 || text != "written" || !deleted) {
        std::fprintf(stderr,
                     "the reopened store lost what was written before it closed: LevelIndex %d (wrote 7), "
                     "Fuzz '%s' (wrote 'written'), LevelCounter %s (deleted it)\n",
                     level, text.c_str(), deleted ? "absent" : "present");
        std::abort();
    }
    return 0;
}
