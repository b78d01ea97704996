#pragma once
// Plays an input script (app/input_script.h): each event is pushed just before the frame it
// names (pointer events through a finger), and written to the trace as `script_input`.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/frame_driver.h"
#include "app/input_script.h"

namespace midges_app {

class ScriptPlayer final : public FrameDriver {
public:
    // `source` names the script in log lines.
    ScriptPlayer(std::vector<ScriptEvent> events, std::string source);

    void BeforeFrame(engine::Runtime& runtime, int frame) override;
    void AfterRun(engine::Runtime& runtime) override;
    bool Finished() const override { return false; }

private:
    void Play(engine::Runtime& runtime, const ScriptEvent& event);
    // Where the finger touched for a pointer event or a click; empty for a click on no button.
    std::optional<engine::Vector2> Touch(engine::Runtime& runtime, const ScriptEvent& event) const;

    std::vector<ScriptEvent> _events;
    std::string _source;
    std::size_t _next = 0;
};

}  // namespace midges_app
