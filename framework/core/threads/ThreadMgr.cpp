#include "framework/core/threads/ThreadMgr.h"

#include "platform/log/EngineLog.h"

namespace Ostra {

void ThreadMgr::OnSingletonInit() {
    {
        // Scene objects are made on the main thread only; made elsewhere first,
        // the manager leaves the component to the main thread's first
        // mainThread().
        std::lock_guard lock(m_MainLock);
        if (Hostrun::EngineLog::IsMainThread()) Adopt(MainThreadHandler::S());
    }
    m_WorkThread = std::make_unique<ThreadHandler>("WorkThread");
}

void ThreadMgr::Adopt(MainThreadHandler* handler) {
    m_MainThread = handler;
    m_MainLoop = handler ? handler->taskLoop() : nullptr;
}

std::shared_ptr<TaskLoop> ThreadMgr::MainLoop() {
    std::lock_guard lock(m_MainLock);
    if (m_MainThread.get()) return m_MainLoop.lock();
    // The component dies with its world (tests make one world per test); only
    // the main thread may make it again.
    if (!Hostrun::EngineLog::IsMainThread()) return nullptr;
    Adopt(MainThreadHandler::S());
    return m_MainLoop.lock();
}

IThreadHandler* ThreadMgr::mainThread() { return MainLoop() ? &m_MainPort : nullptr; }

void ThreadMgr::MainThreadPort::PostTask(std::shared_ptr<IThreadTask> task) {
    if (std::shared_ptr<TaskLoop> loop = m_Mgr.MainLoop()) loop->PostTask(std::move(task));
}

void ThreadMgr::MainThreadPort::PostAction(Action action) {
    if (std::shared_ptr<TaskLoop> loop = m_Mgr.MainLoop()) loop->PostAction(std::move(action));
}

}  // namespace Ostra
