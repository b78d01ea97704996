// The game in a browser page: the canvas, the page's packed assets under /assets and the
// player's progress in IndexedDB under /data (read in before this runs, by site_pre.js).
// index.html?autoplay lets the player stand-in play one attempt (seed 1, or ?autoplay&seed=N) at
// the headless frame time, so that it plays the attempt a headless run plays.

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>

#include "app/game_run.h"
#include "app/progress_commands.h"
#include "app/sound/audio_output.h"
#include "app/web/web_host.h"
#include "backends/web/web_data_store.h"
#include "engine/core/log.h"

namespace {

constexpr const char* kData = "/data";  // where site_pre.js mounts IndexedDB

EM_JS(char*, midges_page_query, (), { return stringToNewUTF8(location.search); });

std::string Query() {
    char* text = midges_page_query();
    std::string query(text);
    std::free(text);
    return query;
}

// The value of `name` in the page's query, "" when it is there with none, empty when absent.
std::optional<std::string> QueryValue(const std::string& query, const std::string& name) {
    std::istringstream pairs(query.starts_with('?') ? query.substr(1) : query);
    for (std::string pair; std::getline(pairs, pair, '&');) {
        const std::size_t equals = pair.find('=');
        if (pair.substr(0, equals) == name) return equals == std::string::npos ? "" : pair.substr(equals + 1);
    }
    return std::nullopt;
}

backend::WebDataStore& Data() {
    static backend::WebDataStore data(kData);
    return data;
}

}  // namespace

// The stored progress as `midges --progress` prints it, for the page's tests and the curious.
extern "C" EMSCRIPTEN_KEEPALIVE const char* midges_web_progress() {
    static std::string text;
    std::ostringstream out;
    midges_app::PrintProgress(Data(), out, out);
    text = out.str();
    return text.c_str();
}

namespace {

midges_app::WebHost* MakeHost(std::optional<float> frameTime) {
    try {
        static midges_app::WebHost host("/assets", Data(), frameTime);
        return &host;
    } catch (const std::exception& error) {
        engine::Log::Error("midges: {}", error.what());
        return nullptr;
    }
}

midges_app::RunOptions& Options() {
    static midges_app::RunOptions options;
    options.frames.reset();
    options.assetDirectory = "/assets";
    options.dataStore = &Data();
    options.openSound = &midges_app::OpenAudioOutput;
    const std::string query = Query();
    if (QueryValue(query, "autoplay")) {
        const std::string seed = QueryValue(query, "seed").value_or("1");
        options.seed = std::strtoull(seed.c_str(), nullptr, 10);
        options.autoplay = midges_app::AttemptsOptions{.attempts = 1, .seed = options.seed, .report = &std::cout};
    }
    return options;
}

}  // namespace

// Trap: RunGame's frame holds the runtime while the browser's main loop runs, and emscripten's
// exceptions free the stack up to the outermost handler or cleanup when the loop's start unwinds
// through them. So main holds nothing with a destructor and handles nothing around RunGame.
int main() {
    const midges_app::RunOptions& options = Options();
    midges_app::WebHost* host = MakeHost(options.autoplay ? std::optional<float>(options.frameTime) : std::nullopt);
    return host != nullptr ? midges_app::RunGame(options, *host) : 1;
}
