#pragma once
// The player's persistent preferences: typed entries under text keys, read from memory and written
// to an SQLite database in the data store's folder, on a writer thread or at the end of a frame as
// the data store's commit policy says, so no frame waits for the disk unless it asks to (Save). A
// process killed at any moment leaves every entry at its old or its new value; a damaged file is
// moved aside, never lost. A file that cannot be written is read and left alone; one that cannot
// be opened at all is left alone too, and the store keeps its entries in memory only.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/data_store.h"

namespace engine {

// The store's file name inside the data directory.
inline constexpr std::string_view PreferenceFileName = "prefs.db";

enum class PreferenceType { Int, Float, String };

enum class PreferenceAccess {
    ReadWrite,
    ReadOnly,  // the stored entries were read; changes stay in memory
    None,      // nothing could be read; changes stay in memory
};

enum class PreferenceWriteKind { Set, Delete, DeleteAll };

// One change as the write listener sees it. The views live only for the listener call.
struct PreferenceWrite {
    std::string_view key;  // empty for DeleteAll
    PreferenceWriteKind kind;
    std::optional<PreferenceType> type;  // the type written; empty for deletes
    std::string_view value;              // as text, a float in its shortest exact form; empty for deletes
};

// Safe to use from several threads. Two stores on one file (a second copy of the game) never corrupt
// it: each keeps the entries it loaded, and the later commit of a key wins.
class PreferenceStore {
public:
    struct Options {
        // How long the background writer gathers changes into one transaction after the first one:
        // a write is on disk within this delay plus the time of one commit.
        std::chrono::milliseconds commitDelay{250};
        // How long a commit waits for another copy of the game that holds the file's write lock.
        std::chrono::milliseconds busyTimeout{2000};
        // Only read what is stored, for a look from outside the game: no folder or file is made,
        // moved or changed, and a damaged file is reported in AccessProblem() and left where it
        // is. Access() is ReadOnly at best; a missing file reads as empty.
        bool readOnly = false;
    };

    // Opens (or creates) the database in the data store's folder, creating the folder, and loads
    // every entry. A damaged file is logged, moved aside and replaced. Access less than ReadWrite
    // is logged once, here, with the reason. `data` must outlive the store.
    explicit PreferenceStore(DataStore& data) : PreferenceStore(data, Options{}) {}
    PreferenceStore(DataStore& data, Options options);
    // Keeps the entries in memory only, with no data store: Access() is None.
    PreferenceStore();
    // Commits what is pending.
    ~PreferenceStore();

    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Setting a key that holds another type replaces the entry with the new type.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    // A missing key, or one that holds another type, reads as the default.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits every pending change now, on the calling thread, and waits until it lasts (the disk,
    // then the data store's Flush). False when it did not: a failed commit is logged and the
    // changes stay pending for the next attempt; a store that cannot save has logged why at opening.
    bool Save();
    // True when a change made since opening is not on disk: still pending after a failed commit,
    // or made to a store that cannot save.
    bool Unsaved() const;

    // Under the end-of-frame policy, commits what is pending (the runtime calls it at the end of
    // every frame); under the writer-thread policy the writer does that, and this does nothing.
    void CommitAtEndOfFrame();

    PreferenceAccess Access() const;
    // Why Access() is not ReadWrite, naming the file; empty when it is.
    const std::string& AccessProblem() const;

    // Called synchronously, on the calling thread, by every Set, DeleteKey and DeleteAll. Set it from
    // the thread that writes, before writing.
    void SetWriteListener(std::function<void(const PreferenceWrite&)> listener);

    // What opening found damaged and where it was moved ("PREFS: [...] cannot be read (...);
    // moved aside to ..."); empty when nothing was.
    const std::string& Damage() const;

    // Empty for a store in memory only.
    const std::filesystem::path& File() const;

private:
    struct State;  // memory, pending changes, the database and the writer thread
    std::unique_ptr<State> _state;
};

}  // namespace engine
