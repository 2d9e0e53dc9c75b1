/*
 * Moves posted items from the shared add lists into the owner's run lists, then runs them without
 * the lock. TakeOver is where the two sides meet. Actions are drained completely, while tasks that
 * answer false travel through m_KeepList back into the run list. A CalculateResultTask returns to
 * its source by posting a ResultTask that wraps it.
 */
#include "framework/core/threads/TaskLoop.h"

#include <algorithm>
#include <exception>

#include "framework/core/log/Log.h"

namespace Ostra {

void TaskLoop::PostTask(std::shared_ptr<IThreadTask> task) {
    if (!task) return;
    std::lock_guard lock(m_Lock);
    m_AddTaskList.push_back(std::move(task));
    m_HasAddedTasks.store(true, std::memory_order_release);
}

void TaskLoop::PostAction(Action action) {
    if (!action) return;
    std::lock_guard lock(m_Lock);
    m_AddActionList.push_back(std::move(action));
    m_HasAddedActions.store(true, std::memory_order_release);
}

bool TaskLoop::OnceLoop() {
    // Both passes are called before the ||, which would otherwise skip the tasks whenever an
    // action ran. A task posted by an action still runs in this call.
    bool actions = ActionPass();
    bool tasks = TaskPass();
    return actions || tasks;
}

namespace {
// Moves everything posted to the end of the run list.
template <class T>
void TakeOver(std::mutex& lock, std::atomic<bool>& hasAdded, std::vector<T>& added,
              std::vector<T>& run) {
    // An idle pass costs one atomic load and no lock.
    if (!hasAdded.load(std::memory_order_acquire)) return;
    std::lock_guard guard(lock);
    if (run.empty()) {
        run.swap(added);
    } else {
        run.insert(run.end(), std::make_move_iterator(added.begin()),
                   std::make_move_iterator(added.end()));
        added.clear();
    }
    // Cleared under the lock that posts hold while setting it, so no post can slip in between and
    // be overlooked.
    hasAdded.store(false, std::memory_order_relaxed);
}
}  // namespace

bool TaskLoop::ActionPass() {
    TakeOver(m_Lock, m_HasAddedActions, m_AddActionList, m_ActionList);
    if (m_ActionList.empty()) return false;
    while (!m_ActionList.empty()) {
        // Taken out before it runs: one that throws is not run again.
        Action action = std::move(m_ActionList.back());
        m_ActionList.pop_back();
        try {
            action();
        } catch (...) {
            Log::e(std::current_exception());
        }
    }
    return true;
}

bool TaskLoop::TaskPass() {
    TakeOver(m_Lock, m_HasAddedTasks, m_AddTaskList, m_TaskList);
    if (m_TaskList.empty()) return false;
    m_KeepList.clear();
    for (size_t i = m_TaskList.size(); i-- > 0;) {
        bool done = true;
        try {
            done = m_TaskList[i]->Execute();
        } catch (...) {
            // Dropped: running it again would most likely throw again.
            Log::e(std::current_exception());
        }
        if (!done) m_KeepList.push_back(std::move(m_TaskList[i]));
    }
    // The backward walk keeps [a, b] as [b, a]; turning it round restores posting order before
    // newer tasks are appended.
    std::reverse(m_KeepList.begin(), m_KeepList.end());
    m_TaskList.swap(m_KeepList);
    m_KeepList.clear();
    return true;
}

bool ResultTask::Execute() {
    if (m_Task) m_Task->ProcessResult();
    return true;
}

void CalculateResultTask::SendResult() {
    // The ResultTask shares ownership, so this task lives until its result is processed.
    if (m_SourceThread) m_SourceThread->PostTask(std::make_shared<ResultTask>(shared_from_this()));
}

}  // namespace Ostra
