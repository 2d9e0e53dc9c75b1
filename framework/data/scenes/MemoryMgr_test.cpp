/*
 * Feeds the memory read-out and its warnings with made-up figures. The fixture points the manager
 * at a fake reader, each test fills g_Reading and then asks for the lines or runs a check, and the
 * errors captured around a check show which warnings it raised. The warning flags are static and
 * outlive a test, so they are cleared before each one.
 */
#include "framework/data/scenes/MemoryMgr.h"

#include <gtest/gtest.h>

#include "framework/data/resources/ResLoader.h"
#include "platform/scene/World.h"
#include "platform/testing/AssetTestSupport.h"

using namespace Ostra;
using Hostrun::LogKind;
using Hostrun::ProcessMemory;
using Hostrun::Testing::LogCapture;

namespace {

constexpr uint64_t MB = 1048576;
ProcessMemory g_Reading;
ProcessMemory FakeReading() {
    return g_Reading;
}

class MemoryMgrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MonoSingleton::isApplicationQuit(false);
        MemoryMgr::SetMemoryReaderForTests(&FakeReading);
        MemoryMgr::s_isFreeMemory = MemoryMgr::s_isFreeMemory2 = false;
        MemoryMgr::s_isFreeHeapMemory = MemoryMgr::s_isFreeHeapMemory2 = false;
        memory = MemoryMgr::S();
    }
    // The reader is static too: without this, later tests in the same process would go on reading
    // g_Reading.
    void TearDown() override { MemoryMgr::SetMemoryReaderForTests(nullptr); }

    Hostrun::World world;
    MemoryMgr* memory = nullptr;
};

TEST_F(MemoryMgrTest, ReadOutShowsMegabytesAndCounts) {
    // In order: resident, allocated, heap size, heap in use. 5 * MB / 2 must come out as 2.5M and
    // MB / 4 as 0.25M, so the conversion has to keep fractions.
    g_Reading = {MB, 5 * MB / 2, 3 * MB, MB / 4};
    Ostra::ResLoader* loader = Ostra::ResLoader::Allocate("read-out");
    // Taken after Allocate, so it counts this loader and whatever others are active; the expected
    // text does not depend on earlier tests.
    const std::string loaders = std::to_string(Ostra::ResLoader::activeResLoaderCount());
    EXPECT_EQ(
        memory->GuiLines(),
        (std::vector<std::string>{"Reserved：1M, TotalAllocated:2.5M", "Heap：3M, HeadUsed:0.25M",
                                  "ResLoader:" + loaders + ", Res:0, AB:0"}));
    loader->Recycle2Cache();
    memory->m_DisplayOnGUI = false;
    EXPECT_TRUE(memory->GuiLines().empty());
    // The process's own figures are there to read.
    EXPECT_GT(ProcessMemory::Read().residentBytes, 0u);
}

TEST_F(MemoryMgrTest, EachWarningIsLoggedOncePerCrossing) {
    memory->m_MaxMemoryUse = 100;
    memory->m_MaxHeapMemoryUse = 50;
    struct Row {
        const char* what;
        uint64_t resident, allocated, heapUsed;  // megabytes
        size_t totalWarnings, heapWarnings;      // new ones after this check
    };
    // The marks are 70 for the total and 35 for the heap. Resident stays at 80, below the limit of
    // 100, in the rows that warn, so it is the allocated figure (120, then 110) that is held
    // against the limit.
    const Row rows[] = {
        {"under 70%", 60, 60, 30, 0, 0},
        {"over 70%, under the limits", 80, 90, 40, 0, 0},
        {"over both limits", 80, 120, 60, 1, 1},
        {"still over: not again", 80, 130, 70, 0, 0},
        {"back under the limits", 80, 90, 40, 0, 0},
        {"over again", 80, 110, 55, 1, 1},
        {"far under: the warnings are not armed again", 10, 10, 10, 0, 0},
        {"over once more: still not again", 80, 110, 55, 0, 0},
        {"between the mark and the limits: armed again", 80, 90, 40, 0, 0},
        {"over after that", 80, 110, 55, 1, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        g_Reading = {r.resident * MB, r.allocated * MB, 0, r.heapUsed * MB};
        LogCapture errors(LogKind::Error);
        memory->MonitorMemorySize();
        size_t total = 0, heap = 0;
        for (const std::string& line : errors.lines) {
            if (line == "总内存超标告警 ！当前总内存使用量： " + std::to_string(r.allocated) + "M")
                ++total;
            if (line == "堆内存超标告警 ！当前堆内存使用量： " + std::to_string(r.heapUsed) + "M")
                ++heap;
        }
        // An error that is neither warning fails here. The message is built only on failure, when
        // there is at least one line, so front() has something to return.
        EXPECT_EQ(errors.lines.size(), total + heap) << errors.lines.front();
        EXPECT_EQ(total, r.totalWarnings);
        EXPECT_EQ(heap, r.heapWarnings);
    }
}

// The same rule seen from whole runs of checks of one measure against its
// limit: over, far under, over warns once; over, just under, over twice.
TEST_F(MemoryMgrTest, OnlyACheckBetweenTheMarkAndTheLimitArmsTheWarningAgain) {
    memory->m_MaxMemoryUse = 100;
    memory->m_MaxHeapMemoryUse = 100;
    struct Run {
        std::vector<uint64_t> percents;
        size_t warnings;  // of each kind
    };
    // Both limits are 100, so one percentage drives both measures and each warning counts twice: 2
    // lines for the first run, 4 for the second. 20 is under the mark of 70 and does not arm the
    // warnings again; 85 does.
    for (const Run& run : {Run{{120, 20, 120}, 1}, Run{{120, 85, 120}, 2}}) {
        // The run before ends over its limits with the flags set, which would silence the first
        // 120 of this one.
        MemoryMgr::s_isFreeMemory = MemoryMgr::s_isFreeMemory2 = false;
        MemoryMgr::s_isFreeHeapMemory = MemoryMgr::s_isFreeHeapMemory2 = false;
        LogCapture errors(LogKind::Error);
        for (uint64_t percent : run.percents) {
            g_Reading = {percent * MB, percent * MB, 0, percent * MB};
            memory->MonitorMemorySize();
        }
        EXPECT_EQ(errors.lines.size(), 2 * run.warnings) << ::testing::PrintToString(run.percents);
    }
}

}  // namespace
