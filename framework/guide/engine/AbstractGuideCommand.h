#pragma once
// The base of every guide command: the action half of a guide step. A step
// starts all its commands when it activates; the first that calls FinishStep
// ends the step, which then finishes every command with OnFinish(false). When
// the step's triggers stop being all ready it finishes them with
// OnFinish(true) instead, and starts the same objects again when they are
// ready once more, so OnStart must cope with what an earlier run left.
//
// What a derived command must know: a command may be destroyed with its guide
// once the guide is over, while the panel manager, the timer or the audio
// manager still hold its callbacks. Callbacks handed out are made through
// Hostrun::Guarded, which turns them into no-ops once the command is gone;
// listeners on the event bus and the app loop are removed by the command's
// destructor.
// Main thread only.
#include "framework/guide/engine/GuideInterfaces.h"
#include "platform/scene/Object.h"

namespace Ostra {

class GuideStep;

class AbstractGuideCommand : public Hostrun::Lifetime {
public:
    AbstractGuideCommand() = default;
    AbstractGuideCommand(const AbstractGuideCommand&) = delete;
    AbstractGuideCommand& operator=(const AbstractGuideCommand&) = delete;
    virtual ~AbstractGuideCommand() = default;

    // Once, after creation, when the cell has a parameter text.
    virtual void SetParam(const ParamArray* /*pv*/) {}

    // OnStart once while not running.
    void Start();
    // OnFinish only while running; forceClean: the step was interrupted.
    void Finish(bool forceClean);
    // Tells the owning step that this command completed (nothing without one).
    void FinishStep();

    GuideStep* guideStep() const { return m_GuideStep; }
    void guideStep(GuideStep* step) { m_GuideStep = step; }
    bool isRunning() const { return m_IsRunning; }

protected:
    virtual void OnStart() {}
    virtual void OnFinish(bool /*forceClean*/) {}

private:
    GuideStep* m_GuideStep = nullptr;
    bool m_IsRunning = false;
};

}  // namespace Ostra
