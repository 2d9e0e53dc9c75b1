#pragma once
// The main-thread queue: a component singleton beside AppLoopMgr that runs
// its task loop once per frame. Any thread may post; the items run on the
// main thread in the next frame's pass (newest first).
#include <memory>

#include "framework/core/app/MonoSingleton.h"
#include "framework/core/threads/TaskLoop.h"

namespace Ostra {

class MainThreadHandler : public TMonoSingleton<MainThreadHandler>, public IThreadHandler {
  public:
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::AppLoopMgr};

    void PostTask(std::shared_ptr<IThreadTask> task) override {
        m_TaskLoop->PostTask(std::move(task));
    }
    void PostAction(Action action) override { m_TaskLoop->PostAction(std::move(action)); }
    void Dump() {}

    // Shared, so that a thread posting while the component dies posts into a
    // loop that is still there (see ThreadMgr::mainThread).
    std::shared_ptr<TaskLoop> taskLoop() const { return m_TaskLoop; }

    void OnFrame() override { m_TaskLoop->OnceLoop(); }

  private:
    std::shared_ptr<TaskLoop> m_TaskLoop = std::make_shared<TaskLoop>();
};

}  // namespace Ostra
