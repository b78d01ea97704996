#pragma once
// The engine's log: information, warning and error lines, fanned out to sinks
// (the console, a capturing sink for tests, the trace of a headless run).

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view ToString(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

// Writes "[warning] text" lines to stderr, for the lines at `least` or above.
class ConsoleSink final : public LogSink {
public:
    explicit ConsoleSink(LogLevel least = LogLevel::Warning) : _least(least) {}
    void Write(LogLevel level, std::string_view text) override;

private:
    LogLevel _least;
};

// Keeps every line, for tests.
class CapturingSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view text) override;
    const std::vector<LogLine>& Lines() const { return _lines; }
    // How many captured lines have exactly this text (at any level).
    int Count(std::string_view text) const;
    int Count(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<LogLine> _lines;
};

// The process-wide log. The runtime installs its sinks; with no sink attached the
// console receives warnings and errors so nothing is lost silently.
//
// Sinks, and the streams they write to, belong to the main thread. A line written on a worker
// thread (one that holds a WorkerThread) waits in a queue until the main thread calls
// WriteQueued: the runtime does at the start of each frame and when it is torn down.
class Log {
public:
    // Marks the calling thread as a worker for the object's lifetime.
    class WorkerThread {
    public:
        WorkerThread();
        ~WorkerThread();
        WorkerThread(const WorkerThread&) = delete;
        WorkerThread& operator=(const WorkerThread&) = delete;
    };

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    template <class... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    static void Write(LogLevel level, std::string_view text);
    // Writes the queued lines of worker threads to the sinks, in the order they were queued.
    static void WriteQueued();

    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    static void RemoveAllSinks();
};

}  // namespace engine
