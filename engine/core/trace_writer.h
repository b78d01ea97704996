#pragma once
// The trace of a run: one JSON object per line, {"frame": N, "event": "...", ...}, for every
// observable event. docs/trace.md lists the events and their fields. With no stream open,
// emitting costs one test; hot paths test Enabled() before building their fields.

#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>

namespace engine {

class TraceWriter {
public:
    void Open(std::ostream* out) { _out = out; }
    bool Enabled() const { return _out != nullptr; }
    // The frame that later lines carry: 0 before the first frame.
    void SetFrame(int frame) { _frame = frame; }
    int Frame() const { return _frame; }
    void Emit(std::string_view event, const nlohmann::json& fields = nlohmann::json::object()) {
        Write(_frame, event, fields);
    }
    void Write(int frame, std::string_view event, const nlohmann::json& fields);

private:
    std::ostream* _out = nullptr;
    int _frame = 0;
};

}  // namespace engine
