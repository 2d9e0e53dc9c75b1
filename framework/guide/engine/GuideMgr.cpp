/*
 * Decides which guides of the table run, and stores which are over and how far each has come.
 * StartGuideTrack splits the rows into a tracked and a waiting list; FinishGuide starts the
 * waiters of a guide that is over, and ReCheckUnTrackGuide goes on while a guide released that way
 * is over at once. Starting a guide can re-enter these methods, so the loops that start guides
 * walk a copy of their list and ask the live one whether an entry is still in it.
 */
#include "framework/guide/engine/GuideMgr.h"

#include <algorithm>

#include "framework/guide/commands/ButtonCommands.h"
#include "framework/guide/commands/DelayCommand.h"
#include "framework/guide/commands/HighlightCommands.h"
#include "framework/guide/commands/PanelCommands.h"
#include "framework/core/log/Log.h"
#include "framework/guide/params/MonoFuncCall.h"
#include "framework/guide/params/UINodeFinder.h"
#include "framework/data/saves/DataRecord.h"
#include "framework/guide/triggers/FrameworkTriggers.h"

namespace Ostra {

// A name keeps its first creator, so a class registered later under one of these names is refused.
void GuideMgr::OnSingletonInit() {
    RegisterGuideCommand<ButtonHackCommand>();
    RegisterGuideCommand<DelayCommand>();
    RegisterGuideCommand<HighlightUICommand>();
    RegisterGuideCommand<GuideHandCommand>();
    RegisterGuideCommand<PlayAudioCommand>();
    RegisterGuideCommand<EventPauseCommand>();
    RegisterGuideCommand<MonoFuncCall>();
    RegisterGuideCommand<OpenPanelCommand>();
    RegisterGuideCommand<ButtonCommand>();

    RegisterGuideTrigger<TopPanelTrigger>();
    RegisterGuideTrigger<UINodeVisibleTrigger>();
    RegisterGuideTrigger<EventTrigger>();
    RegisterGuideTrigger<EmptyTrigger>();

    RegisterRuntimeParam<UINodeFinder>();
    // Also registered as a command above; each factory has its own map, so the name is no
    // duplicate here.
    RegisterRuntimeParam<MonoFuncCall>();
}

void GuideMgr::OnFrame() { m_Released.clear(); }

void GuideMgr::StartGuideTrack() {
    for (const TDGuideTable::RowPtr& row : TDGuideTable::dataList()) {
        if (IsGuideFinish(row->id())) continue;
        const int32_t require = row->requireGuideId();
        if (require <= 0 || IsGuideFinish(require))
            m_TrackingGuideList.push_back(std::make_shared<Guide>(row->id()));
        else
            m_UnTrackingGuide.push_back(row);
    }
    // A guide may finish, and release others, while an earlier one starts:
    // walk what was there and skip what left meanwhile.
    const std::vector<std::shared_ptr<Guide>> guides = m_TrackingGuideList;
    bool anyFinished = false;
    // Guides released during the walk are started by TrackNewGuide and are not in the copy, so
    // none is started twice.
    for (auto it = guides.rbegin(); it != guides.rend(); ++it) {
        Guide* guide = it->get();
        if (!IsTracked(guide)) continue;
        if (guide->StartTrack()) continue;
        anyFinished = true;
        SaveFinishGuideID(guide->guideID());
        Untrack(guide);
    }
    // The guides stored as finished above did not pass through FinishGuide, so their waiters are
    // looked for here, once the walk is over.
    if (anyFinished) ReCheckUnTrackGuide();
}

bool GuideMgr::TrackNewGuide(int32_t guideID) {
    auto guide = std::make_shared<Guide>(guideID);
    // Listed before it starts: a guide may finish inside StartTrack, and Untrack must then find it
    // to keep it alive.
    m_TrackingGuideList.push_back(guide);
    if (guide->StartTrack()) return true;
    SaveFinishGuideID(guideID);
    Untrack(guide.get());
    return false;
}

// One pass can miss a row it has already gone by. With 2 waiting for 1 and 3 for 2, the backward
// walk meets 3 first, while 2 is unfinished; if 2 then jumps, the next pass starts 3. Each repeat
// follows the removal of a row, so the loop ends.
void GuideMgr::ReCheckUnTrackGuide() {
    while (!m_UnTrackingGuide.empty()) {
        bool anyFinished = false;
        const std::vector<TDGuideTable::RowPtr> rows = m_UnTrackingGuide;
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            const TDGuideTable::RowPtr& row = *it;
            if (!IsWaiting(row)) continue;
            if (row->requireGuideId() <= 0 || !IsGuideFinish(row->requireGuideId())) continue;
            // Off the list before it starts, so that a nested call cannot start the same row
            // again.
            EraseWaiting(row);
            if (!TrackNewGuide(row->id())) anyFinished = true;
        }
        if (!anyFinished) break;
    }
}

