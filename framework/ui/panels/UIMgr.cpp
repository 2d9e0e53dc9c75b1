/*
 * Opens, stacks and closes UI panels through records it owns in an active and a cached list, with
 * a map from panel id to active record beside them. An open request finds or makes a record, adds
 * a master to it and starts the load when its panel is missing. A close drops a master; a record
 * left with none is cached or destroyed, and panels held only by it follow. Order and visibility
 * are settled later, in a re-sort pass the frame hooks run when something is marked dirty. Busy
 * guards delay recycling while a call still works with its records.
 */
#include "framework/ui/panels/UIMgr.h"

#include <algorithm>

#include "framework/core/app/ERunner.h"
#include "platform/assets/Template.h"
#include "framework/data/config/ProjectPathConfig.h"
#include "framework/core/input/KeyCodeTracker.h"
#include "framework/core/log/Log.h"
#include "framework/ui/pages/AbstractPanel.h"
#include "framework/ui/panels/PanelInfo.h"
#include "framework/ui/panels/UIData.h"
#include "framework/data/resources/ResLoader.h"
#include "framework/ui/root/UIRoot.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"

namespace Ostra {

namespace {
constexpr int32_t kRecordPoolLimit = 10;
constexpr int32_t kRequestPoolLimit = 20;
// The game's main and world-UI panels, which never count as covering another.
constexpr int32_t kMainPanelUIID = 6;
constexpr int32_t kWorldUIPanelUIID = 4;

// Register and UnRegister both get their listener from here, so the two calls name the same method
// on the same manager.
OnEvent BackKeyListener(UIMgr* mgr) {
    return OnEvent::Bind<&UIMgr::OnBackKeyDownEvent>(mgr);
}
}  // namespace

// Guards nest: closing a panel may run code that calls the manager again. While any guard lives,
// ReturnRecord parks records instead of recycling them, so a PanelInfo pointer held further up the
// stack stays valid.
UIMgr::Busy::Busy(UIMgr& mgr) : m(mgr) { ++m.m_Busy; }

UIMgr::Busy::~Busy() {
    if (--m.m_Busy > 0) return;
    // Records given back during the outermost call go to their pool now.
    while (!m.m_Retired.empty()) {
        // Taken off the list before it is recycled, so the list never holds a record that is
        // already on its way to the pool.
        Record r = std::move(m.m_Retired.back());
        m.m_Retired.pop_back();
        ObjectPool<PanelInfo>::S().Recycle(std::move(r));
    }
}

UIMgr::UIMgr() {
    m_UIEventSystem = ObjectPool<EventSystem>::S().Allocate();
    // The pool may hand back nothing, and the manager needs an event system of its own in any
    // case.
    if (!m_UIEventSystem) m_UIEventSystem = std::make_unique<EventSystem>();
}

UIMgr::~UIMgr() {
    if (s_Live == this) s_Live = nullptr;
    ReleaseRecords();
    ObjectPool<EventSystem>::S().Recycle(std::move(m_UIEventSystem));
}

// Creation -----------------------------------------------------------------------

void UIMgr::OnSingletonInit() {
    s_Live = this;
    // A root already in the scene is preferred to loading one. If neither exists the manager still
    // starts: opening then skips the sort index, and instantiating a template fails with an error.
    if (!m_UIRoot) {
        if (Hostrun::World* world = Hostrun::World::Current()) m_UIRoot = world->FindBehaviour<UIRoot>();
        if (!m_UIRoot) LoadUIRoot();
        if (!m_UIRoot) Log::e("Error:UIRoot Is Null.");
    }
    ObjectPool<PanelInfo>::S().maxCacheCount(kRecordPoolLimit);
    ObjectPool<PanelInfo::OpenParam>::S().maxCacheCount(kRequestPoolLimit);
    // The flag keeps the result of Register, so a repeated init does not register twice and
    // OnDestroyed knows whether there is anything to undo.
    if (!m_BackKeyRegistered)
        m_BackKeyRegistered = EventSystem::S().Register(EngineEventID::BackKeyDown, BackKeyListener(this));
}

void UIMgr::LoadUIRoot() {
    ResLoader* loader = ResLoader::Allocate("UIMgr");
    const std::string path = ProjectPathConfig::uiRootPath();
    if (auto* tmpl = dynamic_cast<Hostrun::TemplateAsset*>(loader->LoadSync(path))) {
        Hostrun::Scenit* root = tmpl->Instantiate();
        // Panels live under it for the life of the manager, across scenes.
        root->KeepAcrossLoads();
        m_UIRoot = root->GetBehaviour<UIRoot>();
    }
    // The loader goes back whether or not a template was found; on failure m_UIRoot stays empty
    // and the caller reports it.
    loader->Recycle2Cache();
}

void UIMgr::OnDestroyed() {
    if (m_BackKeyRegistered) EventSystem::S().UnRegister(EngineEventID::BackKeyDown, BackKeyListener(this));
    m_BackKeyRegistered = false;
    // Cleared only if it still points here, so a manager that has become the live one since is
    // left alone.
    if (s_Live == this) s_Live = nullptr;
    ReleaseRecords();
}

void UIMgr::ReleaseRecords() {
    // Everything is moved out and the members are emptied before the first record is recycled, so
    // code run by recycling meets empty lists rather than moved-out entries.
    std::vector<Record> all;
    for (auto* list : {&m_ActivePanelInfoList, &m_CachedPanelList, &m_Retired})
        for (Record& r : *list) all.push_back(std::move(r));
    m_ActivePanelInfoList.clear();
    m_ActivePanelInfoMap.clear();
    m_CachedPanelList.clear();
    m_Retired.clear();
    for (Record& r : all) ObjectPool<PanelInfo>::S().Recycle(std::move(r));
}

// Records ------------------------------------------------------------------------

PanelInfo* UIMgr::Active(int32_t panelID) const {
    auto it = m_ActivePanelInfoMap.find(panelID);
    return it == m_ActivePanelInfoMap.end() ? nullptr : it->second;
}

const PanelInfo* UIMgr::FindPanelInfo(int32_t panelID) const { return Active(panelID); }

std::vector<const PanelInfo*> UIMgr::activePanelInfos() const {
    std::vector<const PanelInfo*> out;
    out.reserve(m_ActivePanelInfoList.size());
    for (const Record& r : m_ActivePanelInfoList) out.push_back(r.get());
    return out;
}

// Takes over a record already removed from the lists. Under a Busy it waits in m_Retired until the
// outermost guard ends.
void UIMgr::ReturnRecord(Record record) {
    if (!record) return;
    if (m_Busy > 0)
        m_Retired.push_back(std::move(record));
    else
        ObjectPool<PanelInfo>::S().Recycle(std::move(record));
}

// Removes the record from list and map and hands its ownership to the caller, who must cache or
// return it. Null when the record is not active. The change flag also makes a running re-sort pass
// start over.
UIMgr::Record UIMgr::TakeActive(PanelInfo* info) {
    auto it = std::find_if(m_ActivePanelInfoList.begin(), m_ActivePanelInfoList.end(),
                           [info](const Record& r) { return r.get() == info; });
    if (it == m_ActivePanelInfoList.end()) return nullptr;
    Record r = std::move(*it);
    m_ActivePanelInfoList.erase(it);
    m_ActivePanelInfoMap.erase(r->panelID());
    m_IsPanelInfoListChange = true;
    return r;
}

// Counts active and cached records together, so during a close the closing panel itself is
// included.
int32_t UIMgr::CountOf(int32_t uiID) const {
    int32_t n = 0;
    for (auto* list : {&m_ActivePanelInfoList, &m_CachedPanelList})
        for (const Record& r : *list)
            if (r->uiID() == uiID) ++n;
    return n;
}

// Walks all active records, since one panel may be master of several others. Records left without
// a master stay in the list; the caller decides on closing them.
void UIMgr::RemoveMaster(int32_t master) {
    for (size_t i = 0; i < m_ActivePanelInfoList.size(); ++i) m_ActivePanelInfoList[i]->RemoveMaster(master);
}

// Opening ------------------------------------------------------------------------

PanelInfo* UIMgr::LoadPanelInfo(int32_t uiID) {
    const UIData* data = UIDataTable::Get(uiID);
    if (!data) {
        Log::e("Failed to OpenPanel, Not Find UIData for UIID:" + std::to_string(uiID));
        return nullptr;
    }
    Record fresh;
    // From the back, so the instance cached last is reused first.
    for (size_t i = m_CachedPanelList.size(); i-- > 0;) {
        if (m_CachedPanelList[i]->uiID() != uiID) continue;
        fresh = std::move(m_CachedPanelList[i]);
        m_CachedPanelList.erase(m_CachedPanelList.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    if (!fresh && data->isSingleton()) {
        for (size_t i = m_ActivePanelInfoList.size(); i-- > 0;)
            if (m_ActivePanelInfoList[i]->uiID() == uiID) return m_ActivePanelInfoList[i].get();
    }
    if (!fresh) {
        fresh = ObjectPool<PanelInfo>::S().Allocate();
        if (!fresh) fresh = std::make_unique<PanelInfo>();
        fresh->Set(this, uiID, nextPanelID());
    }
    PanelInfo* info = fresh.get();
    // An id that is already active must not be entered twice, as the map can point to one record
    // only; the extra record goes back and the known one serves.
    if (PanelInfo* known = Active(info->panelID())) {
        Log::e("Already Add Panel to Mgr.");
        ReturnRecord(std::move(fresh));
        return known;
    }
    // info stays valid after the move below, because only the ownership of the record changes
    // hands, not its address.
    m_ActivePanelInfoMap.emplace(info->panelID(), info);
    m_ActivePanelInfoList.push_back(std::move(fresh));
    m_IsPanelInfoListChange = true;
    return info;
}

void UIMgr::HandOpenCallback(PanelInfo* info, OpenCallback callBack) {
    if (info->isReady()) {
        // A loaded panel needs no load; the dirty mark brings on the re-sort pass, which runs its
        // open hooks.
        m_PanelSortingOrderDirty = true;
        info->AddOpenCallback(callBack);
    } else {
        // The callback is added before the load starts, so a load that finishes at once still
        // finds it.
        info->AddOpenCallback(callBack);
        info->LoadPanelResAsync();
    }
}

// Shared path of the direct opens. The panel becomes its own master, which keeps it open without
// any other panel.
void UIMgr::OpenInRange(int32_t uiID, PanelType range, OpenCallback callBack, Args args) {
    Busy busy(*this);
    PanelInfo* info = LoadPanelInfo(uiID);
    if (!info) return;
    // Must come before AddMaster: a record that is its own master keeps the index it has been
    // given, while a dependant's index is derived from its master.
    if (UIRoot* root = uiRoot()) info->sortIndex(root->RequireNextPanelSortingOrder(range));
    info->AddMaster(info->panelID(), 0, std::move(args));
    HandOpenCallback(info, std::move(callBack));
}

void UIMgr::OpenPanel(AnyUIID uiID, Args args) { OpenInRange(uiID, PanelType::Auto, nullptr, std::move(args)); }

void UIMgr::OpenPanel(AnyUIID uiID, OpenCallback callBack, Args args) {
    OpenInRange(uiID, PanelType::Auto, std::move(callBack), std::move(args));
}

void UIMgr::OpenPanel(AnyUIID uiID, PanelType panelType, OpenCallback listener, Args args) {
    OpenInRange(uiID, panelType, std::move(listener), std::move(args));
}

void UIMgr::OpenTopPanel(AnyUIID uiID, OpenCallback callBack, Args args) {
    OpenInRange(uiID, PanelType::Top, std::move(callBack), std::move(args));
}

void UIMgr::OpenBottomPanel(AnyUIID uiID, OpenCallback callBack, Args args) {
    OpenInRange(uiID, PanelType::Bottom, std::move(callBack), std::move(args));
}

void UIMgr::OpenDependPanel(int32_t panelID, AnyUIID uiID, OpenCallback callBack, Args args) {
    // With the default offset of 1, a dependant of a single master at index 10 sits at 11, just
    // above it.
    OpenDependPanel(panelID, uiID, std::move(callBack), 1, std::move(args));
}

void UIMgr::OpenDependPanel(int32_t panelID, AnyUIID uiID, OpenCallback callBack, int32_t sortIndexOffset,
                            Args args) {
    Busy busy(*this);
    // Checked before a record is taken, so a request for a closed master leaves no panel behind
    // without a holder.
    if (!Active(panelID)) {
        Log::e("OpenDependPanel Not Find PanelID:" + std::to_string(panelID));
        return;
    }
    PanelInfo* info = LoadPanelInfo(uiID);
    if (!info) return;
    info->AddMaster(panelID, sortIndexOffset, std::move(args));
    HandOpenCallback(info, std::move(callBack));
}

// Closing ------------------------------------------------------------------------

void UIMgr::ClosePanel(AbstractPanel* panel) {
    if (!panel) return;
    Busy busy(*this);
    if (PanelInfo* info = Active(panel->panelID())) {
        ClosePanelInfo(info);
        m_PanelSortingOrderDirty = true;
        return;
    }
    const int32_t uiID = panel->uiID();
    const bool cached = std::any_of(m_CachedPanelList.begin(), m_CachedPanelList.end(),
                                    [uiID](const Record& r) { return r->uiID() == uiID; });
    if (cached) return;
    Log::e("Not Find PanelInfo For Panel:" + panel->scenit()->name());
    panel->OnPanelClose(true);
    Hostrun::Scenit::Destroy(panel->scenit());
}

// Withdraws the panel's own request. It really closes only when no other master holds it;
// otherwise it stays open for the next one. Needs a Busy in the caller, since info is still used
// after its record has left the active list.
void UIMgr::ClosePanelInfo(PanelInfo* info) {
    // Read first, because dropping a master can change the index, and the root must get back the
    // one held until now.
    const int32_t heldIndex = info->sortIndex();
    info->RemoveMaster(info->panelID());
    if (info->nextMaster() >= 0) return;  // still held: shown for that master

    const UIData* data = UIDataTable::Get(info->uiID());
    // Worked out while the record is still active, so the count includes it. With a cache count of
    // 1, a lone instance gives 1 <= 1 and is kept; with a second instance alive, 2 <= 1 fails and
    // this one is destroyed.
    const bool keep = data && data->cacheCount() >= 1 && CountOf(info->uiID()) <= data->cacheCount();
    Record record = TakeActive(info);
    if (!record) {
        Log::w("Already Remove Panel:" + std::to_string(info->uiID()));
        return;
    }
    if (UIRoot* root = uiRoot()) root->ReleasePanelSortingOrder(heldIndex);
    const int32_t panelID = info->panelID();
    if (keep) {
        m_CachedPanelList.push_back(std::move(record));
        // The record is out of the active list and in the cached one before the close hooks run,
        // so code in them that asks for this UI id finds the cached instance.
        info->ClosePanel(false);
        CheckNeedClosePanel(panelID);
    } else {
        info->ClosePanel(true);
        CheckNeedClosePanel(panelID);
        ReturnRecord(std::move(record));
    }
}

// Closes what the closed panel alone kept open, and through ClosePanelInfo the cascade goes
// deeper. If 3 depends on 2 and 2 on 1, closing 1 orphans 2, and closing 2 orphans 3. A panel with
// another master stays.
void UIMgr::CheckNeedClosePanel(int32_t closedPanelID) {
    RemoveMaster(closedPanelID);
    std::vector<int32_t> orphans;
    for (size_t i = m_ActivePanelInfoList.size(); i-- > 0;)
        if (m_ActivePanelInfoList[i]->nextMaster() < 0) orphans.push_back(m_ActivePanelInfoList[i]->panelID());
    CloseCollected(orphans);
}

void UIMgr::CloseCollected(const std::vector<int32_t>& panelIDs) {
    // Collected from the top down; the lowest closes first.
    for (size_t i = panelIDs.size(); i-- > 0;)
        if (PanelInfo* info = Active(panelIDs[i])) ClosePanelInfo(info);
}

void UIMgr::ClosePanelAsUIID(AnyUIID uiID) {
    Busy busy(*this);
    bool matched = false;
    for (size_t i = m_ActivePanelInfoList.size(); i-- > 0;) {
        // One close can remove several records. With five active, closing the one at 3 may leave
        // two; the next i is 2, out of range, and the walk goes on at 1.
        if (i >= m_ActivePanelInfoList.size()) continue;
        PanelInfo* info = m_ActivePanelInfoList[i].get();
        if (info->uiID() != uiID) continue;
        matched = true;
        ClosePanelInfo(info);
    }
    if (matched) m_PanelSortingOrderDirty = true;
}

// Takes back one master's request only; instances that others hold stay open. Closing waits until
// the walk is over, so the list does not shift under it.
void UIMgr::CloseDependPanel(int32_t master, AnyUIID uiID) {
    Busy busy(*this);
    std::vector<int32_t> orphans;
    for (size_t i = m_ActivePanelInfoList.size(); i-- > 0;) {
        PanelInfo* info = m_ActivePanelInfoList[i].get();
        if (info->uiID() != uiID) continue;
        info->RemoveMaster(master);
        if (info->nextMaster() < 0) orphans.push_back(info->panelID());
    }
    CloseCollected(orphans);
    m_PanelSortingOrderDirty = true;
}

// Climbs from the panel to the master it is shown for, one step, or up to the topmost with
// allParent. A panel opened directly is its own master and so closes itself.
void UIMgr::CloseParentPanel(AbstractPanel* panel, bool allParent) {
    if (!panel) return;
    PanelInfo* info = Active(panel->panelID());
    // Bounded: masters that hold each other would otherwise walk for ever.
    for (size_t steps = 0; info && info->currentMaster() != info->panelID() && steps < m_ActivePanelInfoList.size();
         ++steps) {
        PanelInfo* master = Active(info->currentMaster());
        if (!master) break;
        info = master;
        if (!allParent) break;
    }
    // A master still loading has no panel yet; ClosePanel ignores the null.
    if (info) ClosePanel(info->abstractPanel());
}

// Destroys the active panels the filter accepts, or all when it is empty. The filter does not
// reach the cached ones: they are destroyed in any case.
void UIMgr::DestroyAllPanel(const PanelCloseFilter& filter) {
    Busy busy(*this);
    for (size_t i = m_ActivePanelInfoList.size(); i-- > 0;) {
        if (i >= m_ActivePanelInfoList.size()) continue;
        PanelInfo* info = m_ActivePanelInfoList[i].get();
        if (filter && !filter(info->panelID(), info->uiID())) continue;
        // Index and record are taken before ClosePanel runs panel code, which then no longer finds
        // this panel active.
        const int32_t held = info->sortIndex();
        Record record = TakeActive(info);
        if (UIRoot* root = uiRoot()) root->ReleasePanelSortingOrder(held);
        info->ClosePanel(true);
        ReturnRecord(std::move(record));
    }
    while (!m_CachedPanelList.empty()) DestroyCached(m_CachedPanelList.size() - 1);
}

// The record leaves the list before its panel is destroyed, so if the destruction reports back
// through OnPanelForceDestroy, there is no cached record left to return twice.
void UIMgr::DestroyCached(size_t index) {
    Record record = std::move(m_CachedPanelList[index]);
    m_CachedPanelList.erase(m_CachedPanelList.begin() + static_cast<std::ptrdiff_t>(index));
    if (AbstractPanel* p = record->abstractPanel()) Hostrun::Scenit::Destroy(p->scenit());
    ReturnRecord(std::move(record));
}

// For a panel being destroyed from outside. No close is run on its record; it is dropped, and the
// panels it alone held are closed.
void UIMgr::OnPanelForceDestroy(AbstractPanel* panel) {
    if (!panel) return;
    Busy busy(*this);
    const int32_t panelID = panel->panelID();
    if (PanelInfo* info = Active(panelID)) {
        Record record = TakeActive(info);
        CheckNeedClosePanel(panelID);
        ReturnRecord(std::move(record));
        m_PanelSortingOrderDirty = true;
        return;
    }
    // A cached instance destroyed from outside: its record could never show
    // it again.
    for (size_t i = m_CachedPanelList.size(); i-- > 0;)
        if (m_CachedPanelList[i]->panelID() == panelID) {
            Record record = std::move(m_CachedPanelList[i]);
            m_CachedPanelList.erase(m_CachedPanelList.begin() + static_cast<std::ptrdiff_t>(i));
            ReturnRecord(std::move(record));
        }
}

// Finding ------------------------------------------------------------------------

AbstractPanel* UIMgr::FindPanel(AnyUIID uiID) const {
    for (size_t i = m_ActivePanelInfoList.size(); i-- > 0;)
        if (m_ActivePanelInfoList[i]->uiID() == uiID) return m_ActivePanelInfoList[i]->abstractPanel();
    return nullptr;
}

AbstractPage* UIMgr::FindPanelPage(int32_t panelID, AnyUIID uiID) const {
    const PanelInfo* info = Active(panelID);
    return info ? info->GetPage(uiID) : nullptr;
}

// With white set, only ids in the filter count; without it, they are skipped. If 7 lies above 5
// and the filter is {7}, white gives 7 and its opposite 5. Panels still loading count too, and -1
// means no match.
int32_t UIMgr::FindTopPanel(const std::vector<int32_t>* filter, bool white) const {
    for (size_t i = m_ActivePanelInfoList.size(); i-- > 0;) {
        const int32_t id = m_ActivePanelInfoList[i]->uiID();
        if (!filter) return id;
        if ((std::find(filter->begin(), filter->end(), id) != filter->end()) == white) return id;
    }
    return -1;
}

// Tells whether an opened panel is drawn above the topmost instance of ui. The comparison is
// strict, so the panel does not count as covering itself. Four UI ids are passed over wherever
// they lie.
bool UIMgr::HasTopPanelInPanel(AnyUIID ui) const {
    const PanelInfo* top = nullptr;
    for (size_t i = m_ActivePanelInfoList.size(); i-- > 0 && !top;)
        if (m_ActivePanelInfoList[i]->uiID() == ui) top = m_ActivePanelInfoList[i].get();
    if (!top) return false;
    for (size_t i = m_ActivePanelInfoList.size(); i-- > 0;) {
        const PanelInfo& r = *m_ActivePanelInfoList[i];
        const int32_t id = r.uiID();
        if (id == kMainPanelUIID || id == kWorldUIPanelUIID || id == static_cast<int32_t>(EngineUI::FloatMessagePanel) ||
            id == static_cast<int32_t>(EngineUI::MaskPanel))
            continue;
        const AbstractPanel* p = r.abstractPanel();
        if (p && p->hasOpen() && p->maxSortingOrder() > top->maxSortingOrder()) return true;
    }
    return false;
}

// The topmost instance alone decides, and ready means loaded, not visible.
bool UIMgr::HasPanelActiveInScene(AnyUIID ui) const {
    for (size_t i = m_ActivePanelInfoList.size(); i-- > 0;)
        if (m_ActivePanelInfoList[i]->uiID() == ui) return m_ActivePanelInfoList[i]->isReady();
    return false;
}

// Visibility, sorting and caching -----------------------------------------------

void UIMgr::topPanelHideMask(PanelHideMask mask) {
    // An unchanged mask must not cost a re-sort pass.
    if (mask == m_TopPanelHideMask) return;
    m_TopPanelHideMask = mask;
    m_PanelSortingOrderDirty = true;
}

// Only records the wish and marks the order dirty; the record's state is applied in the next pass.
// Panels that are not active are ignored.
void UIMgr::SetPanelVisible(AbstractPanel* panel, bool visible) {
    if (!panel) return;
    if (PanelInfo* info = Active(panel->panelID())) {
        info->customVisibleFlag(visible);
        m_PanelSortingOrderDirty = true;
    }
}

// Applies to all active instances of the UI id, not just the topmost.
void UIMgr::SetPanelVisible(AnyUIID uiID, bool visible) {
    for (const Record& r : m_ActivePanelInfoList)
        if (r->uiID() == uiID) {
            r->customVisibleFlag(visible);
            m_PanelSortingOrderDirty = true;
        }
}

void UIMgr::SetPanelStateDirtyByPanelId(int32_t panelId) {
    if (PanelInfo* info = Active(panelId)) {
        info->SetStateDirty();
        m_PanelSortingOrderDirty = true;
    }
}

// Raises the short-term count by one per call, so calls need a matching UnShortCachePanel. A panel
// registered with 0 has a cache count of 1 after the first call and is then kept on closing.
void UIMgr::ShortCachePanel(AnyUIID uiID) {
    if (UIData* data = UIDataTable::Get(uiID)) data->shortCacheCount(data->shortCacheCount() + 1);
}

void UIMgr::UnShortCachePanel(AnyUIID uiID, bool clean) {
    UIData* data = UIDataTable::Get(uiID);
    if (!data) return;
    data->shortCacheCount(data->shortCacheCount() - 1);
    // While the count is above 0 closed instances may stay, and without clean they stay even at 0.
    if (data->cacheCount() > 0 || !clean) return;
    Busy busy(*this);
    for (size_t i = m_CachedPanelList.size(); i-- > 0;) {
        if (i >= m_CachedPanelList.size()) continue;
        // The sweep looks at each cached record's own count, so instances of other UI ids whose
        // count has dropped to 0 go as well.
        const UIData* cached = UIDataTable::Get(m_CachedPanelList[i]->uiID());
        if (!cached || cached->cacheCount() <= 0) DestroyCached(i);
    }
}

// Sub-pages ----------------------------------------------------------------------

void UIMgr::AttachPage(int32_t panelID, AnyUIID uiID, Hostrun::Scenit* parent, PageCallback listener,
                       bool singleton) {
    Busy busy(*this);
    if (!parent) {
        Log::e("Failed to Open Page, parent is Null.");
        return;
    }
    PanelInfo* info = Active(panelID);
    if (!info) {
        Log::e("Not Find Panel To Attach Page:" + std::to_string(panelID));
        return;
    }
    info->LoadPageResAsync(uiID, parent, singleton, listener);
}

// Ties a loaded page instance to its panel and opens it. Returns null when the panel has gone or
// is not ready, when the instance has no page, or when the page did not survive being activated.
AbstractPage* UIMgr::ProcessAttachPage(int32_t panelID, int32_t uiID, Hostrun::Scenit* instance) {
    if (!instance) return nullptr;
    PanelInfo* info = Active(panelID);
    // Asked again because the page arrives after a load, and the panel may have closed meanwhile.
    if (!info || !info->isReady()) {
        Log::e("AttachPage Failed To Find Panel:" + std::to_string(panelID));
        return nullptr;
    }
    info->SetSortingOrderDirty();
    auto* page = instance->GetBehaviour<AbstractPage>();
    if (!page) {
        Log::e("Failed To Find Page In UI:" + std::to_string(uiID));
        // An instance without a page component is still shown as plain content; only the page
        // steps are left out.
        instance->SetActive(true);
        m_PanelSortingOrderDirty = true;
        return nullptr;
    }
    const UIData* data = UIDataTable::Get(uiID);
    // A class other than the registered one is only logged, and the page opens all the same.
    if (data && data->panelClassType() && std::type_index(typeid(*page)) != data->panelClassType()->type)
        Log::e("Page class " + std::string(page->TypeName()) + " is not the registered class " +
               std::string(data->panelClassType()->name) + " of " + data->name());
    page->uiID(uiID);
    page->parentPage(info->abstractPanel());
    // Activation can run the page's own code, which may destroy it, so the page is held by a
    // handle and asked for again before use. Id and parent are set before that, so this code can
    // already read them.
    Hostrun::Handle<AbstractPage> held(page);
    instance->SetActive(true);
    if (held) page->OpenPage();
    m_PanelSortingOrderDirty = true;
    return held.get();
}

// Templates ----------------------------------------------------------------------

void UIMgr::CollectDynamicResource(const UIData& data, ResLoader& loader, std::span<const Hostrun::Boxed> args) {
    const PanelClass* type = data.panelClassType();
    if (!type || !type->prepareDynamicResource) return;
    DynamicResource names;
    try {
        names = type->prepareDynamicResource(args);
    } catch (const std::exception& e) {
        Log::e(e);
        return;
    }
    if (auto* list = std::get_if<std::vector<std::string>>(&names))
        loader.Add2Load(*list);
    else if (auto* name = std::get_if<std::string>(&names))
        loader.Add2Load(*name);
}

// New instances start under the hide root. Without one nothing is instantiated, so the caller must
// expect null.
Hostrun::Scenit* UIMgr::InstantiateUIPrefab(const Hostrun::TemplateAsset& prefab) {
    UIRoot* root = uiRoot();
    Hostrun::Scenit* hideRoot = root ? root->hideRoot() : nullptr;
    if (!hideRoot) {
        Log::e("Error:UIRoot Is Null.");
        return nullptr;
    }
    return prefab.Instantiate(hideRoot);
}

void UIMgr::InitPanelParem(Hostrun::Scenit* instance) {
    if (UIRoot* root = uiRoot()) InitOpenUIParam(instance, root->panelRoot());
}

// Moves an instance under its parent and keeps the layout of its template: the values are read
// before the move and written back after it. The rectangle's values are skipped when there is no
// RectTransform.
void UIMgr::InitOpenUIParam(Hostrun::Scenit* instance, Hostrun::Scenit* parent) {
    if (!instance) return;
    Hostrun::RectTransform* rect = Hostrun::RectTransform::Of(instance);
    const Hostrun::Vec2 anchored = rect ? rect->anchoredPosition() : Hostrun::Vec2{};
    const Hostrun::Vec2 size = rect ? rect->sizeDelta() : Hostrun::Vec2{};
    const Hostrun::Vec3 scale = instance->localScale();
    const Hostrun::Quat rotation = instance->rotation();
    instance->SetParent(parent, false);
    if (rect) {
        rect->SetAnchoredPosition(anchored);
        rect->SetSizeDelta(size);
    }
    instance->SetLocalScale(scale);
    instance->SetRotation(rotation);
}

// Analytics ----------------------------------------------------------------------

void UIMgr::LogPanelOpen(const std::string& panelName, PanelEventLogType eventType) {
    if (eventType != PanelEventLogType::None && m_PanelEventLogger) m_PanelEventLogger->LogPanelOpen(panelName, eventType);
}

void UIMgr::LogPanelClose(const std::string& panelName, PanelEventLogType eventType) {
    if (eventType != PanelEventLogType::None && m_PanelEventLogger)
        m_PanelEventLogger->LogPanelClose(panelName, eventType);
}

// Back key -----------------------------------------------------------------------

void UIMgr::OnBackKeyDownEvent(int32_t, std::span<const Hostrun::Boxed> args) {
    if (args.empty()) return;
    auto* info = args[0].AsObject<KeyCodeEventInfo>();
    if (!info) return;
    Busy busy(*this);
    for (size_t i = m_ActivePanelInfoList.size(); i-- > 0;) {
        if (i >= m_ActivePanelInfoList.size()) continue;
        AbstractPanel* panel = m_ActivePanelInfoList[i]->abstractPanel();
        if (!panel) continue;
        // Starts as NONE, so a handler that ends without an answer neither consumes the key nor
        // keeps it from the panels below.
        BackKeyCodeResult answer = BackKeyCodeResult::NONE;
        ERunner::Run(Run<>([panel, &answer] { answer = panel->OnBackKeyDown(); }));
        // The two bits are independent: PROCESS marks the event as handled but lets it go on, and
        // BLOCK alone stops the walk.
        const auto bits = static_cast<int32_t>(answer);
        if (bits & static_cast<int32_t>(BackKeyCodeResult::PROCESS)) info->Process();
        if (bits & static_cast<int32_t>(BackKeyCodeResult::BLOCK)) break;
    }
}

// The re-sort pass ---------------------------------------------------------------

void UIMgr::SortActivePanelInfo() {
    int32_t sibling = 0;
    int32_t order = 0;
    for (size_t i = 0; i < m_ActivePanelInfoList.size(); ++i) {
        PanelInfo* info = m_ActivePanelInfoList[i].get();
        if (!info->isReady()) continue;
        info->SetSiblingIndexAndSortingOrder(sibling++, order);
        order = info->maxSortingOrder();
    }
}

// Goes from the top down and gathers hide masks on the way, so a panel is affected by those above
// it and by the manager's own mask, not by its own. Under a mask with Hide a panel is neither
// visible nor interactive; with UnInteractive alone it stays visible.
void UIMgr::ProcessPanelScenitActiveState() {
    PanelHideMask mask = m_TopPanelHideMask;
    for (size_t i = m_ActivePanelInfoList.size(); i-- > 0;) {
        if (i >= m_ActivePanelInfoList.size()) continue;
        PanelInfo* info = m_ActivePanelInfoList[i].get();
        // A record without a sort index is hidden, and its mask does not reach the panels below.
        if (info->sortIndex() < 0) {
            info->SetActive(false, false);
            continue;
        }
        const bool hide = HasFlag(mask, PanelHideMask::Hide);
        info->SetActive(!hide, !hide && !HasFlag(mask, PanelHideMask::UnInteractive));
        mask = mask | info->hideMask();
    }
}

// Sorts, stacks, sets visibility and then runs the open hooks, repeating until a whole round
// changes nothing. The hooks come last so that they run with order and visibility in place.
void UIMgr::ReSortPanel() {
    Busy busy(*this);
    for (;;) {
        // Cleared before the work, so a flag found set after a hook comes from this round and not
        // from the request that started it.
        m_PanelSortingOrderDirty = false;
        m_IsPanelInfoListChange = false;
        // A stable sort, so panels with equal indexes keep their order from one pass to the next
        // and do not swap places.
        std::stable_sort(m_ActivePanelInfoList.begin(), m_ActivePanelInfoList.end(),
                         [](const Record& a, const Record& b) { return a->sortIndex() < b->sortIndex(); });
        SortActivePanelInfo();
        ProcessPanelScenitActiveState();
        bool again = false;
        for (size_t i = 0; i < m_ActivePanelInfoList.size() && !again; ++i) {
            m_ActivePanelInfoList[i]->OpenPanel();
            // A hook may open or close panels, which makes the order just set out of date and i
            // unreliable, so the round stops at once. Hooks that have already run are not run
            // again by the next round.
            again = m_IsPanelInfoListChange || m_PanelSortingOrderDirty;
        }
        if (!again) break;
    }
    // Sent once per pass, after the last round, so listeners see the settled order.
    EventSystem::S().Send(EngineEventID::OnPanelUpdate);
}

void UIMgr::OnFrame() {
    if (isDirty()) ReSortPanel();
}

// Catches what became dirty after this frame's OnFrame, so it need not wait for the next frame.
void UIMgr::OnAfterFrame() {
    if (isDirty()) ReSortPanel();
}

}  // namespace Ostra
