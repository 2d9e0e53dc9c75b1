#pragma once
// Runs start-up steps one after another, one OnExecute per frame, and reports
// the total progress, each step's tips, the first begin and the end.
//
// Every step executes at least once: a step that finishes in OnBegin still
// executes in the next frame; a step that finishes in an OnExecute hands over
// in that same frame (the next step begins at once and first executes in the
// next frame).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Delegate.h"
#include "framework/core/actors/ExecuteNode.h"

namespace Ostra {

class ExecuteNodeContainer {
  public:
    // Total progress 0..1, every frame a step executes.
    Hostrun::MulticastDelegate<float> On_ExecuteScheduleEvent;
    // Each step's tips when it begins.
    Hostrun::MulticastDelegate<const std::string&> On_ExecuteTipsEvent;
    // When the first step begins.
    Hostrun::MulticastDelegate<> On_ExecuteContainerBeginEvent;
    // Once, when the last step has ended; cleared after it fired.
    Hostrun::MulticastDelegate<> On_ExecuteContainerEndEvent;

    // A null step is ignored.
    void Append(std::unique_ptr<ExecuteNode> item);
    // Begins the first step; without steps the container ends at once.
    void Start();
    // The per-frame step.
    void Update();

    float totalSchedule() const { return m_TotalSchedule; }
    ExecuteNode* currentNode() const { return m_CurrentNode; }
    int32_t currentIndex() const { return m_CurrentIndex; }
    size_t nodeCount() const { return m_NodeList.size(); }

  private:
    void MoveNext();

    std::vector<std::unique_ptr<ExecuteNode>> m_NodeList;
    int32_t m_CurrentIndex = -1;
    ExecuteNode* m_CurrentNode = nullptr;
    float m_TotalSchedule = 0;
};

}  // namespace Ostra
