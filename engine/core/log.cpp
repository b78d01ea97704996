#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// Lines may come from the preference store's writer thread as well as the frame thread.
std::mutex& SinkLock() {
    static std::mutex lock;
    return lock;
}

std::vector<LogSink*>& Sinks() {
    static std::vector<LogSink*> sinks;
    return sinks;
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
    std::fprintf(stderr, "[%s] %.*s\n", ToString(level).data(), static_cast<int>(text.size()), text.data());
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

void Log::Write(LogLevel level, std::string_view text) {
    const std::scoped_lock lock(SinkLock());
    auto& sinks = Sinks();
    if (sinks.empty()) {
        if (level != LogLevel::Info) ConsoleSink().Write(level, text);
        return;
    }
    for (LogSink* sink : sinks) sink->Write(level, text);
}

void Log::AddSink(LogSink* sink) {
    const std::scoped_lock lock(SinkLock());
    Sinks().push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    const std::scoped_lock lock(SinkLock());
    std::erase(Sinks(), sink);
}

void Log::RemoveAllSinks() {
    const std::scoped_lock lock(SinkLock());
    Sinks().clear();
}

}  // namespace engine
