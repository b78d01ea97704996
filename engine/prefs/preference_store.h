#pragma once
// The player's persistent preferences: typed entries under text keys, read from memory and written
// to an SQLite database in the background, so no frame waits for the disk. A process killed at any
// moment leaves every entry at its old or its new value; a damaged file is moved aside, never lost.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// $XDG_DATA_HOME/midges, else $HOME/.local/share/midges. Created by the store that opens in it.
std::filesystem::path DefaultDataDirectory();

// The store's file name inside the data directory.
inline constexpr std::string_view PreferenceFileName = "prefs.db";

enum class PreferenceType { Int, Float, String };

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
    };

    // Opens (or creates) the database at `file`, creating its directories, and loads every entry.
    // A damaged file is logged, moved aside and replaced by an empty store. Throws
    // std::runtime_error naming the path only when nothing could be saved at all.
    explicit PreferenceStore(const std::filesystem::path& file) : PreferenceStore(file, Options{}) {}
    PreferenceStore(const std::filesystem::path& file, Options options);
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

    // Commits every pending change now and waits for the disk. A failed commit is logged and the
    // changes stay pending for the next attempt.
    void Save();

    // Called synchronously, on the calling thread, by every Set, DeleteKey and DeleteAll. Set it from
    // the thread that writes, before writing.
    void SetWriteListener(std::function<void(const PreferenceWrite&)> listener);

    const std::filesystem::path& File() const;

private:
    struct State;  // memory, pending changes, the database and the writer thread
    std::unique_ptr<State> _state;
};

}  // namespace engine
