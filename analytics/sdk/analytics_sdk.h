#pragma once
// Stand-in of the analytics SDK: design events (id, optional value, custom fields) and
// progression events (status, up to three progression levels, optional score, custom
// fields). Each event is written to the trace as "analytics" and appended as one JSON line to
// analytics_events.jsonl in the player's data directory (with none, to no file), in the form in
// which the real SDK would send it. A process plays attempts without end, so both are bounded: memory keeps the
// latest events only, and the log is rotated.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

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
    // A line that would take the log past the limit first moves the log to the rotated name,
    // replacing the one there: the two files hold at most twice the limit, the latest events.
    static constexpr std::string_view kRotatedEventLogName = "analytics_events.jsonl.1";
    static constexpr std::uintmax_t kEventLogLimitBytes = 256 * 1024;
    static constexpr std::size_t kKeptEvents = 64;

    static void Initialize();
    static bool IsInitialized();

    static void NewDesignEvent(std::string_view eventId, std::optional<float> value = std::nullopt,
                               const nlohmann::json& customFields = nlohmann::json::object());
    static void NewProgressionEvent(ProgressionStatus status, const ProgressionLevels& levels,
                                    std::optional<int> score = std::nullopt,
                                    const nlohmann::json& customFields = nlohmann::json::object());

    // The latest kKeptEvents events handed over since the runtime started, oldest first, in
    // wire form.
    static const std::deque<nlohmann::json>& SentEvents();

private:
    static void Send(nlohmann::json event);
    static void Reset();
};

std::string_view ToString(ProgressionStatus status);

}  // namespace midges
