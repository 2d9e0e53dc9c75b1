/*
 * Turns held keys into callbacks: LateUpdate asks each monitor to compare its key with the flag it
 * kept from the last check, then calls what comes back. While disabled no flag changes, so an end
 * can come late.
 */
#include "framework/core/input/KeyboardInputter.h"

#include "platform/scene/World.h"

namespace Ostra {

Run<> KeyboardInputter::KeyCodeMonitor::Check(const Hostrun::InputState& input) {
    if (input.GetKey(m_KeyCode)) {
        if (m_IsPrecessing) return m_PrecessingDelegate;
        m_IsPrecessing = true;
        return m_BeginDelegate;
    }
    // Held for three checks, then let go: begin, processing, processing, end, then null.
    if (!m_IsPrecessing) return nullptr;
    m_IsPrecessing = false;
    return m_EndDelegate;
}

void KeyboardInputter::RegisterKeyCodeMonitor(Hostrun::KeyCode keyCode, Run<> begin, Run<> end,
                                              Run<> processing) {
    AddKeyCodeMonitor(keyCode, std::move(begin), std::move(end), std::move(processing));
}

void KeyboardInputter::AddKeyCodeMonitor(Hostrun::KeyCode keyCode, Run<> begin, Run<> end,
                                         Run<> processing) {
    m_MonitorList.emplace_back(keyCode, std::move(begin), std::move(end), std::move(processing));
}

void KeyboardInputter::LateUpdate() {
    if (!m_IsEnable || m_MonitorList.empty()) return;
    const Hostrun::InputState& input = Hostrun::World::Current()->input();
    // Testing before the decrement lets the unsigned index stop at 0 without wrapping.
    for (size_t i = m_MonitorList.size(); i-- > 0;) {
        // A callback may register or release monitors: no reference is kept
        // across it.
        if (i >= m_MonitorList.size()) continue;
        // The flag is already updated when the callback runs.
        if (Run<> call = m_MonitorList[i].Check(input)) call();
    }
}

}  // namespace Ostra
