/*
 * Drives a container of start-up steps from the component's hooks: wake-up fills it, start begins
 * it, each frame updates it, and its end event runs the finish listener and removes the component.
 */
#include "framework/core/actors/AbstractStartProcess.h"

#include "framework/core/log/Log.h"

namespace Ostra {

void AbstractStartProcess::Append(std::unique_ptr<ExecuteNode> node) {
    if (!node) return;
    if (!m_ExecuteContainer) m_ExecuteContainer = std::make_shared<ExecuteNodeContainer>();
    m_ExecuteContainer->Append(std::move(node));
}

void AbstractStartProcess::OnComAwake() {
    InitExechuteContainer();
}

void AbstractStartProcess::OnComStart() {
    // Null when no step was appended; the process then stays on the actor and does not finish.
    if (!m_ExecuteContainer) return;
    std::shared_ptr<ExecuteNodeContainer> container = m_ExecuteContainer;
    container->On_ExecuteContainerEndEvent.Add(
        Run<>(this, &AbstractStartProcess::OnAllExecuteNodeEnd));
    container->Start();
}

void AbstractStartProcess::OnFrame() {
    if (!m_ExecuteContainer) return;
    // The last step can end inside Update, where OnAllExecuteNodeEnd resets the member; this copy
    // keeps the container alive until the call returns.
    std::shared_ptr<ExecuteNodeContainer> container = m_ExecuteContainer;
    container->Update();
}

void AbstractStartProcess::OnAllExecuteNodeEnd() {
    Log::i("#BaseStartProcess: OnAllExecuteNodeEnd");
    if (m_ExecuteContainer)
        m_ExecuteContainer->On_ExecuteContainerEndEvent.Remove(
            Run<>(this, &AbstractStartProcess::OnAllExecuteNodeEnd));
    // A copy: the listener may replace itself.
    if (Run<> finish = m_OnProcessFinish) finish();
    m_ExecuteContainer.reset();
    if (AbstractActor* owner = actor()) owner->RemoveCom(this);
}

}  // namespace Ostra
