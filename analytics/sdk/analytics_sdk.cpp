#include "analytics/sdk/analytics_sdk.h"

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/trace.h"

namespace midges {
namespace {

struct SdkState {
    bool initialized = false;
    std::vector<nlohmann::json> sent;
};

SdkState& State() {
    static SdkState state;
    return state;
}

nlohmann::json OptionalText(const std::string& text) {
    return text.empty() ? nlohmann::json() : nlohmann::json(text);
}

void AppendToEventLog(const nlohmann::json& event) {
    const std::filesystem::path& folder = engine::Runtime::Current().DataDirectory();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = folder / AnalyticsSdk::kEventLogName;
    std::ofstream out(file, std::ios::app);
    if (!out) {
        engine::Log::Warning("AnalyticsSdk: [{}] cannot be opened for appending; event kept in memory only",
                             file.string());
        return;
    }
    nlohmann::json line = event;
    line["frame"] = engine::Runtime::Current().GetClock().FrameCount();
    out << line.dump() << '\n';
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

const std::vector<nlohmann::json>& AnalyticsSdk::SentEvents() {
    return State().sent;
}

void AnalyticsSdk::Send(nlohmann::json event) {
    engine::Runtime::AtTeardown(&AnalyticsSdk::Reset);
    engine::Trace::Emit("analytics", event);
    AppendToEventLog(event);
    State().sent.push_back(std::move(event));
}

void AnalyticsSdk::Reset() {
    State() = SdkState();
}

}  // namespace midges
