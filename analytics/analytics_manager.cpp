/*
 * Turns game moments into analytics calls: the Send methods first write a log line and then hand
 * the event to AnalyticsSdk, with a level passed as the text from LevelName. Awake claims the
 * single instance and, if that succeeds, sends the game-start event. The hide flags affect the log
 * line alone; the event goes out either way.
 */
#include "analytics/analytics_manager.h"

#include <fmt/format.h>

#include "analytics/sdk/analytics_sdk.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/world.h"

namespace midges {
namespace {

// Level 3 becomes "level_3"; the number is used as the caller gives it, with no shift between
// counting from zero and from one.
std::string LevelName(int level) {
    return fmt::format("level_{}", level);
}

}  // namespace

void AnalyticsManager::Describe(engine::TypeBuilder<AnalyticsManager>& type) {
    type.Field("HideLogsInEditor", &AnalyticsManager::HideLogsInEditor)
        .Field("HideLogsOnDevice", &AnalyticsManager::HideLogsOnDevice);
}

void AnalyticsManager::Awake() {
    // When the claim fails the method ends here, so a refused duplicate sends no second
    // game_start.
    if (!Claim({.refuse = engine::ClaimRules::Refuse::WhileAlive,
                .removal = engine::ClaimRules::Removal::DestroyComponent,
                .keepAcrossScenes = false}))
        return;
    SendGameStartEvent();
}

void AnalyticsManager::SendGameStartEvent() {
    WriteLog("GameStart");
    AnalyticsSdk::NewDesignEvent("game_start");
}

void AnalyticsManager::SendLevelStartEvent(int level) {
    WriteLog("LevelStart:" + LevelName(level));
    AnalyticsSdk::NewProgressionEvent(ProgressionStatus::Start, {LevelName(level), {}, {}});
}

void AnalyticsManager::SendLevelCompleteEvent(int level) {
    WriteLog("LevelComplete:" + LevelName(level));
    AnalyticsSdk::NewProgressionEvent(ProgressionStatus::Complete, {LevelName(level), {}, {}});
}

void AnalyticsManager::SendLevelFailEvent(int level) {
    WriteLog("LevelFail:" + LevelName(level));
    AnalyticsSdk::NewProgressionEvent(ProgressionStatus::Fail, {LevelName(level), {}, {}});
}

void AnalyticsManager::WriteLog(std::string_view label) const {
    // One flag applies per run: in the editor HideLogsOnDevice is ignored, elsewhere
    // HideLogsInEditor is.
    const bool hidden = engine::Application::IsEditor() ? HideLogsInEditor : HideLogsOnDevice;
    if (!hidden) engine::Log::Info("***AnalyticsManager: Send event - \"{}\"", label);
}

}  // namespace midges
