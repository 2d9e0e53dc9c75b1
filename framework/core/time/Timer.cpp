#include "framework/core/time/Timer.h"

#include <exception>
#include <utility>

#include "framework/core/events/EventSystem.h"
#include "framework/core/log/Log.h"
#include "framework/core/time/TimeHelper.h"
#include "platform/scene/World.h"

namespace Ostra {

// Defined before the registry: its items give their cells back as they die.
BinaryHeapSlotTable Timer::TimeItem::s_HeapSlots;
int32_t Timer::TimeItem::s_NextID = 0;
std::unordered_map<int32_t, std::unique_ptr<Timer::TimeItem>> Timer::TimeItem::s_TimeItemMap;

// Items -------------------------------------------------------------------------

Timer::TimeItem* Timer::TimeItem::Allocate(Run<int> callback, float delayTime,
                                           int32_t repeatCount) {
    std::unique_ptr<TimeItem> item = ObjectPool<TimeItem>::S().Allocate();
    if (!item) return nullptr;
    item->Set(std::move(callback), delayTime, repeatCount);
    item->m_ID = ++s_NextID;
    TimeItem* raw = item.get();
    s_TimeItemMap.emplace(raw->m_ID, std::move(item));
    return raw;
}

Timer::TimeItem* Timer::TimeItem::GetTimeItemByID(int32_t id) {
    auto it = s_TimeItemMap.find(id);
    return it == s_TimeItemMap.end() ? nullptr : it->second.get();
}

void Timer::TimeItem::Set(Run<int> callback, float delayTime, int32_t repeatCount) {
    m_CallbackTick = 0;
    m_Callback = std::move(callback);
    // A negative delay would re-post an item below the current time and fire
    // it again in the same step without end; NaN would never come due and
    // block its queue.
    m_DelayTime = delayTime >= 0 ? delayTime : 0;
    m_RepeatCount = repeatCount;
}

// In line in the frame step: a call there costs a tenth of a fire when the
// queue is small.
[[gnu::always_inline]] inline void Timer::Fire(TimeItem& item) {
    // A callback that cancels its own item must not destroy itself mid-call:
    // while firing, Cancel leaves the callback to be dropped here, after the
    // call. A fire counts even if it throws.
    struct Firing {
        TimeItem& item;
        ~Firing() {
            item.m_Firing = false;
            if (item.m_RepeatCount > 0) --item.m_RepeatCount;
            if (!item.m_IsEnable) item.m_Callback = nullptr;
        }
    } firing{item};
    item.m_Firing = true;
    if (item.m_Callback) item.m_Callback(++item.m_CallbackTick);
}

void Timer::TimeItem::OnTimeTick() {
    Fire(*this);
}

void Timer::TimeItem::Cancel() {
    if (!m_IsEnable) return;
    m_IsEnable = false;
    if (!m_Firing) m_Callback = nullptr;
}

void Timer::TimeItem::Recycle2Cache() {
    auto node = s_TimeItemMap.extract(m_ID);
    // Only registered items are owned here; anything else is not ours to pool.
    if (node.empty()) return;
    ObjectPool<TimeItem>::S().Recycle(std::move(node.mapped()));
}

void Timer::TimeItem::OnCacheReset() {
    // Recycle2Cache has already taken the item out of the registry.
    m_Callback = nullptr;
    m_CallbackTick = 0;
    // Its cell goes back, so that the cells of the items in use stay packed.
    s_HeapSlots.Release(std::exchange(m_SlotCell, BinaryHeapSlotTable::kNoCell));
    m_IsEnable = true;
    m_Firing = false;
    m_ID = -1;
}

// Timer -------------------------------------------------------------------------

Timer::Timer()
    : m_UnScaleTimeHeap(128, eBinaryHeapSortMode::kMin),
      m_ScaleTimeHeap(128, eBinaryHeapSortMode::kMin) {}

void Timer::OnSingletonInit() {
    ResetMgr();
    TakeClocks();
    m_LastDay4Year = DayOfYearNow();
    StartDateChecker();
}

void Timer::TakeClocks() {
    Hostrun::World* world = Hostrun::World::Current();
    if (!world) return;
    m_CurrentUnScaleTime = static_cast<float>(world->realTime());
    m_CurrentScaleTime = static_cast<float>(world->time());
}

void Timer::StartMgr() {
    TakeClocks();
}

void Timer::ResetMgr() {
    m_UnScaleTimeHeap.Clear();
    m_ScaleTimeHeap.Clear();
}

void Timer::StartDateChecker() {
    Post2Really(Run<int>(this, &Timer::OnPassDayEvent), 60, -1);
}

int32_t Timer::DayOfYearNow() {
    return Hostrun::PartsFromTicks(TimeHelper::Now()).dayOfYear;
}

void Timer::OnPassDayEvent(int /*tick*/) {
    int32_t today = DayOfYearNow();
    if (today == m_LastDay4Year) return;
    m_LastDay4Year = today;
    EventSystem::S().Send(EngineEventID::OnDateUpdate);
}

int32_t Timer::Post2Really(Run<int> callback, float delay, int32_t repeat) {
    TimeItem* item = TimeItem::Allocate(std::move(callback), delay, repeat);
    return item ? Post2Really(item) : -1;
}

int32_t Timer::Post2Really(Run<int> callback, const Hostrun::DateParts& toTime) {
    int64_t target = Hostrun::TicksFromParts(toTime.year, toTime.month, toTime.day, toTime.hour,
                                             toTime.minute, toTime.second, toTime.millisecond);
    int64_t ahead = target - TimeHelper::Now();
    float delay = 0;
    if (ahead <= -Hostrun::kTicksPerSecond)
        Log::w("Timer Set Pass Time...");
    else
        delay = static_cast<float>(ahead / Hostrun::kTicksPerSecond);
    return Post2Really(std::move(callback), delay, 1);
}

int32_t Timer::Post2Scale(Run<int> callback, float delay, int32_t repeat) {
    TimeItem* item = TimeItem::Allocate(std::move(callback), delay, repeat);
    return item ? Post2Scale(item) : -1;
}

int32_t Timer::Post2Really(TimeItem* item) {
    if (!item) return -1;
    item->m_SortScore = m_CurrentUnScaleTime + item->m_DelayTime;
    m_UnScaleTimeHeap.Insert(item);
    return item->m_ID;
}

int32_t Timer::Post2Scale(TimeItem* item) {
    if (!item) return -1;
    item->m_SortScore = m_CurrentScaleTime + item->m_DelayTime;
    m_ScaleTimeHeap.Insert(item);
    return item->m_ID;
}

bool Timer::Cancel(int32_t id) {
    TimeItem* item = TimeItem::GetTimeItemByID(id);
    if (!item) return false;
    item->Cancel();
    return true;
}

void Timer::OnFrame() {
    TakeClocks();
    Step(m_UnScaleTimeHeap, m_CurrentUnScaleTime);
    Step(m_ScaleTimeHeap, m_CurrentScaleTime);
}

void Timer::Step(Heap& heap, const float& now) {
    while (TimeItem* item = heap.Top()) {
        if (!item->m_IsEnable) {
            heap.Pop();
            item->Recycle2Cache();
            continue;
        }
        if (!(item->m_SortScore < now)) break;
        heap.Pop();
        try {
            Fire(*item);
        } catch (...) {
            // One failing callback must not stop the others, nor its own repeats.
            Log::e(std::current_exception());
        }
        if (item->m_IsEnable && item->NeedRepeat()) {
            item->m_SortScore = now + item->m_DelayTime;
            heap.Insert(item);
        } else {
            item->Recycle2Cache();
        }
    }
}

void Timer::OnDestroyed() {
    // The items of this timer's queues die with it; nothing else can fire them.
    for (Heap* heap : {&m_UnScaleTimeHeap, &m_ScaleTimeHeap})
        while (TimeItem* item = heap->Pop()) item->Recycle2Cache();
}

}  // namespace Ostra
