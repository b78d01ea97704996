/*
 * Stores new label text and emits a trace event for it, returning early on equal text so that
 * rewriting the same value adds no event.
 */
#include "engine/ui/label.h"

#include "engine/core/trace_writer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"

namespace engine {

void Label::SetText(std::string_view text) {
    if (text == _text) return;
    _text = text;
    TraceWriter* trace = GetObject().GetWorld().GetServices().Find<TraceWriter>();
    if (trace != nullptr && trace->Enabled()) {
        trace->Emit("label", {{"object", Name()}, {"text", _text}});
    }
}

}  // namespace engine
