/*
 * Saves the folder to IndexedDB one sync at a time: Flush starts it, and Flushed takes the answer
 * and starts any round still waiting.
 */
#include "backends/web/web_data_store.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <utility>

#include "engine/core/log.h"

namespace backend {

extern "C" EMSCRIPTEN_KEEPALIVE void midges_web_data_flushed(void* store, int ok) {
    static_cast<WebDataStore*>(store)->Flushed(ok != 0);
}

namespace {

EM_JS(void, midges_idbfs_flush, (void* store), {
    FS.syncfs(false, (error) => _midges_web_data_flushed(store, error ? 0 : 1));
});

}  // namespace

void WebDataStore::Flush() {
    if (_running) {
        _again = true;
        return;
    }
    _running = true;
    midges_idbfs_flush(this);
}

void WebDataStore::Flushed(bool ok) {
    if (!ok) engine::Log::Warning("Data: IndexedDB did not take the saved progress in {}", _directory.string());
    _running = false;
    // _running must be cleared first, or this Flush would only set _again.
    if (std::exchange(_again, false)) Flush();
}

}  // namespace backend
