#pragma once
// The timer service: callbacks after a delay, once, n times or for ever, in
// real time (runs on at time scale 0) or in game time, fired once per frame.
// It also watches the local date and sends OnDateUpdate when the day changes.
// Main thread only; other threads go through the main-thread queue first.
//
//   int id = Timer::S()->Post2Really([](int tick) { ... }, 0.5f, 3);
//   Timer::S()->Cancel(id);
//
// Due times count from the clocks taken at the start of the timer's latest
// frame step. An item is due when its time is strictly below the current one,
// so it fires at most once per frame, and an item posted with delay 0 fires in
// the next frame's step. All due real-time items fire before the game-time
// ones. A callback that throws is logged; it counts as a fire and its item
// repeats as it would have.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "framework/core/time/BinaryHeap.h"
#include "platform/text/DateTime.h"
#include "framework/core/app/MonoSingleton.h"
#include "framework/core/pools/ObjectPool.h"
#include "framework/core/events/Run.h"

namespace Ostra {

class Timer : public TMonoSingleton<Timer> {
  public:
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::Timer};

    // One pending callback. Items come from ObjectPool<Timer::TimeItem> and go
    // back to it after their last fire; ids count up from 1 and are never
    // reused, so a stale id finds nothing.
    // Aligned to a cache line: a fire then touches the item's two lines. Its
    // heap slot lives in a table of the items out of the pool, so that a
    // queue's reordering writes there and never into the scattered items; an
    // item in the pool holds no cell and reports slot 0.
    class alignas(64) TimeItem final : public IBinaryHeapElement, public ICacheAble, public ICacheType {
      public:
        TimeItem() : m_SlotCell(s_HeapSlots.Acquire()) {}
        ~TimeItem() override { s_HeapSlots.Release(m_SlotCell); }
        // One slot cell per item: a copy would share it.
        TimeItem(const TimeItem&) = delete;
        TimeItem& operator=(const TimeItem&) = delete;

        // Set and registered under a new id; null when the pool may make no
        // more items. A negative (or NaN) delay counts as 0.
        static TimeItem* Allocate(Run<int> callback, float delayTime, int32_t repeatCount);
        // The registered item, or null.
        static TimeItem* GetTimeItemByID(int32_t id);

        void Set(Run<int> callback, float delayTime, int32_t repeatCount);
        // Counts the fire and calls the callback with the fire count (1 first).
        // The fire counts even when the callback throws; the exception passes.
        void OnTimeTick();
        bool NeedRepeat() const { return m_RepeatCount != 0; }
        float DelayTime() const { return m_DelayTime; }
        // Disables the item and drops its callback; its queue drops it later.
        void Cancel();
        // Releases the id and returns the item to its pool.
        void Recycle2Cache() override;

        int32_t id() const { return m_ID; }
        const Run<int>& callback() const { return m_Callback; }
        bool isEnable() const { return m_IsEnable; }
        int32_t callbackTick() const { return m_CallbackTick; }
        int32_t repeatCount() const { return m_RepeatCount; }
        float sortScore() const override { return m_SortScore; }
        void heapIndex(int32_t index) override { s_HeapSlots[m_SlotCell] = index; }
        int32_t heapIndex() const {
            return m_SlotCell == BinaryHeapSlotTable::kNoCell ? 0 : s_HeapSlots[m_SlotCell];
        }
        static BinaryHeapSlotTable& HeapSlotTable() { return s_HeapSlots; }
        int32_t heapSlotCell() const { return m_SlotCell; }
        bool cacheFlag() const override { return m_IsCache; }
        // Leaving the pool takes a cell again (the lowest free one).
        void cacheFlag(bool value) override {
            m_IsCache = value;
            if (!value && m_SlotCell == BinaryHeapSlotTable::kNoCell) m_SlotCell = s_HeapSlots.Acquire();
        }
        void OnCacheReset() override;

        template <class T>
        void RebuildHeap(BinaryHeap<T>& heap) {
            heap.RebuildAtIndex(heapIndex());
        }

      private:
        friend class Timer;

        // What a fire reads and writes first.
        float m_SortScore = 0;
        int32_t m_SlotCell;
        float m_DelayTime = 0;
        int32_t m_RepeatCount = 0;
        int32_t m_CallbackTick = 0;
        bool m_IsEnable = true;
        bool m_Firing = false;  // its callback is running
        bool m_IsCache = false;
        Run<int> m_Callback;
        int32_t m_ID = -1;

        // Every item's heap slot.
        static BinaryHeapSlotTable s_HeapSlots;
        static int32_t s_NextID;
        // Every item that holds an id; the registry owns them.
        static std::unordered_map<int32_t, std::unique_ptr<TimeItem>> s_TimeItemMap;
    };

    Timer();

    // Real time: `delay` seconds, `repeat` fires (0 and 1 both fire once,
    // negative for ever). Answers the id, or -1 when no item could be made.
    int32_t Post2Really(Run<int> callback, float delay, int32_t repeat = 1);
    // Real time, once, at a local date and time: whole seconds from now, cut
    // toward zero; a moment a second or more in the past warns and fires in
    // the next frame. Throws std::out_of_range for parts outside the calendar.
    int32_t Post2Really(Run<int> callback, const Hostrun::DateParts& toTime);
    // Game time, as Post2Really.
    int32_t Post2Scale(Run<int> callback, float delay, int32_t repeat = 1);
    // Queues an item from TimeItem::Allocate: due at the queue's time plus its
    // delay.
    int32_t Post2Really(TimeItem* item);
    int32_t Post2Scale(TimeItem* item);

    // True when an item with that id exists (it is then disabled).
    bool Cancel(int32_t id);

    // Takes both clocks afresh.
    void StartMgr();
    // Empties both queues; their items stay registered and never fire.
    void ResetMgr();
    // Checks the local date every 60 seconds of real time, for ever.
    void StartDateChecker();
    void Dump() {}

    float currentScaleTime() const { return m_CurrentScaleTime; }
    float currentUnScaleTime() const { return m_CurrentUnScaleTime; }
    int32_t pendingCount() const { return m_UnScaleTimeHeap.count() + m_ScaleTimeHeap.count(); }

    void OnSingletonInit() override;
    // The frame step.
    void OnFrame() override;

  protected:
    void OnDestroyed() override;

  private:
    using Heap = BinaryHeap<TimeItem>;

    void TakeClocks();
    void Step(Heap& heap, const float& now);
    // TimeItem::OnTimeTick.
    static void Fire(TimeItem& item);
    void OnPassDayEvent(int tick);
    static int32_t DayOfYearNow();

    Heap m_UnScaleTimeHeap;
    Heap m_ScaleTimeHeap;
    float m_CurrentUnScaleTime = -1;
    float m_CurrentScaleTime = -1;
    int32_t m_LastDay4Year = 0;
};

}  // namespace Ostra
