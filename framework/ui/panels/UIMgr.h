#pragma once
// The panel manager: the one place through which panels are opened, stacked,
// hidden, cached and closed, by UI id (panels/UIData.h). Each open instance
// has a record (PanelInfo) with its open requests, one per master: a panel
// opened directly is its own master; a dependant (a mask under a dialog) is
// held by the panel that opened it and closes by itself with its last master.
// Panel ids are issued from 1 and never reused.
//
// What a caller must know: opening and closing only mark the manager dirty.
// Sort orders, visibility and the panels' open hooks are applied by one
// re-sort pass, once per frame and again after every frame, which ends by
// sending OnPanelUpdate on the global bus. A template loads synchronously at
// the open; the open callback of a panel that already had its instance runs at
// once (unguarded: its exception reaches the caller), else right after the
// panel's open hooks in the pass. Hooks that the pass runs are guarded: one
// that throws is logged and the pass goes on; hooks may open and close panels
// meanwhile, and the pass starts over instead of walking a changed list.
//
// The back key (BackKeyDown) is offered to the open panels from the top down
// (AbstractPanel::OnBackKeyDown). Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/core/app/MonoSingleton.h"
#include "framework/core/events/EventSystem.h"
#include "framework/core/events/Run.h"
#include "framework/ui/panels/PanelDefine.h"
#include "framework/ui/panels/UIID.h"
#include "platform/scene/Boxed.h"

namespace Hostrun {
class Scenit;
class TemplateAsset;
}  // namespace Hostrun

namespace Ostra {

class AbstractPage;
class AbstractPanel;
class ResLoader;
class UIData;
class UIRoot;

class UIMgr : public TMonoSingleton<UIMgr> {
public:
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::UIMgr};
    // The step between the sorting orders of the nested canvases of a panel.
    static constexpr int32_t CANVAS_OFFSET = 10;

    class PanelInfo;
    // Open arguments, handed unchanged to the panel's OnPanelOpen.
    using Args = std::vector<Hostrun::Boxed>;
    using OpenCallback = Run<AbstractPanel*>;
    using PageCallback = Run<AbstractPage*>;
    // (panel id, UI id) -> destroy this one.
    using PanelCloseFilter = std::function<bool(int32_t panelID, int32_t uiID)>;

    UIMgr();
    ~UIMgr() override;

    // The manager of the current world if it exists, without making one.
    static UIMgr* Live() { return s_Live; }

    EventSystem* uiEventSystem() const { return m_UIEventSystem.get(); }
    UIRoot* uiRoot() const { return m_UIRoot.get(); }
    // Issues a new panel id.
    int32_t nextPanelID() { return ++m_NextPanelID; }
    PanelHideMask topPanelHideMask() const { return m_TopPanelHideMask; }
    void topPanelHideMask(PanelHideMask mask);
    IPanelEventLogger* panelEventLogger() const { return m_PanelEventLogger; }
    void panelEventLogger(IPanelEventLogger* logger) { m_PanelEventLogger = logger; }

    // Opening. A singleton id that is open is reused and moves to the top of
    // its range; a cached instance comes back with its panel id.
    void OpenPanel(AnyUIID uiID, Args args = {});
    void OpenPanel(AnyUIID uiID, OpenCallback callBack, Args args = {});
    void OpenPanel(AnyUIID uiID, PanelType panelType, OpenCallback listener, Args args = {});
    void OpenTopPanel(AnyUIID uiID, OpenCallback callBack = nullptr, Args args = {});
    void OpenBottomPanel(AnyUIID uiID, OpenCallback callBack = nullptr, Args args = {});
    // A dependant of the open panel `panelID`, its sort index the master's
    // plus the offset (1 above it, -1 just under it).
    void OpenDependPanel(int32_t panelID, AnyUIID uiID, OpenCallback callBack = nullptr, Args args = {});
    void OpenDependPanel(int32_t panelID, AnyUIID uiID, OpenCallback callBack, int32_t sortIndexOffset,
                         Args args = {});

    // Closing. A record that another master still holds stays open for it.
    void ClosePanel(AbstractPanel* panel);
    void ClosePanelAsUIID(AnyUIID uiID);
    // Withdraws `master` from the open records of `uiID`; closes those left
    // without a master.
    void CloseDependPanel(int32_t master, AnyUIID uiID);
    void CloseParentPanel(AbstractPanel* panel, bool allParent);
    // Destroys the open panels the filter accepts (all without one) without
    // withdrawing them as masters, and every cached panel.
    void DestroyAllPanel(const PanelCloseFilter& filter = nullptr);
    // A root panel's scenit was destroyed from outside.
    void OnPanelForceDestroy(AbstractPanel* panel);

    // Finding. The top record of a UI id is its last in the active list.
    AbstractPanel* FindPanel(AnyUIID uiID) const;
    AbstractPage* FindPanelPage(int32_t panelID, AnyUIID uiID) const;
    // Without a filter: the top panel's UI id; with one, the topmost listed
    // (white) or unlisted one; -1 when none qualifies.
    int32_t FindTopPanel(const std::vector<int32_t>* filter = nullptr, bool white = true) const;
    int32_t GetPanelCount() const { return static_cast<int32_t>(m_ActivePanelInfoList.size()); }
    bool HasTopPanelInPanel(AnyUIID ui) const;
    bool HasPanelActiveInScene(AnyUIID ui) const;