void GuideMgr::FinishGuide(Guide* guide) {
    const int32_t id = guide->guideID();
    Untrack(guide);
    SaveFinishGuideID(id);
    bool anyFinished = false;
    // Only the direct waiters are started here; what waits for one of them that is over at once is
    // left to ReCheckUnTrackGuide.
    const std::vector<TDGuideTable::RowPtr> rows = m_UnTrackingGuide;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const TDGuideTable::RowPtr& row = *it;
        if (row->requireGuideId() != id || !IsWaiting(row)) continue;
        EraseWaiting(row);
        if (!TrackNewGuide(row->id())) anyFinished = true;
    }
    if (anyFinished) ReCheckUnTrackGuide();
}

void GuideMgr::FinishStep(GuideStep* step) {
    const Guide* guide = step->guide();
    if (!guide) return;
    IDataRecord& record = DataRecord::S();
    const std::string key = GetLastKeyStepKey(guide->guideID());
    const int32_t reached = record.GetInt(key, 0);
    if (reached >= step->stepID()) return;
    const TDGuideStep* row = TDGuideStepTable::GetData(step->stepID());
    if (!row) return;
    int32_t store = -1;
    if (row->keyFrame()) {
        store = row->id();
    } else {
        // The highest key frame at or below the finished step, if above the
        // stored one.
        const std::vector<TDGuideStepTable::RowPtr> rows = TDGuideStepTable::GetDataAsGuideID(guide->guideID());
        // The walk relies on rows in ascending id order. With key frames 3 and 6 and nothing
        // stored, finishing step 5 passes 6 and stores 3; finishing step 2 finds none and stores
        // nothing; finishing 4 with 3 stored stops at 3.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            if (!(*it)->keyFrame()) continue;
            if ((*it)->id() <= reached) break;
            if ((*it)->id() <= step->stepID()) {
                store = (*it)->id();
                break;
            }
        }
    }
    if (store < 0) return;
    record.SetInt(key, store);
    record.Save();
}

// Only lists the guide; StartTrack is not called here.
void GuideMgr::AddTrackingGuide(std::shared_ptr<Guide> guide) {
    if (guide) m_TrackingGuideList.push_back(std::move(guide));
}

bool GuideMgr::IsGuideFinish(int32_t guideID) const { return DataRecord::S().GetBool(GetGuideKey(guideID), false); }

void GuideMgr::SaveFinishGuideID(int32_t guideID) {
    IDataRecord& record = DataRecord::S();
    record.SetBool(GetGuideKey(guideID), true);
    record.Save();
}

int32_t GuideMgr::GetGuideLastStep(int32_t guideID) const {
    const int32_t reached = DataRecord::S().GetInt(GetLastKeyStepKey(guideID), 0);
    if (reached > 0) return reached;
    // The result reads as the last step done: a guide whose first step is 5 answers 4.
    const TDGuideStep* first = TDGuideStepTable::GetGuideFirstStep(guideID);
    return first ? first->id() - 1 : -1;
}

std::vector<int32_t> GuideMgr::waitingGuideIDs() const {
    std::vector<int32_t> ids;
    for (const TDGuideTable::RowPtr& row : m_UnTrackingGuide) ids.push_back(row->id());
    return ids;
}

Guide* GuideMgr::FindTrackingGuide(int32_t guideID) const {
    for (const auto& g : m_TrackingGuideList)
        if (g->guideID() == guideID) return g.get();
    return nullptr;
}

void GuideMgr::Untrack(const Guide* guide) {
    auto it = std::find_if(m_TrackingGuideList.begin(), m_TrackingGuideList.end(),
                           [guide](const std::shared_ptr<Guide>& g) { return g.get() == guide; });
    if (it == m_TrackingGuideList.end()) return;
    // A guide can be removed from inside its own call, so ownership moves to m_Released instead of
    // ending here; OnFrame lets go of it.
    m_Released.push_back(std::move(*it));
    m_TrackingGuideList.erase(it);
}

bool GuideMgr::IsTracked(const Guide* guide) const {
    return std::any_of(m_TrackingGuideList.begin(), m_TrackingGuideList.end(),
                       [guide](const std::shared_ptr<Guide>& g) { return g.get() == guide; });
}

bool GuideMgr::IsWaiting(const TDGuideTable::RowPtr& row) const {
    return std::find(m_UnTrackingGuide.begin(), m_UnTrackingGuide.end(), row) != m_UnTrackingGuide.end();
}

// Callers pass a row from their copy of the list; a reference into this list would not survive the
// erase.
void GuideMgr::EraseWaiting(const TDGuideTable::RowPtr& row) { std::erase(m_UnTrackingGuide, row); }

}  // namespace Ostra
