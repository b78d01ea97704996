#pragma once
// A runtime with the UI and render types registered, a 1080 x 1920 screen, and helpers that
// build small canvases.

#include <string>
#include <vector>

#include "engine/render/display.h"
#include "engine/render/render_types.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_types.h"
#include "support/runtime_fixture.h"

namespace ui_tests {

// Records clicks that reach it as "name" lines in a shared log.
class ClickProbe : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ClickProbe>& type) {
        type.Field("name", &ClickProbe::name);
        type.Operation("Note", &ClickProbe::Note);
    }
    void OnClick() { Log().push_back(name + ":OnClick"); }
    void Note(const std::string& text) { Log().push_back(name + ":" + text); }

    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }

    std::string name = "probe";
};

class UiTest : public testing_support::RuntimeTest {
protected:
    UiTest() {
        engine::RegisterUiTypes();
        engine::RegisterRenderTypes();
        engine::ComponentTypes::Of<ClickProbe>();
        ClickProbe::Log().clear();
        World().GetServices().Local<engine::Display>() = {1080, 1920};
    }

    // An overlay canvas whose units are the screen's pixels.
    engine::Canvas& PixelCanvas(const char* name = "Canvas") {
        auto& canvas = World().CreateObject(name).AddComponent<engine::Canvas>();
        canvas.referenceResolution = {1080, 1920};
        return canvas;
    }

    // An element centred at `center` (pixels from the parent's bottom left) of `size`.
    engine::RectTransform& Element(const char* name, engine::SceneObject& parent, engine::Vector2 center,
                                   engine::Vector2 size) {
        auto& object = World().CreateObject(name);
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.anchoredPosition = center;
        rect.sizeDelta = size;
        return rect;
    }

    engine::Button& ButtonAt(const char* name, engine::SceneObject& parent, engine::Vector2 center,
                             engine::Vector2 size = {200, 100}) {
        return Element(name, parent, center, size).GetObject().AddComponent<engine::Button>();
    }
};

}  // namespace ui_tests
