/*
 * Keeps timer ids and cancels them as a group; an id whose timer has already finished does no
 * harm, since Timer::Cancel finds nothing under it and answers false.
 */
#include "framework/core/time/TimerHelper.h"

#include "framework/core/log/Log.h"
#include "framework/core/time/Timer.h"

namespace Ostra {

void TimerHelper::Add(int32_t id) {
    if (!m_IsUseAble) {
        Log::e("TimeHelper Not Use Able...");
        return;
    }
    if (m_TimeItemList.capacity() == 0) m_TimeItemList.reserve(2);
    m_TimeItemList.push_back(id);
}

void TimerHelper::Clear() {
    if (Timer* timer = Timer::S())
        for (auto it = m_TimeItemList.rbegin(); it != m_TimeItemList.rend(); ++it)
            timer->Cancel(*it);
    m_TimeItemList.clear();
}

}  // namespace Ostra
