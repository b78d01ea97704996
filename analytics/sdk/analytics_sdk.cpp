/*
 * Builds each event as a JSON object and passes it through Send, which emits it to the trace,
 * appends it to the log file and keeps it in memory, in that order. The initialized flag and the
 * kept events share one process-wide state, which Reset clears at runtime teardown. Sending does
 * not check the flag, so events sent before Initialize are recorded as well. A log file that is
 * full or cannot be opened costs only its line: the trace and memory still get the event.
 */
#include "analytics/sdk/analytics_sdk.h"

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/private_files.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/time.h"
#include "engine/runtime/trace.h"

namespace midges {
namespace {

struct SdkState {
    bool initialized = false;
    std::deque<nlohmann::json> sent;
};

SdkState& State() {
    static SdkState state;
    return state;
}

// Empty text becomes JSON null, so a progression level that is not given still appears in the
// event under its key.
nlohmann::json OptionalText(const std::string& text) {
    return text.empty() ? nlohmann::json() : nlohmann::json(text);
}

// False, with a warning, when the log is full and cannot be rotated: the line is then dropped
// rather than let the log grow without bound.
bool MakeRoomInEventLog(const std::filesystem::path& file, std::size_t lineBytes) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // A file that does not exist yet makes file_size report an error and counts as having room. An
    // empty file takes a line of any length, since rotating it would gain nothing. With the limit
    // of 262144 bytes, a file of 262000 bytes takes a line of 144 bytes but is rotated for one of
    // 145.
    if (error || size == 0 || size + lineBytes <= AnalyticsSdk::kEventLogLimitBytes) return true;
    const std::filesystem::path rotated = file.parent_path() / AnalyticsSdk::kRotatedEventLogName;
    std::filesystem::rename(file, rotated, error);
    if (!error) return true;
    engine::Log::Warning("AnalyticsSdk: [{}] is full and cannot be moved to [{}] ({}); event not logged",
                         file.string(), rotated.string(), error.message());
    return false;
}

void AppendToEventLog(const nlohmann::json& event) {
    const std::filesystem::path& folder = engine::Application::DataDirectory();
    // Without a data directory nothing is written to disk: the working directory is not the player's.
    if (folder.empty()) return;
    std::error_code error;
    engine::CreatePrivateDirectories(folder, error);
    const std::filesystem::path file = folder / AnalyticsSdk::kEventLogName;
    // The frame number goes into a copy, so the event kept for SentEvents has no such field.
    nlohmann::json line = event;
    line["frame"] = engine::Time::FrameCount();
    // The newline is part of the text, so it counts towards the size checked next.
    const std::string text = line.dump() + '\n';
    if (!MakeRoomInEventLog(file, text.size())) return;
    engine::CreatePrivateFile(file, error);  // a failure shows when it is opened
    std::ofstream out(file, std::ios::app);
    if (!out) {
        engine::Log::Warning("AnalyticsSdk: [{}] cannot be opened for appending; event not logged",
                             file.string());
        return;
    }
    out << text;
}

}  // namespace

std::string_view ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the enumeration, such as one made by a cast.
    return "unknown";
}

void AnalyticsSdk::Initialize() {
    engine::Runtime::AtTeardown(&AnalyticsSdk::Reset);
    State().initialized = true;
}

bool AnalyticsSdk::IsInitialized() {
    return State().initialized;
}

void AnalyticsSdk::NewDesignEvent(std::string_view eventId, std::optional<float> value,
                                  const nlohmann::json& customFields) {
    Send({{"kind", "design"},
          {"eventId", eventId},
          {"value", value ? nlohmann::json(*value) : nlohmann::json()},
          {"customFields", customFields}});
}

void AnalyticsSdk::NewProgressionEvent(ProgressionStatus status, const ProgressionLevels& levels,
                                       std::optional<int> score, const nlohmann::json& customFields) {
    Send({{"kind", "progression"},
          {"status", ToString(status)},
          {"progression01", levels.progression01},
          {"progression02", OptionalText(levels.progression02)},
          {"progression03", OptionalText(levels.progression03)},
          {"score", score ? nlohmann::json(*score) : nlohmann::json()},
          {"customFields", customFields}});
}

// The reference is to the live deque: later sends and the teardown change what the caller sees
// through it.
const std::deque<nlohmann::json>& AnalyticsSdk::SentEvents() {
    return State().sent;
}

void AnalyticsSdk::Send(nlohmann::json event) {
    // Registered here as well as in Initialize, because an event sent without Initialize also
    // leaves state to clear.
    engine::Runtime::AtTeardown(&AnalyticsSdk::Reset);
    engine::Trace::Emit("analytics", event);
    AppendToEventLog(event);
    std::deque<nlohmann::json>& sent = State().sent;
    // With 64 events kept, the oldest leaves before the new one enters, so the deque never holds
    // more than 64.
    if (sent.size() == kKeptEvents) sent.pop_front();
    // Moved from last, once the trace and the file have read the event.
    sent.push_back(std::move(event));
}

void AnalyticsSdk::Reset() {
    State() = SdkState();
}

}  // namespace midges
