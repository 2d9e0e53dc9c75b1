/*
 * Undoes a helper's recorded registrations on its bus, and lets the helper be reset for another
 * owner.
 */
#include "framework/core/events/EventRegisterHelper.h"

#include <stdexcept>

namespace Ostra {

void EventRegisterHelper::ThrowNoBus() { throw std::logic_error("EventRegisterHelper::Register: no eventSystem"); }

void EventRegisterHelper::UnRegisterAll() {
    if (m_EventSystem)
        for (auto it = m_DataList.rbegin(); it != m_DataList.rend(); ++it)
            m_EventSystem->UnRegister(it->m_Key, it->m_Listener);
    m_DataList.clear();
}

void EventRegisterHelper::Reset() {
    UnRegisterAll();
    // Cleared last, because UnRegisterAll needs the bus to remove the listeners.
    m_EventSystem = nullptr;
}

}  // namespace Ostra
