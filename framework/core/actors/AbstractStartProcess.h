#pragma once
// A module that runs the start-up steps of its actor, one step at a time
// across frames, and removes itself from the actor when the last one ends.
//
// The subclass appends its steps in InitExechuteContainer (at wake-up); the
// steps start with the actor's start pass and execute in the component's own
// frame calls. When they are done the finish listener runs once and the
// component is removed and destroyed.
#include <memory>

#include "framework/core/actors/AbstractModule.h"
#include "framework/core/actors/ExecuteNodeContainer.h"
#include "framework/core/events/Run.h"

namespace Ostra {

class AbstractStartProcess : public AbstractMonoModule {
  public:
    // A null step is ignored.
    void Append(std::unique_ptr<ExecuteNode> node);
    // Replaces the listener.
    void SetFinishListener(Run<> listener) { m_OnProcessFinish = std::move(listener); }
    ExecuteNodeContainer* executeContainer() const { return m_ExecuteContainer.get(); }
    // The container's total, 0 without one.
    float totalSchedule() const {
        return m_ExecuteContainer ? m_ExecuteContainer->totalSchedule() : 0;
    }

    void OnFrame() override;

  protected:
    void OnComAwake() override;
    void OnComStart() override;
    virtual void InitExechuteContainer() {}
    virtual void OnAllExecuteNodeEnd();

  private:
    // Shared, so that the end of the last step may drop it from inside its
    // own call.
    std::shared_ptr<ExecuteNodeContainer> m_ExecuteContainer;
    Run<> m_OnProcessFinish;
};

}  // namespace Ostra
