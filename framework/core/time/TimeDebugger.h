#pragma once
// Named begin/end timing records that nest, with a text dump.
#include <cstdint>
#include <list>
#include <string>

namespace Ostra {

class TimeDebugger {
public:
    struct TimeItem {
        std::string name;
        // 100 ns ticks of the local wall clock.
        int64_t beginTime = 0;
        int64_t endTime = 0;
        int64_t passTicks() const { return endTime - beginTime; }
        // Whole milliseconds, truncated.
        int64_t passTime() const { return passTicks() / 10000; }
    };

    static inline bool SHOW_LOG = true;

    // The shared instance "Total".
    static TimeDebugger& S();

    explicit TimeDebugger(std::string name) : m_Name(std::move(name)) {}

    // The item stays where the reference points until Reset.
    TimeItem& Begin(std::string name);
    // Closes the most recently begun open item; nothing when none is open.
    void End();
    void Reset();
    // One warning listing the closed items that took more than `min` ms, in
    // closing order.
    void Dump(int32_t min) const;

    const std::string& name() const { return m_Name; }
    const std::list<TimeItem>& openItems() const { return m_BeginTimeLists; }
    const std::list<TimeItem>& closedItems() const { return m_EndTimeLists; }

private:
    std::string m_Name;
    std::list<TimeItem> m_BeginTimeLists;  // a stack: the back is the latest
    std::list<TimeItem> m_EndTimeLists;
};

}  // namespace Ostra
