#pragma once
// Where the player's saved data lives and how it is committed: a folder on disk with a writer
// thread on the desktop; in a browser, which has no threads, commits run on the main thread at
// the end of a frame and Flush copies the committed files into the page's lasting storage.

#include <filesystem>

namespace engine {

enum class CommitPolicy {
    WriterThread,  // a background thread gathers changes and commits them; no frame waits for the disk
    EndOfFrame,    // the main thread commits what is pending at the end of each frame
};

// A build without threads (WebAssembly without pthreads) commits at the end of each frame.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr CommitPolicy kDefaultCommitPolicy = CommitPolicy::EndOfFrame;
#else
inline constexpr CommitPolicy kDefaultCommitPolicy = CommitPolicy::WriterThread;
#endif

class DataStore {
public:
    virtual ~DataStore() = default;

    // The folder the store's files live in; the store creates it when it opens.
    virtual std::filesystem::path DataDirectory() const = 0;
    virtual CommitPolicy Policy() const = 0;
    // Makes what was just committed to the folder's files last. Called after every successful
    // commit, on the thread that committed.
    virtual void Flush() = 0;
};

}  // namespace engine
