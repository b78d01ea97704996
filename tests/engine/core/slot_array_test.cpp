// A slot array growing well past the size from which its chunks are carved from huge-page blocks:
// items stay where they were made, aligned, and apart from one another.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/slot_array.h"

namespace {

struct alignas(64) Wide : engine::Object {
    explicit Wide(uint32_t n) : number(n) {}
    uint32_t number;
    std::byte payload[150]{};
};

TEST(SlotArray, ItemsKeepTheirPlaceAlignmentAndValuesAcrossHugePageBlocks) {
    engine::SlotArray<Wide, 256> items;
    std::vector<Wide*> made;
    // About 6 MB of slots: small allocations first, then several blocks.
    for (uint32_t n = 0; n < 24'000; ++n) made.push_back(items.Emplace(n));
    for (uint32_t n = 0; n < made.size(); ++n) {
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(made[n]) % alignof(Wide), 0u) << "item " << n;
        ASSERT_EQ(made[n]->number, n) << "item " << n << " was overwritten";
    }
    uint32_t visited = 0;
    items.ForEach([&](Wide& item) { EXPECT_EQ(item.number, visited++); });
    EXPECT_EQ(visited, made.size());

    const engine::Ref<Wide> gone = made[20'000];
    items.Erase(made[20'000]);
    Wide* reused = items.Emplace(99u);
    EXPECT_EQ(reused, made[20'000]) << "the freed slot is reused";
    EXPECT_FALSE(gone.IsAlive());
    EXPECT_EQ(made[19'999]->number, 19'999u);
    EXPECT_EQ(made[20'001]->number, 20'001u);
}

}  // namespace
