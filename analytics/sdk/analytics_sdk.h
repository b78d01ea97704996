#pragma once
// Stand-in of the analytics SDK: design events (id, optional value, custom fields) and
// progression events (status, up to three progression levels, optional score, custom
// fields). Each event is kept in memory, written to the trace as "analytics" and appended
// as one JSON line to analytics_events.jsonl in the player's data directory, in the form in
// which the real SDK would send it.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace midges {

enum class ProgressionStatus { Start, Complete, Fail };

struct ProgressionLevels {
    std::string progression01;
    std::string progression02;  // empty: not given
    std::string progression03;
};

class AnalyticsSdk {
public:
    static constexpr std::string_view kEventLogName = "analytics_events.jsonl";

    static void Initialize();
    static bool IsInitialized();

    static void NewDesignEvent(std::string_view eventId, std::optional<float> value = std::nullopt,
                               const nlohmann::json& customFields = nlohmann::json::object());
    static void NewProgressionEvent(ProgressionStatus status, const ProgressionLevels& levels,
                                    std::optional<int> score = std::nullopt,
                                    const nlohmann::json& customFields = nlohmann::json::object());

    // Every event handed over since the runtime started, in wire form.
    static const std::vector<nlohmann::json>& SentEvents();

private:
    static void Send(nlohmann::json event);
    static void Reset();
};

std::string_view ToString(ProgressionStatus status);

}  // namespace midges
