#include "app/saved_data.h"

#include <stdexcept>

namespace midges_app {
namespace {

// A build without threads (WebAssembly with no pthreads) commits at the end of each frame.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr engine::CommitPolicy kCommitPolicy = engine::CommitPolicy::EndOfFrame;
#else
constexpr engine::CommitPolicy kCommitPolicy = engine::CommitPolicy::WriterThread;
#endif

}  // namespace

std::optional<engine::DiskDataStore> SavedData(const std::filesystem::path& dataDirectory, std::ostream& err) {
    if (!dataDirectory.empty()) return engine::DiskDataStore(dataDirectory, kCommitPolicy);
    try {
        return engine::DiskDataStore(engine::XdgDataDirectory(kAppName), kCommitPolicy);
    } catch (const std::runtime_error& error) {
        err << "midges: " << error.what() << " (give one with --data-dir)\n";
        return std::nullopt;
    }
}

}  // namespace midges_app
