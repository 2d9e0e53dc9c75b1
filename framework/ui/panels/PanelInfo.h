#pragma once
// The panel manager's record of one panel instance: the template it shows,
// the panels that asked for it (its masters, one open request each), the
// master it is shown for now, its sort index, its load and visibility state
// and the singleton sub-pages loaded into it. Pooled: the manager takes
// records from ObjectPool<PanelInfo> and gives them back.
//
// A sort index follows from the masters when the requests change: a record
// opened directly is its own master and keeps the index its range gave it; a
// dependant takes its highest open master's index plus the request's offset
// (among equal masters the request added last wins). It does not follow later
// changes of a master's own index. Main thread only.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/math/Math.h"
#include "framework/ui/panels/UIMgr.h"
#include "framework/core/pools/ObjectPool.h"
#include "platform/scene/Delegate.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class Asset;
}

namespace Ostra {

class UIMgr::PanelInfo : public ICacheAble {
public:
    enum class ePanelState : uint8_t { UnInit = 0, Loading = 1, Ready = 2, UnVisible = 3, OnlyVisible = 4, Interactive = 5 };

    // One open request.
    class OpenParam : public ICacheAble {
    public:
        int32_t MasterID = -1;
        UIMgr::Args Args;
        // Added to the master's sort index when the master is another panel.
        int32_t SortIndexOffset = 0;

        void Set(int32_t masterID, int32_t sortIndexOffset, UIMgr::Args args);
        void OnCacheReset() override;
        bool cacheFlag() const override { return m_CacheFlag; }
        void cacheFlag(bool value) override { m_CacheFlag = value; }

    private:
        bool m_CacheFlag = false;
    };

    // Holder of one singleton sub-page; its listeners wait for the page.
    class PageWrap {
    public:
        explicit PageWrap(int32_t uiID) : m_UIID(uiID) {}
        int32_t uiID() const { return m_UIID; }
        AbstractPage* page() const { return m_Page.get(); }
        // Stores the page and calls the waiting listeners once with it.
        void page(AbstractPage* page);
        // At once when the page is there, else kept; null is ignored.
        void AddListener(const PageCallback& listener);

    private:
        int32_t m_UIID;
        Hostrun::Handle<AbstractPage> m_Page;
        Hostrun::MulticastDelegate<AbstractPage*> m_Listeners;
    };

    PanelInfo() = default;
    ~PanelInfo() override;

    // Identity of a record taken from the pool.
    void Set(UIMgr* mgr, int32_t uiID, int32_t panelID);

    AbstractPanel* abstractPanel() const { return m_Panel.get(); }
    // Gives the panel the record's ids and remembers its place.
    void abstractPanel(AbstractPanel* panel);
    int32_t panelID() const { return m_PanelID; }
    int32_t uiID() const { return m_UIID; }
    int32_t nextMaster() const { return m_NextMaster; }
    int32_t currentMaster() const { return m_CurrentMaster; }
    // The panel's own fixed index when it has one above 0, else the record's.
    int32_t sortIndex() const;
    void sortIndex(int32_t value) { m_SortIndex = value; }
    bool isReady() const { return m_Panel.get() != nullptr; }
    int32_t maxSortingOrder() const;
    PanelHideMask hideMask() const;
    ePanelState panelState() const { return m_PanelState; }
    bool customVisibleFlag() const { return m_CustomVisibleFlag; }
    // Sets the panel's flag too.
    void customVisibleFlag(bool value);
    void SetStateDirty() { m_IsStateDirty = true; }
    const std::vector<std::unique_ptr<OpenParam>>& openInfoList() const { return m_OpenInfoList; }

    void AddMaster(int32_t master, int32_t sortIndexOffset, Args args);
    void RemoveMaster(int32_t panelID);
    void SelectNextMaster();
    OpenParam* GetOpenInfo(int32_t master) const;

    // Runs the open hooks for the selected master when they have not run.
    void OpenPanel();
    void ClosePanel(bool destroy);
    void SetActive(bool visible, bool interactive);
    void LoadPanelResAsync();
    void LoadPageResAsync(int32_t uiID, Hostrun::Scenit* parent, bool singleton, const PageCallback& listener);
    AbstractPage* GetPage(int32_t uiID) const;
    PageWrap* FindPageWrap(int32_t uiID) const;

    void AddOpenCallback(const OpenCallback& listener);
    void CallOpenCallbck();
    void SetSiblingIndexAndSortingOrder(int32_t siblingIndex, int32_t sortingOrder);
    void SetSortingOrderDirty();

    void OnCacheReset() override;
    bool cacheFlag() const override { return m_CacheFlag; }
    void cacheFlag(bool value) override { m_CacheFlag = value; }

private:
    void OnPanelResLoadSuccess(Hostrun::Asset* prefab);
    void OnPageResLoadSuccess(Hostrun::Asset* prefab, int32_t uiID, Hostrun::Scenit* parent, bool singleton,
                              const PageCallback& listener);
    ResLoader& loader();
    void RemoveRequestOf(int32_t master);

    UIMgr* m_Mgr = nullptr;
    Hostrun::Handle<AbstractPanel> m_Panel;
    int32_t m_PanelID = -1;
    int32_t m_UIID = -1;
    int32_t m_NextMaster = -1;
    int32_t m_CurrentMaster = -1;
    std::vector<std::unique_ptr<OpenParam>> m_OpenInfoList;
    int32_t m_SortIndex = -1;
    Hostrun::Vec3 m_DefaultPos;
    ePanelState m_PanelState = ePanelState::UnInit;
    bool m_CacheFlag = false;
    bool m_CustomVisibleFlag = true;
    bool m_IsStateDirty = false;
    ResLoader* m_ResLoader = nullptr;
    Hostrun::MulticastDelegate<AbstractPanel*> m_OpenListeners;
    std::vector<std::unique_ptr<PageWrap>> m_PageWrapList;
};

using PanelInfo = UIMgr::PanelInfo;

}  // namespace Ostra
