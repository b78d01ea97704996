#pragma once
// Counts heap allocations of the whole benchmark binary (global operator new is replaced in
// counting_allocator.cpp), so a benchmark can assert how many a measured step made.

#include <cstddef>
#include <cstdint>

namespace bench_support {

struct AllocationCounts {
    uint64_t allocations = 0;
    int64_t bytesInUse = 0;
};

AllocationCounts CurrentAllocations();

}  // namespace bench_support
