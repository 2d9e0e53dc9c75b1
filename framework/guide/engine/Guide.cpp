/*
 * Drives guides and their steps from trigger reports to finished steps. A report re-evaluates the
 * owner's whole trigger list; a ready guide builds and tracks its steps, a ready step starts its
 * commands, and a completed command goes through GuideStep::OnCommandFinish to
 * Guide::OnStepFinish, which either tracks again or closes the guide. These calls can re-enter one
 * another, so the state flags change before triggers or commands are called. Progress is a single
 * number, the highest finished step id, so step ids must rise in the order of play.
 */
#include "framework/guide/engine/Guide.h"

#include <algorithm>
#include <string>

#include "framework/guide/engine/GuideAnalytics.h"
#include "framework/guide/engine/GuideCells.h"
#include "framework/guide/engine/GuideFactories.h"
#include "framework/guide/engine/GuideMgr.h"
#include "framework/core/events/EventSystem.h"
#include "framework/core/log/Log.h"
#include "framework/guide/tables/TDGuide.h"

namespace Ostra {

namespace {
constexpr std::string_view kTriggerParamFailed = "Create Runtime Param Failed:";
constexpr std::string_view kCommandParamFailed = "Create RuntimeParam Failed:";
}  // namespace

// Trigger owners ------------------------------------------------------------------

GuideTriggerHandler::~GuideTriggerHandler() { StopTrack(); }

bool GuideTriggerHandler::StartTrack() {
    if (!m_IsTracking) {
        // Asked at each call made while not tracking, so a guide whose jump triggers have become
        // ready is refused from then on.
        if (CheckNeedJump()) return false;
        if (m_Trigger.empty()) m_Trigger = GetTriggerArray();
        if (m_Trigger.empty()) return false;
        // Set before the first Start, because a report from inside it reaches
        // CheckAllTriggerState, which ignores an owner that is not tracking.
        m_IsTracking = true;
        const TriggerListener listener(this, &GuideTriggerHandler::OnTriggerEvent);
        for (const auto& trigger : m_Trigger) {
            // A trigger that reports inside Start may end the owner's tracking;
            // the rest must not start listening then.
            if (!m_IsTracking) break;
            trigger->Start(listener);
        }
    }
    // Also runs when tracking was already on, so a repeated StartTrack evaluates the triggers
    // without starting them again. TrackNextStep relies on this: a step held back by its required
    // step gets another try once that step is finished.
    CheckAllTriggerState();
    return true;
}

void GuideTriggerHandler::StopTrack() {
    if (!m_IsTracking) return;
    // Cleared first, so a report from inside a trigger's Stop is ignored and a nested StopTrack
    // returns at once.
    m_IsTracking = false;
    for (const auto& trigger : m_Trigger) trigger->Stop();
}

void GuideTriggerHandler::CheckAllTriggerState() {
    // An owner that a report inside a trigger's Start has finished (and so
    // stopped tracking) must not activate again.
    if (!m_IsTracking || m_Trigger.empty()) return;
    // all_of answers true for an empty list, so without the check above an owner with no triggers
    // would count as ready.
    const bool ready =
        std::all_of(m_Trigger.begin(), m_Trigger.end(), [](const auto& trigger) { return trigger->isReady(); });
    OnAllTriggerEvent(ready);
}

void GuideTriggerHandler::OnTriggerEvent(bool /*ready*/, ITrigger* /*trigger*/) { CheckAllTriggerState(); }

// With the cell "A;B:1,#0", A is made without a SetParam call and B is given the text "1" and
// common entry 0. A trigger that cannot be made is left out, so the owner then waits only for the
// others.
TriggerList GuideTriggerHandler::LoadTrigger(std::string_view context, const ParamArray* common) {
    TriggerList triggers;
    if (context.empty()) return triggers;
    for (std::string_view text : GuideCells::Split(context, ';')) {
        if (text.empty()) continue;
        const GuideCells::Entry entry = GuideCells::SplitEntry(text);
        std::unique_ptr<ITrigger> trigger = GuideTriggerFactory::S().Create(entry.name);
        if (!trigger) {
            Log::e("Create Trigger Failed:" + std::string(entry.name));
            continue;
        }
        // An entry that ends in a bare ':' still gets the call, but with null, since an empty text
        // gives no array.
        if (entry.param)
            trigger->SetParam(GuideCells::Ptr(GuideConfigParamProcess::ProcessParam(*entry.param, common)));
        triggers.push_back(std::move(trigger));
    }
    return triggers;
}

// Steps ---------------------------------------------------------------------------

GuideStep::~GuideStep() = default;

const TDGuideStep* GuideStep::Row() const { return TDGuideStepTable::GetData(m_GuideStepID); }

TriggerList GuideStep::GetTriggerArray() {
    const TDGuideStep* row = Row();
    if (!row) return {};
    const ParamArray common = GuideCells::LoadCommonParams(row->commonParam(), kTriggerParamFailed);
    return LoadTrigger(row->trigger(), &common);
}

void GuideStep::OnAllTriggerEvent(bool ready) {
    if (ready && !m_IsActive) {
        const TDGuideStep* row = Row();
        // With a required step of 3 and a last finished step of 2 the step stays inactive although
        // its triggers are ready; from 3 on it may start. A value of 0 means no requirement.
        const int32_t require = row ? row->requireStepId() : 0;
        // Not yet: the next report asks again.
        if (require > 0 && m_Guide && m_Guide->lastFinishStepID() < require) return;
        ActiveSelf();
    } else if (!ready && m_IsActive) {
        // This is an interruption and no finish: the guide is not told and its progress stays,
        // while tracking goes on and can activate the step again.
        m_IsActive = false;
        for (const auto& command : m_Commands) command->Finish(true);
    }
}

bool GuideStep::ActiveSelf() {
    if (m_IsActive) return true;
    if (m_Commands.empty()) LoadCommands();
    // The step stays inactive here, so the next ready report tries to load the commands again.
    if (m_Commands.empty()) return false;
    Log::i("#GuideStep Start:" + std::to_string(m_GuideStepID));
    GuideAnalytics::Send("Guide", Hostrun::Boxed("Start_" + std::to_string(m_GuideStepID)));
    // Set before any command starts: Finish skips the commands of an inactive step, so one that
    // completes inside Start would otherwise leave the earlier ones running.
    m_IsActive = true;
    for (const auto& command : m_Commands) {
        // A command that completes at its start ends the step; the commands
        // after it would otherwise start on a step that is over, and stay.
        if (!m_IsActive) break;
        command->guideStep(this);
        command->Start();
    }
    return true;
}

void GuideStep::LoadCommands() {
    const TDGuideStep* row = Row();
    if (!row || row->command().empty()) return;
    const ParamArray common = GuideCells::LoadCommonParams(row->commonParam(), kCommandParamFailed);
    for (std::string_view text : GuideCells::Split(row->command(), ';')) {
        if (text.empty()) continue;
        const GuideCells::Entry entry = GuideCells::SplitEntry(text);
        std::unique_ptr<AbstractGuideCommand> command = GuideCommandFactory::S().Create(entry.name);
        if (!command) {
            Log::e("Create Command Failed:" + std::string(entry.name));
            continue;
        }
        // The array is a temporary that ends with this statement, so SetParam must copy what it
        // needs and not keep the pointer.
        if (entry.param)
            command->SetParam(GuideCells::Ptr(GuideConfigParamProcess::ProcessParam(*entry.param, &common)));
        m_Commands.push_back(std::move(command));
    }
}

void GuideStep::OnCommandFinish() {
    if (m_Guide) m_Guide->OnStepFinish(this, false);
}

void GuideStep::Finish() {
    // Tracking stops even for a step that never became active, which is how TrackNextStep silences
    // skipped steps.
    StopTrack();
    if (!m_IsActive) return;
    m_IsActive = false;
    for (const auto& command : m_Commands) command->Finish(false);
    GuideAnalytics::Send("Guide", Hostrun::Boxed("Finish_" + std::to_string(m_GuideStepID)));
    Log::i("#GuideStep Finish:" + std::to_string(m_GuideStepID));
}

// Guides --------------------------------------------------------------------------

Guide::~Guide() = default;

const TDGuide* Guide::Row() const { return TDGuideTable::GetData(m_GuideId); }

TriggerList Guide::GetTriggerArray() {
    const TDGuide* row = Row();
    if (!row) return {};
    const ParamArray common = GuideCells::LoadCommonParams(row->commonParam(), kTriggerParamFailed);
    return LoadTrigger(row->trigger(), &common);
}

bool Guide::CheckNeedJump() {
    const TDGuide* row = Row();
    // A missing row counts as a jump, which makes StartTrack refuse the guide.
    if (!row) return true;
    if (row->jumpTrigger().empty()) return false;
    const ParamArray common = GuideCells::LoadCommonParams(row->commonParam(), kTriggerParamFailed);
    // Asked once, never started.
    const TriggerList jumps = LoadTrigger(row->jumpTrigger(), &common);
    if (jumps.empty()) return false;
    return std::all_of(jumps.begin(), jumps.end(), [](const auto& trigger) { return trigger->isReady(); });
}

void Guide::OnAllTriggerEvent(bool ready) {
    // An active guide stays active when its triggers stop being ready; unlike a step, it is not
    // interrupted.
    if (ready && !m_IsActive) ActiveSelf();
}

bool Guide::ActiveSelf() {
    if (m_IsActive) return true;
    m_IsActive = true;
    if (m_GuideSteps.empty()) {
        m_LastFinishStepID = GuideMgr::S()->GetGuideLastStep(m_GuideId);
        // With a stored last step of 2 and rows 1 to 4, only steps 3 and 4 are built.
        for (const TDGuideStepTable::RowPtr& row : TDGuideStepTable::GetDataAsGuideID(m_GuideId))
            if (row->id() > m_LastFinishStepID) AddStep(std::make_shared<GuideStep>(row->id()));
        if (m_GuideSteps.empty()) return false;
    }
    Log::i("#Guide Start:" + std::to_string(m_GuideId));
    EventSystem::S().Send(EngineEventID::OnGuideIdChange, {Hostrun::Boxed(m_GuideId)});
    TrackNextStep();
    return true;
}

void Guide::AddStep(std::shared_ptr<GuideStep> step) {
    step->guide(this);
    m_GuideSteps.push_back(std::move(step));
}

void Guide::TrackNextStep() {
    // A copy, because StartTrack and Finish can re-enter OnStepFinish, whose ClearSelf empties the
    // member while this loop runs.
    const std::vector<std::shared_ptr<GuideStep>> steps = m_GuideSteps;
    for (const auto& step : steps) {
        if (m_GuideSteps.empty()) break;  // the guide ended meanwhile
        // The member is read anew for each step, since an earlier StartTrack in this loop may have
        // raised it.
        if (step->stepID() > m_LastFinishStepID)
            step->StartTrack();
        else
            step->Finish();
    }
}

void Guide::OnStepFinish(GuideStep* step, bool forceFinishAllSteps) {
    // A command of a finished guide that reports once more (a hand clicked
    // late) must not finish the guide a second time.
    if (m_IsFinished) return;
    // Progress never goes down: with 4 as the highest finished id, a report from step 3 records
    // nothing.
    if (step->stepID() > m_LastFinishStepID) {
        m_LastFinishStepID = step->stepID();
        GuideMgr::S()->FinishStep(step);
    }
    const TDGuideStep* last = TDGuideStepTable::GetGuideLastStep(m_GuideId);
    // Compared with the last row of the table and not with the steps built, so finishing that row
    // ends the guide even if lower steps were skipped. Without any row the guide is done at once.
    const bool done = !last || last->id() == m_LastFinishStepID;
    if (done || forceFinishAllSteps) {
        // Set before ClearSelf, because the commands finished there may report again and come back
        // to this method.
        m_IsFinished = true;
        ClearSelf();
        GuideMgr::S()->FinishGuide(this);
        Log::i("#Guide Finish:" + std::to_string(m_GuideId));
    } else {
        TrackNextStep();
    }
}

void Guide::ClearSelf() {
    StopTrack();
    if (!m_IsActive) return;
    m_IsActive = false;
    // Moved out before any step is finished, so a TrackNextStep loop further up the stack finds
    // the list empty and stops.
    std::vector<std::shared_ptr<GuideStep>> steps = std::move(m_GuideSteps);
    m_GuideSteps.clear();
    for (const auto& step : steps) step->Finish();
    m_DroppedSteps.insert(m_DroppedSteps.end(), steps.begin(), steps.end());
}

}  // namespace Ostra
