#pragma once
// Parsing the text of a data file or record: the general JSON library, with its faults turned
// into engine::DataError naming the file and, for a number too large to hold, the JSON pointer
// of the member that has it ("assets/x.json:/objects/0/position/1: number overflow ...").

#include <string_view>

#include "engine/scene/fields.h"

namespace engine {

Json ParseDataText(std::string_view text, std::string_view file);

}  // namespace engine
