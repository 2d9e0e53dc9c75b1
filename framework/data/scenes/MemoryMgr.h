#pragma once
// A debug read-out of memory use and resource counts, with over-limit
// warnings.
//
// The figures are the process's own (device/ProcessMemory.h): "reserved" is
// the resident set, "allocated" and the heap figures are the C allocator's,
// which stands in for the managed heap a native program does not have. The
// engine layer has no immediate-mode GUI yet: GuiLines() gives the three
// lines the read-out shows, and nothing draws them. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/app/MonoSingleton.h"
#include "platform/device/ProcessMemory.h"

namespace Ostra {

class MemoryMgr : public TMonoSingleton<MemoryMgr> {
  public:
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::MemoryMgr};

    // Logs "InitMrmoryMgr".
    void Init();
    // With m_DisplayOnGUI: the memory line, the heap line and the resource
    // counts; empty without.
    std::vector<std::string> GuiLines() const;
    // One check of the warnings: each is logged once when its measure goes
    // over its limit, and again only after a check has found the measure
    // back above 70% of the limit and at or under the limit (a check at or
    // under 70% does not arm it again).
    void MonitorMemorySize();
    // Bytes in megabytes (2^20 bytes).
    static float ByteToM(uint64_t byteCount);

    // Where the figures come from; the process's own when null.
    static void SetMemoryReaderForTests(Hostrun::ProcessMemory (*reader)()) { s_Reader = reader; }

    int32_t m_MaxMemoryUse = 170;     // megabytes
    int32_t m_MaxHeapMemoryUse = 50;  // megabytes
    bool m_DisplayOnGUI = true;

    // Set while the measure is above 70% of its limit (the first of each
    // pair) or above the limit and warned of (the second).
    static inline bool s_isFreeMemory = false;
    static inline bool s_isFreeMemory2 = false;
    static inline bool s_isFreeHeapMemory = false;
    static inline bool s_isFreeHeapMemory2 = false;

  private:
    static Hostrun::ProcessMemory Read() {
        return s_Reader ? s_Reader() : Hostrun::ProcessMemory::Read();
    }

    static inline Hostrun::ProcessMemory (*s_Reader)() = nullptr;
};

}  // namespace Ostra
