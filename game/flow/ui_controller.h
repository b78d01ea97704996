#pragma once
// The game's HUD: the tap-to-start prompt, the in-play panel with its progress fill and level
// label, and the win and lose panels, switched by the game controller.

#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "game/state/game_state.h"

namespace midges {

class UIController final : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<UIController>& type);

    void SetLevelText(int level);
    // The win panel's score: the swarm brought to the finish and the best for the level, both as
    // the swarm's counter shows them; a new best reads "NEW BEST". Either label may be missing.
    void SetWinScore(std::string_view swarm, std::string_view best, bool newBest);
    // Sets the panel's active flag; StorePanel (and any other value) has no panel.
    void ActivePanel(bool isActive, UIPanels uIPanels);
    void StartProgressBar(float fill);

    // For observers: the panel's scene object (nullptr for StorePanel), the fill and the label.
    engine::SceneObject* Panel(UIPanels uIPanels) const;
    float ProgressFill() const { return _progressFillAmount->FillAmount(); }
    const std::string& LevelText() const { return _levelText->Text(); }

private:
    engine::Ref<engine::SceneObject> _winPanel;
    engine::Ref<engine::SceneObject> _losePanel;
    engine::Ref<engine::SceneObject> _gamePanel;
    engine::Ref<engine::SceneObject> _tapToStartPanel;
    engine::Ref<engine::Image> _progressFillAmount;
    engine::Ref<engine::TextLabel> _levelText;
    engine::Ref<engine::TextLabel> _winSwarmText;
    engine::Ref<engine::TextLabel> _winBestText;
};

}  // namespace midges
