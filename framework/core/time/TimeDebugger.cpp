/*
 * Records named, nested time spans and dumps the slow ones as a single log warning. Begin pushes
 * an open item, End moves the latest open one to the closed list and stamps its end there, and
 * Dump reads only closed items, so a span still open does not show up. Inner spans close first and
 * therefore come before the span around them.
 */
#include "framework/core/time/TimeDebugger.h"

#include "platform/text/DateTime.h"
#include "framework/core/log/Log.h"
#include "platform/text/Text.h"

namespace Ostra {

TimeDebugger& TimeDebugger::S() {
    static TimeDebugger total("Total");
    return total;
}

TimeDebugger::TimeItem& TimeDebugger::Begin(std::string name) {
    m_BeginTimeLists.push_back(TimeItem{std::move(name), Hostrun::LocalNowTicks(), 0});
    return m_BeginTimeLists.back();
}

void TimeDebugger::End() {
    if (m_BeginTimeLists.empty()) return;
    // Moving the node keeps references to the item valid.
    m_EndTimeLists.splice(m_EndTimeLists.end(), m_BeginTimeLists, std::prev(m_BeginTimeLists.end()));
    m_EndTimeLists.back().endTime = Hostrun::LocalNowTicks();
}

void TimeDebugger::Reset() {
    m_BeginTimeLists.clear();
    m_EndTimeLists.clear();
}

void TimeDebugger::Dump(int32_t min) const {
    if (!SHOW_LOG) return;
    std::string text = "Begin Dump Time Debugger :" + m_Name + "\n\n";
    for (const TimeItem& item : m_EndTimeLists) {
        // Whole milliseconds against a strict bound: with min 5, a span of 59,999 ticks counts as
        // 5 ms and is left out, while 60,000 ticks is listed.
        if (item.passTime() <= min) continue;
        text += Hostrun::Text::Format("#      {2}: [PassTime:{0}, PassTicks:{1}]", item.passTime(), item.passTicks(),
                                      item.name);
        text += '\n';
    }
    text += "\nEnd Dump Time Debugger :" + m_Name + "\n";
    Log::w(text);
}

}  // namespace Ostra
