#include "framework/core/input/KeyCodeTracker.h"

#include "framework/core/events/EventSystem.h"
#include "platform/scene/World.h"

namespace Ostra {

namespace {
double RealNow() {
    return Hostrun::World::Current()->realTime();
}
}  // namespace

KeyCodeTracker::PressKeyRecord::PressKeyRecord() : m_PressTime(RealNow()) {}

bool KeyCodeTracker::PressKeyRecord::canActionTime() const {
    return RealNow() - m_PressTime <= 2;
}

void KeyCodeTracker::ProcessKeyDown() {
    m_BackKeyDownInfo.Reset();
    EventSystem::S().Send(EngineEventID::BackKeyDown, {Hostrun::Boxed(&m_BackKeyDownInfo)});
    if (m_BackKeyDownInfo.IsProcess()) return;
    if (m_CurPressKeyRecord && m_CurPressKeyRecord->canActionTime()) {
        // The quick second press of a pair: nothing in the game asks for more.
        m_CurPressKeyRecord.reset();
        return;
    }
    // A first press, or one long after the last: a press of its own.
    m_CurPressKeyRecord.emplace();
    // A copy: the action may replace itself.
    if (Run<> action = m_DefaultProcessListener) action();
}

void KeyCodeTracker::LateUpdate() {
    if (Hostrun::World::Current()->input().GetKeyDown(Hostrun::KeyCode::Escape)) ProcessKeyDown();
}

}  // namespace Ostra
