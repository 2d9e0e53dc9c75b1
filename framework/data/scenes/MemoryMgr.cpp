#include "framework/data/scenes/MemoryMgr.h"

#include "platform/log/EngineLog.h"
#include "framework/core/log/Log.h"
#include "framework/data/resources/AssetBundleRes.h"
#include "framework/data/resources/ResLoader.h"
#include "framework/data/resources/ResMgr.h"
#include "platform/text/Text.h"

namespace Ostra {

namespace {

// One half of the check: `mark` above 70% of the limit, `warned` once the
// measure is over it.
void Check(float seventyMeasure, float limitMeasure, int32_t limit, bool& mark, bool& warned,
           const char* message) {
    // At or under 70% only the mark goes: a warning is armed again only by a
    // check between the mark and the limit.
    if (seventyMeasure <= 0.7f * static_cast<float>(limit)) {
        mark = false;
        return;
    }
    mark = true;
    if (limitMeasure <= static_cast<float>(limit)) {
        warned = false;
    } else if (!warned) {
        warned = true;
        Hostrun::EngineLog::Write(Hostrun::LogKind::Error,
                                  message + Hostrun::Text::ToString(limitMeasure) + "M");
    }
}

}  // namespace

void MemoryMgr::Init() {
    Log::i("InitMrmoryMgr");
}

float MemoryMgr::ByteToM(uint64_t byteCount) {
    return static_cast<float>(static_cast<double>(byteCount) / 1048576.0);
}

std::vector<std::string> MemoryMgr::GuiLines() const {
    if (!m_DisplayOnGUI) return {};
    const Hostrun::ProcessMemory m = Read();
    ResMgr* registry = ResMgr::Live();  // a read-out makes no registry
    return {
        Hostrun::Text::Format("Reserved：{0}M, TotalAllocated:{1}M", ByteToM(m.residentBytes),
                              ByteToM(m.allocatedBytes)),
        Hostrun::Text::Format("Heap：{0}M, HeadUsed:{1}M", ByteToM(m.heapBytes),
                              ByteToM(m.heapUsedBytes)),
        Hostrun::Text::Format("ResLoader:{0}, Res:{1}, AB:{2}", ResLoader::activeResLoaderCount(),
                              registry ? registry->totalResCount() : 0,
                              AssetBundleRes::s_ActiveCount),
    };
}

void MemoryMgr::MonitorMemorySize() {
    const Hostrun::ProcessMemory m = Read();
    // The 70% mark reads the resident set; the limit and the message the
    // allocated total, so the warning reports what was compared.
    Check(ByteToM(m.residentBytes), ByteToM(m.allocatedBytes), m_MaxMemoryUse, s_isFreeMemory,
          s_isFreeMemory2, "总内存超标告警 ！当前总内存使用量： ");
    Check(ByteToM(m.heapUsedBytes), ByteToM(m.heapUsedBytes), m_MaxHeapMemoryUse,
          s_isFreeHeapMemory, s_isFreeHeapMemory2, "堆内存超标告警 ！当前堆内存使用量： ");
}

}  // namespace Ostra
