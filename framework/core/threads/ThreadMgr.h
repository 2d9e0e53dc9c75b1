#pragma once
// The framework's worker thread ("WorkThread") and the main-thread queue.
// Any thread may use it; the main-thread component is made on the main thread
// only (at first use there, or at the first mainThread() there).
//
//   ThreadMgr::S().mainThread()->PostAction([] { ... });   // from an SDK thread
#include <memory>
#include <mutex>

#include "framework/core/threads/MainThreadHandler.h"
#include "platform/scene/Object.h"
#include "framework/core/app/Singleton.h"
#include "framework/core/threads/ThreadHandler.h"

namespace Ostra {

class ThreadMgr : public TSingleton<ThreadMgr> {
  public:
    // Nothing: callers use it to make sure the manager exists.
    void Init() {}
    IThreadHandler* workThread() const { return m_WorkThread.get(); }
    // The main-thread queue. The handler answered lives as long as the
    // manager, so a thread may keep it (a result handed back later): what it
    // posts goes to the live main-thread component, and is dropped when that
    // component has died with its world and no new one was made. Null only
    // when the component is gone and this is not the main thread, or while
    // the application quits.
    IThreadHandler* mainThread();

    void OnSingletonInit() override;

  private:
    class MainThreadPort : public IThreadHandler {
      public:
        explicit MainThreadPort(ThreadMgr& mgr) : m_Mgr(mgr) {}
        void PostTask(std::shared_ptr<IThreadTask> task) override;
        void PostAction(Action action) override;

      private:
        ThreadMgr& m_Mgr;
    };

    // The live component's loop, made again on the main thread when it is
    // gone; null otherwise. Held by the caller while it posts.
    std::shared_ptr<TaskLoop> MainLoop();
    void Adopt(MainThreadHandler* handler);  // under m_MainLock

    std::mutex m_MainLock;
    Hostrun::Handle<MainThreadHandler> m_MainThread;  // under m_MainLock
    std::weak_ptr<TaskLoop> m_MainLoop;               // under m_MainLock
    MainThreadPort m_MainPort{*this};
    std::unique_ptr<ThreadHandler> m_WorkThread;
};

}  // namespace Ostra
