#pragma once
// The per-frame hub: listeners run once per frame in the order they were
// added, inside a guard. An exception is logged and ends that frame's calls;
// the next frame starts again with the first listener.
#include <atomic>
#include <memory>
#include <vector>

#include "framework/core/app/MonoSingleton.h"
#include "framework/core/events/Run.h"

namespace Ostra {

// A listener list replaced as a whole on every change, so that a change made
// from inside a listener counts from the next frame, never in the running one.
class LoopEvent {
public:
    using List = std::vector<Run<>>;

    LoopEvent() : m_List(std::make_shared<const List>()) {}
    LoopEvent(const LoopEvent&) = delete;
    LoopEvent& operator=(const LoopEvent&) = delete;

    // Ignores an empty callback.
    void Add(Run<> listener);
    // Removes the last equal listener; nothing when there is none.
    void Remove(const Run<>& listener);
    std::shared_ptr<const List> snapshot() const { return m_List.load(std::memory_order_acquire); }

private:
    std::atomic<std::shared_ptr<const List>> m_List;
};

class AppLoopMgr : public TMonoSingleton<AppLoopMgr> {
public:
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::AppLoopMgr};

    LoopEvent onUpdate;

protected:
    void OnFrame() override;
};

}  // namespace Ostra
