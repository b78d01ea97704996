// An input script's text parsed into pointer events: events in order of their frames, or
// midges_app::InputScriptError naming the line; a line past the longest is refused as it is read.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/input_script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::istringstream in{std::string(fuzz_support::Bytes(data, size))};
    std::vector<midges_app::ScriptEvent> events;
    try {
        events = midges_app::ParseInputScript(in, "fuzz.txt");
    } catch (const midges_app::InputScriptError&) {
        return 0;
    }
    for (std::size_t i = 1; i < events.size(); ++i) {
        if (events[i].frame < events[i - 1].frame || events[i].line <= events[i - 1].line) std::abort();
    }
    return 0;
}
