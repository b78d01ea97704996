#pragma once
// Which colliders may touch: contacts need a trigger on at least one side, and both colliders'
// filters must accept each other (categories and masks, as bits). Thousands of midges that are
// triggers themselves would otherwise report every midge they brush against.

#include <cstdint>

namespace engine {

struct ContactFilter {
    std::uint32_t category = 1;
    std::uint32_t mask = ~std::uint32_t{0};

    friend bool operator==(const ContactFilter&, const ContactFilter&) = default;
};

inline bool CanContact(bool triggerA, ContactFilter a, bool triggerB, ContactFilter b) {
    return (triggerA || triggerB) && (a.category & b.mask) != 0 && (b.category & a.mask) != 0;
}

}  // namespace engine
