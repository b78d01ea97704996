/*
 * Tests a wrapper that stores a callable and can be called, moved, replaced and emptied. Ownership
 * is watched through a captured shared_ptr: the test's own pointer counts one and each live
 * capture one more, so a count of 2 means a single capture is alive and 1 means none.
 */
#include "engine/core/inplace_function.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace engine {
namespace {

TEST(InplaceFunction, CallsWithArgumentsAndReturnsTheResult) {
    int calls = 0;
    InplaceFunction<std::string(int, const std::string&)> join = [&calls](int n, const std::string& text) {
        ++calls;
        return std::to_string(n) + text;
    };
    EXPECT_EQ(join(7, "K"), "7K");
    EXPECT_EQ(calls, 1);
}

TEST(InplaceFunction, EmptyReadsFalseAndThrowsWhenCalled) {
    InplaceFunction<void()> empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty(), std::bad_function_call);
    InplaceFunction<void()> fromNull = nullptr;
    EXPECT_FALSE(fromNull);
}

TEST(InplaceFunction, MoveCarriesStateAndEmptiesTheSource) {
    auto shared = std::make_shared<int>(0);
    InplaceFunction<int()> source = [shared] { return ++*shared; };
    EXPECT_EQ(source(), 1);
    InplaceFunction<int()> moved = std::move(source);
    EXPECT_FALSE(source);  // NOLINT: reading the moved-from state is the point
    // Returning 2 shows that the moved callable carries on with the same counter.
    EXPECT_EQ(moved(), 2);
    // A source that kept its capture after the move would make this 3.
    EXPECT_EQ(shared.use_count(), 2);

    InplaceFunction<int()> assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned(), 3);
    EXPECT_EQ(shared.use_count(), 2);
}

TEST(InplaceFunction, DestroysCapturedStateExactlyOnce) {
    auto shared = std::make_shared<int>(0);
    {
        InplaceFunction<void()> first = [shared] {};
        InplaceFunction<void()> second = std::move(first);
        EXPECT_EQ(shared.use_count(), 2);
        second = [] {};  // replacing drops the old callable
        EXPECT_EQ(shared.use_count(), 1);
        second = [shared] {};
        EXPECT_EQ(shared.use_count(), 2);
        second.Reset();
        EXPECT_FALSE(second);
        EXPECT_EQ(shared.use_count(), 1);
        // Left full so that the destructor has a capture to drop at the closing brace.
        second = [shared] {};
    }
    EXPECT_EQ(shared.use_count(), 1);
}

TEST(InplaceFunction, MutableCallableKeepsItsStateBetweenCalls) {
    // The counter lives in the stored callable, so calling a copy of it each time would return 1
    // again.
    InplaceFunction<int(), 16> counter = [n = 0]() mutable { return ++n; };
    counter();
    EXPECT_EQ(counter(), 2);
}

}  // namespace
}  // namespace engine
