#pragma once
// Counts heap allocations of the whole binary that links it (global operator new is replaced in
// counting_allocator.cpp), so a test or a benchmark can tell how many a measured step made.

#include <cstddef>
#include <cstdint>

namespace allocation_support {

struct AllocationCounts {
    uint64_t allocations = 0;
    int64_t bytesInUse = 0;
};

AllocationCounts CurrentAllocations();

}  // namespace allocation_support
