#pragma once
// The game's analytics events: the game start (sent by the manager itself when it is
// created) and the start, completion and failure of each level, each with a log line that
// can be switched off for editor runs and for device runs separately.

#include <string_view>

#include "engine/core/handle.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/single_instance.h"

namespace midges {

class AnalyticsManager final : public engine::Component,
                               public engine::SingleInstance<AnalyticsManager> {
public:
    static void Describe(engine::TypeBuilder<AnalyticsManager>& type);

    // The live manager, or nullptr.
    static AnalyticsManager* Instance() { return SingleInstance::Instance(); }

    void Awake();

    void SendGameStartEvent();
    void SendLevelStartEvent(int level);
    void SendLevelCompleteEvent(int level);
    void SendLevelFailEvent(int level);

    bool HideLogsInEditor = false;
    bool HideLogsOnDevice = false;

private:
    void WriteLog(std::string_view label) const;

};

}  // namespace midges
