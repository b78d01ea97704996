/*
 * Routes each line by the calling thread: a marked worker appends a copy to a locked queue, while
 * other threads write straight to the sinks. WriteQueued later drains that queue through the same
 * sink path. The sink list itself has no lock, so it relies on being used from one thread.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#ifdef __EMSCRIPTEN__
#include <emscripten/console.h>
#endif

namespace engine {
namespace {

// Built on first use, so logging works even during static initialisation of other files.
std::vector<LogSink*>& Sinks() {
    static std::vector<LogSink*> sinks;
    return sinks;
}

thread_local bool t_isWorker = false;

struct WorkerQueue {
    std::mutex lock;
    std::vector<LogLine> lines;
};

WorkerQueue& Queue() {
    static WorkerQueue queue;
    return queue;
}

// The loop iterates the live list, so a sink must not add or remove sinks from its Write.
void WriteToSinks(LogLevel level, std::string_view text) {
    auto& sinks = Sinks();
    if (sinks.empty()) {
        ConsoleSink().Write(level, text);
        return;
    }
    for (LogSink* sink : sinks) sink->Write(level, text);
}

}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "unknown";
}

void ConsoleSink::Write(LogLevel level, std::string_view text) {
    // Relies on the enumerators being declared in rising severity.
    if (level < _least) return;
#ifdef __EMSCRIPTEN__
    // A page's standard error is its console's error level, whatever the line's own.
    const std::string line = fmt::format("[{}] {}", ToString(level), text);
    if (level == LogLevel::Error) {
        emscripten_console_error(line.c_str());
    } else if (level == LogLevel::Warning) {
        emscripten_console_warn(line.c_str());
    } else {
        emscripten_console_log(line.c_str());
    }
#else
    // The text may lack a terminating null, so its length is passed; the level name is a literal
    // and has one.
    std::fprintf(stderr, "[%s] %.*s\n", ToString(level).data(), static_cast<int>(text.size()), text.data());
#endif
}

void CapturingSink::Write(LogLevel level, std::string_view text) { _lines.push_back({level, std::string(text)}); }

int CapturingSink::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) { return l.text == text; }));
}

int CapturingSink::Count(LogLevel level) const {
    return static_cast<int>(std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) { return l.level == level; }));
}

bool CapturingSink::Contains(std::string_view fragment) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}

Log::WorkerThread::WorkerThread() { t_isWorker = true; }

// Clears a flag, not a count: with nested markers, the first one destroyed unmarks the thread.
Log::WorkerThread::~WorkerThread() { t_isWorker = false; }

void Log::Write(LogLevel level, std::string_view text) {
    if (t_isWorker) {
        WorkerQueue& queue = Queue();
        const std::scoped_lock lock(queue.lock);
        queue.lines.push_back({level, std::string(text)});
        return;
    }
    WriteToSinks(level, text);
}

void Log::WriteQueued() {
    std::vector<LogLine> lines;
    {
        WorkerQueue& queue = Queue();
        const std::scoped_lock lock(queue.lock);
        if (queue.lines.empty()) return;
        // Swapping under the lock keeps it short: workers can go on queueing while the sinks
        // write, and their new lines wait for the next call.
        lines.swap(queue.lines);
    }
    for (const LogLine& line : lines) WriteToSinks(line.level, line.text);
}

// Only the pointer is kept, so the sink must be removed before it is destroyed; one added twice
// gets each line twice.
void Log::AddSink(LogSink* sink) { Sinks().push_back(sink); }

void Log::RemoveSink(LogSink* sink) { std::erase(Sinks(), sink); }

void Log::RemoveAllSinks() { Sinks().clear(); }

}  // namespace engine
