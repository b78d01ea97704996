/*
 * Tests a list that keeps up to two ints inside itself and moves to the heap when it grows past
 * them. The helpers fill and read lists of that one capacity, and the tests take them through
 * growth, moves, assignment, removal and clearing.
 */
#include "engine/core/inline_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

std::vector<int> Values(const InlineList<int, 2>& list) { return {list.begin(), list.end()}; }

InlineList<int, 2> Filled(int count) {
    InlineList<int, 2> list;
    for (int i = 0; i < count; ++i) list.push_back(i);
    return list;
}

// Across the step from inline to the heap, and with a heap block moved.
TEST(InlineList, KeepsItsValuesInOrderInlineAndOnTheHeap) {
    // 2 fills the inline space exactly and 3 is the first count to need the heap.
    for (const int count : {0, 1, 2, 3, 9}) {
        SCOPED_TRACE(count);
        InlineList<int, 2> list = Filled(count);
        EXPECT_EQ(list.OnHeap(), count > 2);
        std::vector<int> expected;
        for (int i = 0; i < count; ++i) expected.push_back(i);
        EXPECT_EQ(Values(list), expected);

        InlineList<int, 2> moved = std::move(list);
        EXPECT_EQ(Values(moved), expected);
        EXPECT_TRUE(list.empty());  // NOLINT: reading the moved-from state is the point
        EXPECT_FALSE(list.OnHeap());
        list.push_back(7);
        EXPECT_EQ(Values(list), std::vector<int>{7});
    }
}

TEST(InlineList, RemoveKeepsTheOrderOfTheOthersAndClearKeepsTheHeapBlock) {
    InlineList<int, 2> list = Filled(5);
    list.Remove(1);
    list.Remove(4);
    // 8 is not in the list, so removing it must change nothing.
    list.Remove(8);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 2, 3}));
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.OnHeap());

    InlineList<int, 2> assigned = Filled(1);
    assigned = Filled(4);
    EXPECT_EQ(Values(assigned), (std::vector<int>{0, 1, 2, 3}));
    // Assigning a short list over one on the heap gives the heap block up, unlike clear, which
    // keeps it.
    assigned = Filled(2);
    EXPECT_FALSE(assigned.OnHeap());
    EXPECT_EQ(Values(assigned), (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace engine
