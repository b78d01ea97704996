/*
 * Both commands walk one list of key names and use the raw store, so a value is shown even when
 * its tamper check would fail.
 */
#include "framework/data/progress_commands.h"

#include <array>
#include <string>
#include <string_view>

namespace tarnel {
namespace {

constexpr std::array<std::string_view, 2> ProgressKeys{"LevelIndex", "LevelCounter"};
// These must equal kCheckSuffix and kUsedKeySuffix of EncryptedPrefs, or a reset would leave the
// check entries behind.
constexpr std::array<std::string_view, 2> CheckSuffixes{"_encryption_check", "_used_key"};

}  // namespace

int PrintProgress(engine::Runtime& runtime, std::ostream& out) {
    const engine::PreferenceStore& store = runtime.GetPreferences();
    for (const std::string_view key : ProgressKeys) {
        out << key << ": ";
        if (store.HasKey(key)) {
            out << store.GetInt(key) << '\n';
        } else {
            out << "not stored\n";
        }
    }
    return 0;
}

int ResetProgress(engine::Runtime& runtime, std::ostream& out) {
    engine::PreferenceStore& store = runtime.GetPreferences();
    int removed = 0;
    for (const std::string_view key : ProgressKeys) {
        if (store.HasKey(key)) {
            // The old value has to be printed before the entry is deleted.
            out << "removed " << key << " (was " << store.GetInt(key) << ")\n";
            store.DeleteKey(key);
            ++removed;
        }
        // Runs even when the value is absent, so check entries left without one go too; they do
        // not add to the count.
        for (const std::string_view suffix : CheckSuffixes) {
            const std::string entry = std::string(key) + std::string(suffix);
            if (store.HasKey(entry)) store.DeleteKey(entry);
        }
    }
    if (removed == 0) out << "no level progress was stored\n";
    runtime.SavePreferences();
    return 0;
}

}  // namespace tarnel
