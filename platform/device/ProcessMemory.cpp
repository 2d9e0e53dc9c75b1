#include "platform/device/ProcessMemory.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace Hostrun {

ProcessMemory ProcessMemory::Read() {
    ProcessMemory m;
    // statm: total program size, then resident pages.
    uint64_t size = 0, resident = 0;
    if (std::ifstream statm("/proc/self/statm"); statm >> size >> resident) {
        long page = ::sysconf(_SC_PAGESIZE);
        m.residentBytes = resident * static_cast<uint64_t>(page > 0 ? page : 4096);
    }
    const struct mallinfo2 info = ::mallinfo2();
    // Large blocks are mapped on their own (hblkhd): held and in use alike.
    m.heapBytes = info.arena + info.hblkhd;
    m.heapUsedBytes = info.uordblks + info.hblkhd;
    m.allocatedBytes = m.heapUsedBytes;
    return m;
}

}  // namespace Hostrun
