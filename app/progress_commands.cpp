/*
 * Reads or clears the values stored under midges::kProgressKeys and turns the outcome into an exit
 * code. Both commands capture the log first, then open a PreferenceStore on the caller's data
 * store and check its access before touching a key. Results go to `out`; a refusal puts one line
 * on `err` and returns 1.
 */
#include "app/progress_commands.h"

#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "framework/data/encrypted_prefs.h"
#include "game/flow/progress_keys.h"

namespace midges_app {
namespace {

// Declare it before the store: lines logged while the store opens are then captured, and the sink
// outlives the store, because locals are destroyed in reverse order.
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
        return "the commit failed";
    }

private:
    engine::CapturingSink _lines;
};

int Refuse(std::ostream& err, std::string_view problem) {
    err << "midges: " << problem << '\n';
    return 1;
}

}  // namespace

int PrintProgress(engine::DataStore& data, std::ostream& out, std::ostream& err) {
    const QuietLog quiet;
    const engine::PreferenceStore store(data);
    if (store.Access() == engine::PreferenceAccess::None) return Refuse(err, store.AccessProblem());
    for (const std::string_view key : midges::kProgressKeys) {
        out << key << ": ";
        if (store.HasKey(key)) {
            out << store.GetInt(key) << '\n';
        } else {
            out << "not stored\n";
        }
    }
    return 0;
}

int ResetProgress(engine::DataStore& data, std::ostream& out, std::ostream& err) {
    const QuietLog quiet;
    engine::PreferenceStore store(data);
    if (store.Access() != engine::PreferenceAccess::ReadWrite) {
        return Refuse(err, store.AccessProblem() + "; nothing was removed");
    }
    // Held back until Save succeeds, so that a failed commit does not list entries as removed.
    std::ostringstream removed;
    for (const std::string_view key : midges::kProgressKeys) {
        if (store.HasKey(key)) {
            removed << "removed " << key << " (was " << store.GetInt(key) << ")\n";
            store.DeleteKey(key);
        }
        // Runs even when the main entry is absent, so side entries left on their own go too; they
        // are not listed in the output.
        for (const std::string_view suffix :
             {tarnel::EncryptedPrefs::kCheckSuffix, tarnel::EncryptedPrefs::kUsedKeySuffix}) {
            const std::string entry = std::string(key) + std::string(suffix);
            if (store.HasKey(entry)) store.DeleteKey(entry);
        }
    }
    if (!store.Save()) return Refuse(err, quiet.FirstError() + "; the progress may still be stored");
    out << (removed.str().empty() ? "no level progress was stored\n" : removed.str());
    return 0;
}

}  // namespace midges_app
