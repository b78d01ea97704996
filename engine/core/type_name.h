#pragma once
// The short class name of a type ("Gate" for midges::Gate), worked out at compile time,
// so that component types register under their class name without repeating it.

#include <string_view>

namespace engine {

template <class T>
constexpr std::string_view TypeName() {
    std::string_view name = __PRETTY_FUNCTION__;
    // "... TypeName() [with T = ns::Type; ...]" (gcc) or "... [T = ns::Type]" (clang)
    const auto start = name.find("T = ") + 4;
    auto end = name.find_first_of(";]", start);
    name = name.substr(start, end - start);
    const auto template_start = name.find('<');
    const auto scope = name.substr(0, template_start).rfind("::");
    if (scope != std::string_view::npos) name.remove_prefix(scope + 2);
    return name;
}

}  // namespace engine
