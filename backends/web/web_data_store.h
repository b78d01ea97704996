#pragma once
// The page's data store: a folder of the page's memory file system kept in the browser's
// IndexedDB (emscripten's IDBFS). The page reads what IndexedDB holds into the folder before the
// program starts (app/web/site_pre.js), so the preference store opens as it does on a disk. A
// page has no threads: commits run at the end of the frame, and each Flush writes the folder
// back to IndexedDB, which completes later. Until it has, Flushing() is true, so that nothing
// shows what the flush holds before it lasts. Flushes asked for while one runs are gathered
// into one more after it.

#include <filesystem>

#include "engine/platform/data_store.h"

namespace backend {

class WebDataStore final : public engine::DataStore {
public:
    // `directory` is where the page mounted IndexedDB.
    explicit WebDataStore(std::filesystem::path directory) : _directory(std::move(directory)) {}
    WebDataStore(const WebDataStore&) = delete;
    WebDataStore& operator=(const WebDataStore&) = delete;

    std::filesystem::path DataDirectory() const override { return _directory; }
    engine::CommitPolicy Policy() const override { return engine::CommitPolicy::EndOfFrame; }
    void Flush() override;
    bool Flushing() const { return _running; }

    // IndexedDB's answer; not for the game.
    void Flushed(bool ok);

private:
    std::filesystem::path _directory;
    bool _running = false;
    bool _again = false;
};

}  // namespace backend
