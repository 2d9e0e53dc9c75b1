#include "ThreadMgr.h"

#include "EngineLog.h"

namespace Ostra {

void ThreadMgr::OnSingletonInit() {
    {
        // Scene objects are made on the main thread only; made elsewhere first,
        // the manager leaves the component to the main thread's first
        // mainThread().
        std::lock_guard lock(m_MainLock);
        if (Hostrun::EngineLog::IsMainThread()) m_MainThread = MainThreadHandler::S();
    }
    m_WorkThread = std::make_unique<ThreadHandler>("WorkThread");
}

IThreadHandler* ThreadMgr::mainThread() {
    std::lock_guard lock(m_MainLock);
    if (MainThreadHandler* handler = m_MainThread.get()) return handler;
    // The component dies with its world (tests make one world per test); only
    // the main thread may make it again.
    if (!Hostrun::EngineLog::IsMainThread()) return nullptr;
    m_MainThread = MainThreadHandler::S();
    return m_MainThread.get();
}

}  // namespace Ostra
