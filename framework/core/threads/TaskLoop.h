#pragma once
// Work handed between threads: tasks (run again on every pass until they
// report themselves done) and actions (run once), queued in a TaskLoop that
// one owner thread runs.
//
// Any thread may post; posted items wait in "add" lists under the loop's lock
// and the owner takes them over at the start of a pass. Items run outside the
// lock, so a running item may post more. Within a pass the newest item runs
// first; an item posted during a pass waits for the next one. An item that
// throws is logged and dropped, and the pass goes on with the others.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Ostra {

using Action = std::function<void()>;

class IThreadTask {
  public:
    virtual ~IThreadTask() = default;
    // True when done; false runs it again on the next pass.
    virtual bool Execute() = 0;
    // A result handed back (see CalculateResultTask).
    virtual void ProcessResult() = 0;
};

class IThreadHandler {
  public:
    virtual ~IThreadHandler() = default;
    virtual void PostTask(std::shared_ptr<IThreadTask> task) = 0;
    virtual void PostAction(Action action) = 0;
};

class TaskLoop {
  public:
    // From any thread; empty items are ignored.
    void PostTask(std::shared_ptr<IThreadTask> task);
    void PostAction(Action action);
    // One pass over the actions, then one over the tasks (owner thread only).
    // True when either had work.
    bool OnceLoop();

  private:
    bool ActionPass();
    bool TaskPass();

    std::mutex m_Lock;
    std::vector<Action> m_AddActionList;                      // under m_Lock
    std::vector<std::shared_ptr<IThreadTask>> m_AddTaskList;  // under m_Lock
    // Whether the add lists hold items, readable without the lock.
    std::atomic<bool> m_HasAddedActions{false};
    std::atomic<bool> m_HasAddedTasks{false};

    // The owner's.
    std::vector<Action> m_ActionList;
    std::vector<std::shared_ptr<IThreadTask>> m_TaskList;
    std::vector<std::shared_ptr<IThreadTask>> m_KeepList;
};

class AbstractTask : public IThreadTask {
  public:
    bool Execute() override { return true; }
    void ProcessResult() override {}
};

// Runs the wrapped task's ProcessResult where it is run.
class ResultTask : public AbstractTask {
  public:
    explicit ResultTask(std::shared_ptr<IThreadTask> task) : m_Task(std::move(task)) {}
    bool Execute() override;

  private:
    std::shared_ptr<IThreadTask> m_Task;
};

// A task that computes somewhere and hands its result back: created with the
// handler of its source thread, posted elsewhere, its Execute calls
// SendResult, and its ProcessResult then runs on the source thread.
class CalculateResultTask : public AbstractTask,
                            public std::enable_shared_from_this<CalculateResultTask> {
  public:
    explicit CalculateResultTask(IThreadHandler* sourceThread) : m_SourceThread(sourceThread) {}
    // The task must be owned by a shared_ptr (std::bad_weak_ptr otherwise).
    void SendResult();

  protected:
    IThreadHandler* m_SourceThread;
};

}  // namespace Ostra