    // Visibility, sorting and caching.
    void SetPanelVisible(AbstractPanel* panel, bool visible);
    void SetPanelVisible(AnyUIID uiID, bool visible);
    // The next pass re-applies that record's visible state even if unchanged.
    void SetPanelStateDirtyByPanelId(int32_t panelId);
    void SetPanelSortingOrderDirty() { m_PanelSortingOrderDirty = true; }
    void ShortCachePanel(AnyUIID uiID);
    void UnShortCachePanel(AnyUIID uiID, bool clean);

    // Queues what the registered class's resource hook names for these open
    // arguments (nothing without a class or a hook; a throwing hook is logged).
    void CollectDynamicResource(const UIData& data, ResLoader& loader, std::span<const Hostrun::Boxed> args);

    // Loads the page template of `uiID` into `parent` inside panel `panelID`.
    void AttachPage(int32_t panelID, AnyUIID uiID, Hostrun::Scenit* parent, PageCallback listener,
                    bool singleton);

    // The page base's analytics reports: forwarded to the logger unless the
    // type is None or no logger is set.
    void LogPanelOpen(const std::string& panelName, PanelEventLogType eventType);
    void LogPanelClose(const std::string& panelName, PanelEventLogType eventType);

    // Template steps: an inactive instance under the hidden root, then moved
    // under the panel root (or any parent) keeping its layout values.
    Hostrun::Scenit* InstantiateUIPrefab(const Hostrun::TemplateAsset& prefab);
    void InitPanelParem(Hostrun::Scenit* instance);
    static void InitOpenUIParam(Hostrun::Scenit* instance, Hostrun::Scenit* parent);

    // The listener of BackKeyDown.
    void OnBackKeyDownEvent(int32_t key, std::span<const Hostrun::Boxed> args);

    // The re-sort pass; the manager runs it when something changed.
    void ReSortPanel();
    bool isDirty() const { return m_PanelSortingOrderDirty || m_IsPanelInfoListChange; }

    // Records, for inspection: open ones in list order, and by panel id.
    std::vector<const PanelInfo*> activePanelInfos() const;
    const PanelInfo* FindPanelInfo(int32_t panelID) const;
    int32_t cachedPanelCount() const { return static_cast<int32_t>(m_CachedPanelList.size()); }

    void OnSingletonInit() override;
    void OnFrame() override;
    void OnAfterFrame() override;
    void OnDestroyed() override;

private:
    friend class PanelInfo;
    using Record = std::unique_ptr<PanelInfo>;
    // Held while the manager runs code that may call hooks: records returned
    // to their pool meanwhile wait until the outermost scope ends, so no walk
    // or hook is left with a record that was reset or given to another panel.
    struct Busy {
        explicit Busy(UIMgr& mgr);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
        UIMgr& m;
    };

    PanelInfo* Active(int32_t panelID) const;
    PanelInfo* LoadPanelInfo(int32_t uiID);
    void OpenInRange(int32_t uiID, PanelType range, OpenCallback callBack, Args args);
    void HandOpenCallback(PanelInfo* info, OpenCallback callBack);
    // Takes the record out of the active list and map; null when absent.
    Record TakeActive(PanelInfo* info);
    void ClosePanelInfo(PanelInfo* info);
    void CheckNeedClosePanel(int32_t closedPanelID);
    void CloseCollected(const std::vector<int32_t>& panelIDs);
    void RemoveMaster(int32_t master);
    void ReturnRecord(Record record);
    void DestroyCached(size_t index);
    int32_t CountOf(int32_t uiID) const;
    void SortActivePanelInfo();
    void ProcessPanelScenitActiveState();
    AbstractPage* ProcessAttachPage(int32_t panelID, int32_t uiID, Hostrun::Scenit* instance);
    void LoadUIRoot();
    void ReleaseRecords();

    static inline UIMgr* s_Live = nullptr;

    std::unique_ptr<EventSystem> m_UIEventSystem;
    Hostrun::Handle<UIRoot> m_UIRoot;
    int32_t m_NextPanelID = 0;
    // Ascending sort index after each pass; the last is the top panel.
    std::vector<Record> m_ActivePanelInfoList;
    std::unordered_map<int32_t, PanelInfo*> m_ActivePanelInfoMap;
    // Oldest first.
    std::vector<Record> m_CachedPanelList;
    std::vector<Record> m_Retired;
    int m_Busy = 0;
    bool m_PanelSortingOrderDirty = false;
    bool m_IsPanelInfoListChange = false;
    bool m_BackKeyRegistered = false;
    PanelHideMask m_TopPanelHideMask = PanelHideMask::None;
    IPanelEventLogger* m_PanelEventLogger = nullptr;
};

}  // namespace Ostra
