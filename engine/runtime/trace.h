#pragma once
// The trace of a run: one JSON object per line, {"frame": N, "event": "...", ...}, for every
// observable event. docs/trace.md lists the events and their fields. With no trace open,
// emitting costs one test; hot paths test Trace::Enabled() before building their fields.

#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>

namespace engine {

class TraceWriter {
public:
    void Open(std::ostream* out) { _out = out; }
    bool Enabled() const { return _out != nullptr; }
    void Write(int frame, std::string_view event, const nlohmann::json& fields);

private:
    std::ostream* _out = nullptr;
};

class Trace {
public:
    static bool Enabled();
    static void Emit(std::string_view event, const nlohmann::json& fields = nlohmann::json::object());
};

}  // namespace engine
