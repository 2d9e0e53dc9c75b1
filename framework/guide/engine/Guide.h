#pragma once
// A guide (a "guide" row) and its steps ("guide_step" rows), both owners of
// triggers. A tracked guide activates when all its triggers are ready and then
// tracks its steps together; a step activates when all its triggers are ready
// and the guide has finished its required step, and starts its commands. The
// first command to complete finishes the step, and with it every step of a
// lower id; the guide is done when its last step row is finished.
//
// What a caller must know: everything re-enters synchronously. A trigger that
// reports inside Start, or a command that completes inside OnStart, can
// activate, finish and release guides before the call that started it
// returns. Guides and steps that are over are kept until the guide manager's
// next frame, so no call on the stack is left on a destroyed object. Main
// thread only.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "framework/guide/engine/AbstractGuideCommand.h"
#include "framework/guide/engine/GuideInterfaces.h"

namespace Ostra {

class Guide;
class TDGuide;
class TDGuideStep;

using TriggerList = std::vector<std::unique_ptr<ITrigger>>;

class GuideTriggerHandler {
public:
    GuideTriggerHandler() = default;
    GuideTriggerHandler(const GuideTriggerHandler&) = delete;
    GuideTriggerHandler& operator=(const GuideTriggerHandler&) = delete;
    // Stops tracking, so no trigger keeps a listener to a dead owner.
    virtual ~GuideTriggerHandler();

    // False when the owner jumps or has no trigger; else starts the triggers
    // once (the list is built on the first call and kept), evaluates them
    // while still tracking and answers true.
    bool StartTrack();
    void StopTrack();
    // Every trigger ready: OnAllTriggerEvent(true); else (false). Nothing
    // without triggers.
    void CheckAllTriggerState();
    // Any report re-evaluates all triggers, whatever it says.
    void OnTriggerEvent(bool ready, ITrigger* trigger);
    bool isTracking() const { return m_IsTracking; }
    const TriggerList& triggers() const { return m_Trigger; }

    // A Trigger cell to triggers made by class name, each given its values
    // (references into `common`); failures log "Create Trigger Failed:" and
    // the name. Empty when nothing was made.
    static TriggerList LoadTrigger(std::string_view context, const ParamArray* common);

protected:
    virtual bool CheckNeedJump() { return false; }
    virtual void OnAllTriggerEvent(bool /*ready*/) {}
    virtual TriggerList GetTriggerArray() { return {}; }

    TriggerList m_Trigger;
    bool m_IsTracking = false;
};

class GuideStep : public GuideTriggerHandler {
public:
    explicit GuideStep(int32_t stepID) : m_GuideStepID(stepID) {}
    ~GuideStep() override;

    int32_t stepID() const { return m_GuideStepID; }
    Guide* guide() const { return m_Guide; }
    void guide(Guide* guide) { m_Guide = guide; }
    bool isActive() const { return m_IsActive; }
    const std::vector<std::unique_ptr<AbstractGuideCommand>>& commands() const { return m_Commands; }

    // Builds the commands at the first call; false (and inactive) when there
    // are none. Starts them all, stopping early should one of them end the
    // step.
    bool ActiveSelf();
    // The step's Command cell with its CommonParam cell; failures log "Create
    // Command Failed:" and the name.
    void LoadCommands();
    // A command completed: the guide takes the step as finished.
    void OnCommandFinish();
    // Stops tracking; when active, finishes every command and reports the end.
    void Finish();

protected:
    TriggerList GetTriggerArray() override;
    void OnAllTriggerEvent(bool ready) override;

private:
    const TDGuideStep* Row() const;

    int32_t m_GuideStepID;
    Guide* m_Guide = nullptr;
    std::vector<std::unique_ptr<AbstractGuideCommand>> m_Commands;
    bool m_IsActive = false;
};

class Guide : public GuideTriggerHandler {
public:
    explicit Guide(int32_t guideID) : m_GuideId(guideID) {}
    ~Guide() override;

    int32_t guideID() const { return m_GuideId; }
    bool isActive() const { return m_IsActive; }
    int32_t lastFinishStepID() const { return m_LastFinishStepID; }
    const std::vector<std::shared_ptr<GuideStep>>& steps() const { return m_GuideSteps; }

    // Marks itself active and builds and tracks its steps after the persisted
    // resume point; false when it has no step left (it stays active).
    bool ActiveSelf();
    void AddStep(std::shared_ptr<GuideStep> step);
    // Tracks the steps above the highest finished one, all together, and
    // finishes those at or below it.
    void TrackNextStep();
    // A step completed (or, forced, the whole guide ends).
    void OnStepFinish(GuideStep* step, bool forceFinishAllSteps);
    // Stops its triggers; when active, finishes and drops its steps.
    void ClearSelf();
    bool IsStepFinish(int32_t stepID) const { return m_LastFinishStepID >= stepID; }

protected:
    bool CheckNeedJump() override;
    void OnAllTriggerEvent(bool ready) override;
    TriggerList GetTriggerArray() override;

private:
    const TDGuide* Row() const;

    int32_t m_GuideId;
    std::vector<std::shared_ptr<GuideStep>> m_GuideSteps;
    // Dropped steps live as long as the guide: one may be on the call stack.
    std::vector<std::shared_ptr<GuideStep>> m_DroppedSteps;
    bool m_IsActive = false;
    bool m_IsFinished = false;
    int32_t m_LastFinishStepID = 0;
};

}  // namespace Ostra
