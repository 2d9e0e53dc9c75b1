/*
 * Runs its steps in order, one execute for each Update call. Start and Update both advance through
 * MoveNext, which ends the current step and then either begins the next one or fires the end
 * event.
 */
#include "framework/core/actors/ExecuteNodeContainer.h"

namespace Ostra {

void ExecuteNodeContainer::Append(std::unique_ptr<ExecuteNode> item) {
    if (!item) return;
    if (m_NodeList.empty()) m_CurrentIndex = -1;
    m_NodeList.push_back(std::move(item));
}

void ExecuteNodeContainer::Start() {
    m_CurrentIndex = -1;
    MoveNext();
}

void ExecuteNodeContainer::MoveNext() {
    if (m_CurrentNode) m_CurrentNode->OnEnd();
    ++m_CurrentIndex;
    if (m_CurrentIndex >= static_cast<int32_t>(m_NodeList.size())) {
        m_TotalSchedule = 1;
        // Cleared before the end event fires, so an Update called from a listener returns at once.
        m_CurrentNode = nullptr;
        // Taken out first: it fires once even if a listener starts again.
        Hostrun::MulticastDelegate<> end = std::move(On_ExecuteContainerEndEvent);
        On_ExecuteContainerEndEvent.Clear();
        end();
        return;
    }
    m_CurrentNode = m_NodeList[static_cast<size_t>(m_CurrentIndex)].get();
    m_CurrentNode->OnBegin();
    if (m_CurrentIndex == 0) On_ExecuteContainerBeginEvent();
    if (!On_ExecuteTipsEvent.empty()) On_ExecuteTipsEvent(m_CurrentNode->tips());
}

void ExecuteNodeContainer::Update() {
    if (!m_CurrentNode) return;
    m_CurrentNode->OnExecute();
    float count = static_cast<float>(m_NodeList.size());
    // Each step has an equal share: index 1 of 2 at progress 0.5 gives 0.25 + 0.5 = 0.75.
    m_TotalSchedule =
        m_CurrentNode->progress() / count + (1.0f / count) * static_cast<float>(m_CurrentIndex);
    On_ExecuteScheduleEvent(m_TotalSchedule);
    if (m_CurrentNode->isFinish()) MoveNext();
}

}  // namespace Ostra
