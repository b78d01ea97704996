/*
 * Formats the message once at construction, leaving out an empty pointer, and keeps the parts so
 * that Within can build a longer one.
 */
#include "engine/scene/data_error.h"

#include <fmt/format.h>

namespace engine {

DataError::DataError(std::string_view file, std::string_view pointer, std::string_view problem)
    : std::runtime_error(pointer.empty() ? fmt::format("{}: {}", file, problem)
                                         : fmt::format("{}:{}: {}", file, pointer, problem)),
      _file(file),
      _pointer(pointer),
      _problem(problem) {}

// "/1" within "/position" becomes "/position/1".
DataError DataError::Within(std::string_view outer) const {
    return DataError(_file, std::string(outer) + _pointer, _problem);
}

}  // namespace engine
