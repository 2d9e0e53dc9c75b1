#pragma once
// The memory figures of this process, as a debug read-out shows them.
//
// There is one heap in a native program, the C allocator's, so the "heap"
// figures are the allocator's too: what it holds from the system and what of
// that is in use. Under a sanitizer the allocator figures are the
// sanitizer's view (often 0).
#include <cstdint>

namespace Hostrun {

struct ProcessMemory {
    uint64_t residentBytes = 0;   // in RAM now (/proc/self/statm)
    uint64_t allocatedBytes = 0;  // in use by allocations (mallinfo2)
    uint64_t heapBytes = 0;       // held by the allocator from the system
    uint64_t heapUsedBytes = 0;   // of which in use

    static ProcessMemory Read();
};

}  // namespace Hostrun
