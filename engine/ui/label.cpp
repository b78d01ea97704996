#include "engine/ui/label.h"

#include "engine/runtime/trace.h"
#include "engine/scene/scene_object.h"

namespace engine {

void Label::SetText(std::string_view text) {
    if (text == _text) return;
    _text = text;
    if (Trace::Enabled()) Trace::Emit("label", {{"object", Name()}, {"text", _text}});
}

}  // namespace engine
