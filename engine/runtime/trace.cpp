/*
 * Passes events to the current runtime's trace, checking first that a runtime exists.
 */
#include "engine/runtime/trace.h"

#include "engine/core/trace_writer.h"
#include "engine/runtime/runtime.h"

namespace engine {

bool Trace::Enabled() { return Runtime::Exists() && Runtime::Current().GetTrace().Enabled(); }

// Callers build `fields` before this check runs; test Enabled() first when that is costly.
void Trace::Emit(std::string_view event, const nlohmann::json& fields) {
    if (Runtime::Exists()) Runtime::Current().GetTrace().Emit(event, fields);
}

}  // namespace engine
