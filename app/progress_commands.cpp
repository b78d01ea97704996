/*
 * Reads or removes the stored level progress of both game modes directly in a preference store,
 * without starting the game. Both commands capture the log first and then open the store: printing
 * opens it read-only, while resetting describes what is there, deletes the entries, commits, and
 * only then reports. Problems leave through Refuse as one line and status 1.
 */
#include "app/progress_commands.h"

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "framework/data/encrypted_prefs.h"
#include "game/flow/progress_keys.h"
#include "game/state/game_mode.h"

namespace midges_app {
namespace {

// Declared before the store in both commands, so it is destroyed after it and also catches what
// the store logs while opening or closing. The sink is registered by address, so the object must
// not be copied.
class QuietLog {
public:
    QuietLog() { engine::Log::AddSink(&_lines); }
    ~QuietLog() { engine::Log::RemoveSink(&_lines); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

    std::string FirstError() const {
        for (const engine::LogLine& line : _lines.Lines()) {
            if (line.level == engine::LogLevel::Error) return line.text;
        }
        // Used when the failure left no error line in the log, so the message is never blank.
        return "the commit failed";
    }

private:
    engine::CapturingSink _lines;
};

int Refuse(std::ostream& err, std::string_view problem) {
    err << "midges: " << problem << '\n';
    return 1;
}

struct Mode {
    std::string_view name;  // as the start screen's MODE switch shows it
    midges::ProgressKeys keys;
};

constexpr Mode kModes[] = {{"midges", midges::ProgressKeysOf(midges::GameMode::Midges)},
                           {"bugs", midges::ProgressKeysOf(midges::GameMode::Bugs)}};

bool HasProgress(const engine::PreferenceStore& store, const Mode& mode) {
    // One entry is enough: a mode that has lost its index or its counter still counts as stored
    // progress.
    return store.HasKey(mode.keys.levelIndex) || store.HasKey(mode.keys.levelCounter);
}

// As the game reads it: the number on the level badge, and the template it builds.
std::string PlayerProgress(const engine::PreferenceStore& store, const Mode& mode) {
    if (!HasProgress(store, mode)) return fmt::format("{}: level 1 (no progress stored)", mode.name);
    const int32_t won = store.GetInt(mode.keys.levelCounter);
    // The badge is one above the wins, so 7 won shows level 8. Widening before adding keeps a
    // stored 2147483647 from overflowing.
    return fmt::format("{}: level {} ({} level{} won, template {} next)", mode.name, static_cast<int64_t>(won) + 1,
                       won, won == 1 ? "" : "s", store.GetInt(mode.keys.levelIndex));
}

}  // namespace

int PrintProgress(engine::DataStore& data, std::ostream& out, std::ostream& err) {
    const QuietLog quiet;
    const engine::PreferenceStore store(data, {.readOnly = true});
    if (store.Access() == engine::PreferenceAccess::None) return Refuse(err, store.AccessProblem());
    for (const Mode& mode : kModes) out << PlayerProgress(store, mode) << '\n';
    return 0;
}

int ResetProgress(engine::DataStore& data, std::ostream& out, std::ostream& err) {
    const QuietLog quiet;
    std::error_code ignored;
    // Asked before the store is opened, so a player without one gets an answer and no new file.
    if (!std::filesystem::exists(data.DataDirectory() / engine::PreferenceFileName, ignored)) {
        out << "no level progress was stored\n";
        return 0;
    }
    engine::PreferenceStore store(data);
    if (store.Access() != engine::PreferenceAccess::ReadWrite) {
        return Refuse(err, store.AccessProblem() + "; nothing was removed");
    }
    // The text is built before the deletions, because it reads the very entries they remove, and
    // printed after the commit, so nothing is claimed too early.
    std::string removed;
    for (const Mode& mode : kModes) {
        if (HasProgress(store, mode)) removed += "removed the progress of " + PlayerProgress(store, mode) + '\n';
    }
    for (const std::string_view key : midges::kProgressKeys) {
        // The empty suffix stands for the value itself. The other two are tried even for a mode
        // without progress, so leftover check entries go as well.
        for (const std::string_view suffix :
             {std::string_view(), tarnel::EncryptedPrefs::kCheckSuffix, tarnel::EncryptedPrefs::kUsedKeySuffix}) {
            const std::string entry = std::string(key) + std::string(suffix);
            if (store.HasKey(entry)) store.DeleteKey(entry);
        }
    }
    if (!store.Save()) return Refuse(err, quiet.FirstError() + "; the progress may still be stored");
    out << (removed.empty() ? "no level progress was stored\n" : removed);
    // Checked last: damage doesn't stop the reset, but it still turns the status into 1.
    if (!store.Damage().empty()) return Refuse(err, store.Damage());
    return 0;
}

}  // namespace midges_app
