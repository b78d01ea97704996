#pragma once
// The running runtime's trace (engine/core/trace_writer.h), for code that holds no world. With
// no runtime, or no trace open, emitting does nothing.

#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

class Trace {
public:
    static bool Enabled();
    static void Emit(std::string_view event, const nlohmann::json& fields = nlohmann::json::object());
};

}  // namespace engine
