#pragma once
// The framework's worker thread ("WorkThread") and the main-thread queue.
// Any thread may use it; the main-thread component is made on the main thread
// only (at first use there, or at the first mainThread() there).
//
//   ThreadMgr::S().mainThread()->PostAction([] { ... });   // from an SDK thread
#include <memory>
#include <mutex>

#include "MainThreadHandler.h"
#include "Object.h"
#include "Singleton.h"
#include "ThreadHandler.h"

namespace Ostra {

class ThreadMgr : public TSingleton<ThreadMgr> {
  public:
    // Nothing: callers use it to make sure the manager exists.
    void Init() {}
    IThreadHandler* workThread() const { return m_WorkThread.get(); }
    // Null only when the main-thread component is gone and this is not the
    // main thread, or while the application quits.
    IThreadHandler* mainThread();

    void OnSingletonInit() override;

  private:
    std::mutex m_MainLock;
    Hostrun::Handle<MainThreadHandler> m_MainThread;  // under m_MainLock
    std::unique_ptr<ThreadHandler> m_WorkThread;
};

}  // namespace Ostra
