/*
 * Keeps the record of one panel: who asked for it, how far it is loaded, and how it is shown.
 * AddMaster and RemoveMaster edit a list of requests, and SelectNextMaster picks the one that
 * counts and the sort index that follows from it. Loading instantiates the template inactive,
 * binds the panel and marks the order dirty; after that SetActive must activate the panel before
 * OpenPanel can run its hooks and the waiting callbacks. Hooks can close or destroy the panel, so
 * it is held through handles and looked up again after they run. Records and requests are pooled,
 * and OnCacheReset clears them for the next use.
 */
#include "framework/ui/panels/PanelInfo.h"

#include "framework/core/app/ERunner.h"
#include "platform/assets/Template.h"
#include "framework/core/log/Log.h"
#include "framework/ui/pages/AbstractPanel.h"
#include "framework/ui/panels/UIData.h"
#include "framework/data/resources/IRes.h"
#include "framework/data/resources/ResLoader.h"
#include "framework/ui/root/LayerDefine.h"
#include "framework/ui/root/UIRoot.h"
#include "framework/ui/root/UITools.h"
#include "platform/scene/Scenit.h"

namespace Ostra {

namespace {
using State = PanelInfo::ePanelState;

// The index of the last request of `master`, searching from the end.
template <class List>
size_t LastOf(const List& list, int32_t master) {
    // The test happens before the decrement, so index 0 is still visited and an empty list skips
    // the body. SIZE_MAX means not found.
    for (size_t i = list.size(); i-- > 0;)
        if (list[i]->MasterID == master) return i;
    return SIZE_MAX;
}
}  // namespace

// Open requests ------------------------------------------------------------------

void PanelInfo::OpenParam::Set(int32_t masterID, int32_t sortIndexOffset, UIMgr::Args args) {
    MasterID = masterID;
    SortIndexOffset = sortIndexOffset;
    Args = std::move(args);
}

// Drops the arguments so that a pooled request does not keep them alive. The offset may stay, as
// Set overwrites it.
void PanelInfo::OpenParam::OnCacheReset() {
    MasterID = -1;
    Args = {};
}

// Sub-page holders ---------------------------------------------------------------

void PanelInfo::PageWrap::page(AbstractPage* page) {
    // The page is stored and the list emptied before the listeners run. A listener that asks for
    // the page gets it at once, and one that adds another listener does not change the list being
    // walked.
    m_Page = page;
    auto waiting = std::exchange(m_Listeners, {});
    waiting(page);
}

void PanelInfo::PageWrap::AddListener(const PageCallback& listener) {
    if (!listener) return;
    if (AbstractPage* p = m_Page.get()) {
        listener(p);
        return;
    }
    m_Listeners.Add(listener);
}

// Records ------------------------------------------------------------------------

PanelInfo::~PanelInfo() {
    if (m_ResLoader) std::exchange(m_ResLoader, nullptr)->Recycle2Cache();
}

void PanelInfo::Set(UIMgr* mgr, int32_t uiID, int32_t panelID) {
    m_Mgr = mgr;
    m_UIID = uiID;
    m_PanelID = panelID;
}

// Binds the loaded panel. Its position at this moment becomes the one SetActive restores after
// hiding, so the instance has to be placed before this call.
void PanelInfo::abstractPanel(AbstractPanel* panel) {
    m_Panel = panel;
    if (!panel) return;
    panel->panelID(m_PanelID);
    panel->uiID(m_UIID);
    m_DefaultPos = panel->scenit()->localPosition();
}

int32_t PanelInfo::sortIndex() const {
    if (const AbstractPanel* p = m_Panel.get())
        if (p->sortIndex() > 0) return p->sortIndex();
    return m_SortIndex;
}

int32_t PanelInfo::maxSortingOrder() const {
    const AbstractPanel* p = m_Panel.get();
    return p ? p->maxSortingOrder() : -1;
}

// A panel hidden by its own flag must not affect those below: with mask Hide and the flag false
// the answer is None.
PanelHideMask PanelInfo::hideMask() const {
    const AbstractPanel* p = m_Panel.get();
    return p && m_CustomVisibleFlag ? p->hideMask() : PanelHideMask::None;
}

// Without a panel the value waits in the record, and OnPanelResLoadSuccess hands it over.
void PanelInfo::customVisibleFlag(bool value) {
    m_CustomVisibleFlag = value;
    if (AbstractPanel* p = m_Panel.get()) p->SetCustomVisibleFlagFromRecord(value);
}

void PanelInfo::RemoveRequestOf(int32_t master) {
    const size_t at = LastOf(m_OpenInfoList, master);
    if (at == SIZE_MAX) return;
    ObjectPool<OpenParam>::S().Recycle(std::move(m_OpenInfoList[at]));
    m_OpenInfoList.erase(m_OpenInfoList.begin() + static_cast<std::ptrdiff_t>(at));
}

// Keeps at most one request per master: a repeated one replaces the old and moves to the end,
// where it wins ties. Selecting again also clears m_CurrentMaster, so the next OpenPanel runs the
// hooks with the new arguments.
void PanelInfo::AddMaster(int32_t master, int32_t sortIndexOffset, Args args) {
    if (master <= 0) return;
    RemoveRequestOf(master);
    std::unique_ptr<OpenParam> request = ObjectPool<OpenParam>::S().Allocate();
    if (!request) request = std::make_unique<OpenParam>();
    request->Set(master, sortIndexOffset, std::move(args));
    m_OpenInfoList.push_back(std::move(request));
    SelectNextMaster();
}

// Example: panel 5 is shown for master 9. RemoveMaster(5) withdraws the requests of 9 and of 5,
// and a request of master 7 would then be selected. Removing a master that is not selected leaves
// the selection alone, so the open hooks do not run again.
void PanelInfo::RemoveMaster(int32_t panelID) {
    if (panelID <= 0) return;
    const bool own = panelID == m_PanelID;
    const bool selected = panelID == m_NextMaster;
    // Closing a panel shown for another master withdraws that master too.
    if (own && m_NextMaster >= 0 && m_NextMaster != m_PanelID) RemoveRequestOf(m_NextMaster);
    RemoveRequestOf(panelID);
    if (own || selected) SelectNextMaster();
}

// Picks the request whose master has the highest sort index. The walk goes from newest to oldest
// and compares with >, so the newest wins a tie: indexes 10, 20, 20 select the third. With an
// offset of 2 for another panel's request, m_SortIndex becomes 22. A master whose index is -1 is
// not selected.
void PanelInfo::SelectNextMaster() {
    m_NextMaster = -1;
    m_CurrentMaster = -1;
    int32_t best = -1;
    const OpenParam* chosen = nullptr;
    for (size_t i = m_OpenInfoList.size(); i-- > 0;) {
        const int32_t master = m_OpenInfoList[i]->MasterID;
        const PanelInfo* record = m_Mgr ? m_Mgr->Active(master) : nullptr;
        // The master is no longer active, so its request goes too. Erasing during a backward walk
        // shifts just the entries already visited.
        if (!record) {
            ObjectPool<OpenParam>::S().Recycle(std::move(m_OpenInfoList[i]));
            m_OpenInfoList.erase(m_OpenInfoList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (record->sortIndex() > best) {
            best = record->sortIndex();
            m_NextMaster = master;
            // Stays valid across later erases, because the vector moves the owning pointers and
            // not the requests.
            chosen = m_OpenInfoList[i].get();
        }
    }
    // Written after the walk, since a request the panel made for itself may read the old
    // m_SortIndex through sortIndex(). Such a request takes no offset.
    if (chosen && m_NextMaster != m_PanelID) best += chosen->SortIndexOffset;
    m_SortIndex = chosen ? best : -1;
}

PanelInfo::OpenParam* PanelInfo::GetOpenInfo(int32_t master) const {
    const size_t at = LastOf(m_OpenInfoList, master);
    return at == SIZE_MAX ? nullptr : m_OpenInfoList[at].get();
}

// Runs the open hooks once per selection; a second call with the same master returns at once.
void PanelInfo::OpenPanel() {
    if (m_NextMaster == m_CurrentMaster) return;
    if (m_NextMaster < 0) {
        m_CurrentMaster = m_NextMaster;
        return;
    }
    AbstractPanel* panel = m_Panel.get();
    // Not loaded or not yet activated: m_CurrentMaster is left as it was, so a later call tries
    // again.
    if (!panel || !panel->scenit()->activeSelf()) return;
    // Set before the hooks run. If a hook adds a request, SelectNextMaster resets it to -1, and
    // that reset must survive for the next pass to open the panel again.
    m_CurrentMaster = m_NextMaster;
    const OpenParam* request = GetOpenInfo(m_CurrentMaster);
    if (!request) {
        m_NextMaster = m_CurrentMaster = -1;
        return;
    }
    // A copy: the hooks may replace this very request.
    const Args args = request->Args;
    Hostrun::Handle<AbstractPanel> held(panel);
    ERunner::Run(Run<>([&held, &args] {
        if (AbstractPanel* p = held.get()) p->OnPanelOpen(true, args);
    }));
    // A guard of its own, so the callbacks still run when the hooks above threw.
    ERunner::Run(Run<>([this] { CallOpenCallbck(); }));
}

void PanelInfo::ClosePanel(bool destroy) {
    AbstractPanel* panel = m_Panel.get();
    if (!panel) return;
    // The hooks run while the panel still exists. They may destroy it, so the handle is read again
    // below.
    panel->OnPanelClose(destroy);
    if (destroy) {
        if (AbstractPanel* p = m_Panel.get()) Hostrun::Scenit::Destroy(p->scenit());
        m_Panel.Reset();
    } else {
        // Kept for reuse: the scenit stays alive and active, and is just moved out of sight.
        SetActive(false, false);
    }
}

// The panel's own flag outranks the manager: visible and interactive with the flag false still
// gives UnVisible. Visible without interactive gives OnlyVisible. A change between Interactive and
// OnlyVisible takes the shown branch as well, so OnBecomeVisible runs again.
void PanelInfo::SetActive(bool visible, bool interactive) {
    AbstractPanel* panel = m_Panel.get();
    if (!panel) return;
    const bool shown = visible && panel->customVisibleFlag();
    const State state = !shown ? State::UnVisible : interactive ? State::Interactive : State::OnlyVisible;
    // An unchanged state does nothing, hooks included, unless the state was marked dirty.
    if (state == m_PanelState && !m_IsStateDirty) return;
    m_PanelState = state;
    m_IsStateDirty = false;
    Hostrun::Scenit* s = panel->scenit();
    UIRoot* root = m_Mgr ? m_Mgr->uiRoot() : nullptr;
    Hostrun::Handle<AbstractPanel> held(panel);
    if (shown) {
        if (!s->activeSelf()) s->SetActive(true);  // the first activation starts the panel
        // Activation can run the panel's hooks, which may destroy it; s must not be used after
        // that.
        if (!held) return;
        UITools::SetScenitLayer(s, LayerDefine::LAYER_UI);
        UITools::SetGraphicRaycasterState(s, interactive);
        // Gives back the parking place by the current position, so it has to come before the
        // position is restored.
        if (root) root->ReleaseFreePos(s->localPosition());
        s->SetLocalPosition(m_DefaultPos);
        ERunner::Run(Run<>([&held] {
            if (AbstractPanel* p = held.get()) p->OnBecomeVisible();
        }));
    } else {
        if (!s->activeSelf()) return;  // never shown
        UITools::SetScenitLayer(s, LayerDefine::LAYER_HIDE_UI);
        if (root) s->SetLocalPosition(root->RequireNextFreePos());
        ERunner::Run(Run<>([&held] {
            if (AbstractPanel* p = held.get()) p->OnBecomeHide();
        }));
    }
}

ResLoader& PanelInfo::loader() {
    if (!m_ResLoader) m_ResLoader = ResLoader::Allocate("PanelInfo");
    return *m_ResLoader;
}

// Starts from UnInit alone, so repeated calls do not load twice. Despite the name it ends in
// LoadSync, and the listener may run before this returns. The resource hook gets the arguments of
// the selected request.
void PanelInfo::LoadPanelResAsync() {
    if (m_PanelState != State::UnInit) return;
    m_PanelState = State::Loading;
    const UIData* data = UIDataTable::Get(m_UIID);
    if (!data || !m_Mgr) return;
    const OpenParam* request = m_NextMaster >= 0 ? GetOpenInfo(m_NextMaster) : nullptr;
    const Args args = request ? request->Args : Args{};
    ResLoader& resLoader = loader();
    m_Mgr->CollectDynamicResource(*data, resLoader, args);
    const std::string path = data->fullPath();
    resLoader.Add2Load(path, ResListener([this](bool success, IRes* res) {
        if (success) OnPanelResLoadSuccess(res ? res->asset() : nullptr);
    }));
    resLoader.LoadSync();
}

void PanelInfo::OnPanelResLoadSuccess(Hostrun::Asset* prefab) {
    // Every request was withdrawn during the load. Going back to UnInit lets a later open load
    // again.
    if (m_NextMaster < 0) {
        Log::i("PanelInfo Already Close\uFF0CBut Still Call OnPanelResLoadSuccess");
        m_PanelState = State::UnInit;
        return;
    }
    const UIData* data = UIDataTable::Get(m_UIID);
    auto* tmpl = dynamic_cast<Hostrun::TemplateAsset*>(prefab);
    if (!tmpl) {
        Log::e("Failed to Load UI Prefab:{0} Path:{1}", m_UIID, data ? data->fullPath() : std::string());
        return;
    }
    m_PanelState = State::Ready;
    Hostrun::Scenit* instance = m_Mgr->InstantiateUIPrefab(*tmpl);
    if (!instance) return;
    // Inactive during setup, so that the panel first starts when SetActive shows it.
    instance->SetActive(false);
    m_Mgr->InitPanelParem(instance);
    auto* panel = instance->GetBehaviour<AbstractPanel>();
    if (!panel) {
        instance->SetActive(true);
        Log::e("Not Find Panel Class In Prefab For Panel:" + std::to_string(m_UIID));
        return;
    }
    // The record's flag replaces the one read from the template, so a value set before loading is
    // kept.
    panel->SetCustomVisibleFlagFromRecord(m_CustomVisibleFlag);
    // Compares exact types, so a subclass of the registered class is reported too. The mismatch is
    // logged and the panel is used all the same.
    if (data && data->panelClassType() && std::type_index(typeid(*panel)) != data->panelClassType()->type)
        Log::e("Panel class " + std::string(panel->TypeName()) + " is not the registered class " +
               std::string(data->panelClassType()->name) + " of " + data->name());
    abstractPanel(panel);
    m_Mgr->SetPanelSortingOrderDirty();
}

// For a singleton page the first request creates the holder and loads, and later ones just add
// their listener to it. Otherwise each call loads and attaches a page of its own.
void PanelInfo::LoadPageResAsync(int32_t uiID, Hostrun::Scenit* parent, bool singleton,
                                 const PageCallback& listener) {
    const UIData* data = UIDataTable::Get(uiID);
    if (!data) {
        Log::e("Failed to load UI, Not Find UIData For:" + std::to_string(uiID));
        return;
    }
    if (singleton) {
        if (PageWrap* wrap = FindPageWrap(uiID)) {
            wrap->AddListener(listener);
            return;
        }
        // The holder must exist before LoadSync, because the page may arrive during that call and
        // is delivered through it.
        m_PageWrapList.push_back(std::make_unique<PageWrap>(uiID));
        m_PageWrapList.back()->AddListener(listener);
    }
    ResLoader& resLoader = loader();
    m_Mgr->CollectDynamicResource(*data, resLoader, {});
    // A handle, since the parent may be destroyed before the page arrives; OnPageResLoadSuccess
    // then logs an error and attaches nothing.
    Hostrun::Handle<Hostrun::Scenit> into(parent);
    resLoader.Add2Load(data->fullPath(), ResListener([this, uiID, into, singleton, listener](bool success, IRes* res) {
        if (success) OnPageResLoadSuccess(res ? res->asset() : nullptr, uiID, into.get(), singleton, listener);
    }));
    resLoader.LoadSync();
}

void PanelInfo::OnPageResLoadSuccess(Hostrun::Asset* prefab, int32_t uiID, Hostrun::Scenit* parent,
                                     bool singleton, const PageCallback& listener) {
    if (m_NextMaster < 0) {
        Log::i("PanelInfo Already Close\uFF0CBut Still Call OnPageResLoadSuccess");
        return;
    }
    auto* tmpl = dynamic_cast<Hostrun::TemplateAsset*>(prefab);
    if (!tmpl || !parent) {
        Log::e("Failed to Attach Page!");
        return;
    }
    Hostrun::Scenit* instance = m_Mgr->InstantiateUIPrefab(*tmpl);
    if (!instance) return;
    instance->SetActive(false);
    UIMgr::InitOpenUIParam(instance, parent);
    AbstractPage* page = m_Mgr->ProcessAttachPage(m_PanelID, uiID, instance);
    // The holder already has the first caller's listener, so calling it here as well would run it
    // twice.
    if (singleton) {
        if (PageWrap* wrap = FindPageWrap(uiID)) wrap->page(page);
    } else if (listener) {
        listener(page);
    }
}

PanelInfo::PageWrap* PanelInfo::FindPageWrap(int32_t uiID) const {
    for (auto& wrap : m_PageWrapList)
        if (wrap->uiID() == uiID) return wrap.get();
    return nullptr;
}

// Finds singleton pages alone, since the others get no holder, and answers null while the page is
// still loading.
AbstractPage* PanelInfo::GetPage(int32_t uiID) const {
    for (size_t i = m_PageWrapList.size(); i-- > 0;)
        if (m_PageWrapList[i]->uiID() == uiID) return m_PageWrapList[i]->page();
    return nullptr;
}

// With a panel present the listener runs at once and unguarded, so its exception reaches the
// caller. Otherwise it waits for CallOpenCallbck.
void PanelInfo::AddOpenCallback(const OpenCallback& listener) {
    if (!listener) return;
    if (AbstractPanel* p = m_Panel.get()) {
        listener(p);
        return;
    }
    m_OpenListeners.Add(listener);
}

void PanelInfo::CallOpenCallbck() {
    AbstractPanel* p = m_Panel.get();
    if (!p || m_OpenListeners.empty()) return;
    // Emptied first, so each callback runs once and one added meanwhile does not alter the list
    // being run.
    auto waiting = std::exchange(m_OpenListeners, {});
    waiting(p);
}

void PanelInfo::SetSiblingIndexAndSortingOrder(int32_t siblingIndex, int32_t sortingOrder) {
    if (AbstractPanel* p = m_Panel.get()) p->SetSiblingIndexAndSortingOrder(siblingIndex, sortingOrder);
}

void PanelInfo::SetSortingOrderDirty() {
    if (AbstractPanel* p = m_Panel.get()) p->SetSortingOrderDirty();
}

// Returns the record to its initial state for reuse. Resetting m_Panel drops the reference and
// does not destroy the scenit, which is the work of ClosePanel(true). m_DefaultPos may stay, as
// binding the next panel overwrites it.
void PanelInfo::OnCacheReset() {
    m_NextMaster = m_CurrentMaster = m_SortIndex = m_PanelID = m_UIID = -1;
    m_Panel.Reset();
    m_OpenListeners.Clear();
    m_PanelState = State::UnInit;
    m_CustomVisibleFlag = true;
    m_IsStateDirty = false;
    if (m_ResLoader) std::exchange(m_ResLoader, nullptr)->Recycle2Cache();
    m_PageWrapList.clear();
    for (auto& request : m_OpenInfoList) ObjectPool<OpenParam>::S().Recycle(std::move(request));
    m_OpenInfoList.clear();
    m_Mgr = nullptr;
}

}  // namespace Ostra
