/*
 * Merges an event's fields into one JSON object and appends it to the stream as a line.
 */
#include "engine/core/trace_writer.h"

namespace engine {

void TraceWriter::Write(int frame, std::string_view event, const nlohmann::json& fields) {
    if (_out == nullptr) return;
    nlohmann::json line = {{"frame", frame}, {"event", event}};
    if (fields.is_object()) {
        // A field named "frame" or "event" replaces the value set above.
        for (const auto& [key, value] : fields.items()) line[key] = value;
    }
    *_out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

}  // namespace engine
