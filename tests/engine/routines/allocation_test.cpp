// Once warmed up, starting, waiting, nesting and stopping routines allocates nothing: frames come
// from the pool and the wait lists keep their capacity. This binary links the counting operator new.

#include <gtest/gtest.h>

#include <array>
#include "frame_driver.h"
#include "support/allocations/counting_allocator.h"

namespace engine::testing {
namespace {

Routine Child(int frameCount) {
    for (int i = 0; i < frameCount; ++i) co_await NextFrame();
}

Routine Mixed(FrameDriver& frames, int kind, RoutineHandle previous) {
    switch (kind) {
        case 0:
            for (int i = 0; i < 3; ++i) co_await NextFrame();
            break;
        case 1:
            co_await EndOfFrame();
            co_await EndOfFrame();
            break;
        case 2:
            co_await WaitSeconds(0.5f);
            break;
        case 3:
            co_await WaitSecondsRealtime(0.25f);
            break;
        case 4:
            co_await WaitUntil([&frames] { return frames.Now().frame % 3 == 0; });
            break;
        case 5:
            co_await Child(2);
            break;
        case 6:
            co_await previous;
            break;
    }
    co_await NextFrame();
}

// The same mix of routines every round: every kind of wait, nesting, handle waits, routines that
// end by themselves, by Stop and by StopAll.
void Round(FrameDriver& frames, TestOwner& first, TestOwner& second) {
    std::array<RoutineHandle, 70> handles;
    for (int i = 0; i < static_cast<int>(handles.size()); ++i) {
        TestOwner& owner = i % 2 == 0 ? first : second;
        handles[i] = frames.routines.Start(owner.Owner(),
                                           Mixed(frames, i % 7, i > 0 ? handles[i - 1] : RoutineHandle()));
    }
    frames.RunFrames(2);
    for (int i = 0; i < static_cast<int>(handles.size()); i += 5) frames.routines.Stop(handles[i]);
    frames.routines.StopAll(&first);
    frames.RunFrames(3);
    frames.routines.StopAll(&second);
}

TEST(RoutineAllocation, NothingIsAllocatedOnceWarm) {
    TestOwner first;
    TestOwner second;
    FrameDriver frames;
    const uint64_t cold = allocation_support::CurrentAllocations().allocations;
    Round(frames, first, second);
    ASSERT_GT(allocation_support::CurrentAllocations().allocations, cold) << "the counting operator new is not in use";
    for (int i = 0; i < 3; ++i) Round(frames, first, second);

    const uint64_t before = allocation_support::CurrentAllocations().allocations;
    for (int i = 0; i < 4; ++i) Round(frames, first, second);
    EXPECT_EQ(allocation_support::CurrentAllocations().allocations - before, 0u);
}

}  // namespace
}  // namespace engine::testing
