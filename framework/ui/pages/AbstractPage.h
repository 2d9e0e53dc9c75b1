#pragma once
// The bases of every screen: AbstractPage is anything that belongs to a panel
// (a sub-page loaded into it, or the panel itself), AbstractPanel the page the
// panel manager opens and sorts.
//
// A page hears its panel through the manager's view-event bus, on the key of
// its root panel's id: it opens (OnOpen) when the panel opens and closes
// (OnClose) when it closes, and any page can ask its root panel to close,
// hide or show itself. What a caller must know:
// - A page registers on that key when it is first activated, so a panel must
//   have its ids before then; the manager keeps new instances inactive until
//   it shows them.
// - Registrations made with RegisterEvent last until the page next closes.
// - OnUIInit, OnOpen, OnClose, OnParamUpdate, OnSortingLayerUpdate and
//   OnViewEvent run guarded: an exception is logged and the caller goes on.
// - While the application quits, destroying a page runs no hook at all.
//
// Template fields: "panelEventLogType" ("None", "Single", "LifeCircleSingle",
// "Repeat", "Mix") and "spritesData", a list of sprite-set resource names that
// the page's own loader loads at the first sprite lookup. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "framework/core/events/EventRegisterHelper.h"
#include "framework/core/events/EventSystem.h"
#include "framework/ui/panels/PanelDefine.h"
#include "framework/ui/panels/UIID.h"
#include "framework/ui/panels/UIMgr.h"
#include "framework/data/resources/SpritesData.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Boxed.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class Asset;
class Scenit;
class Sprite;
}  // namespace Hostrun

namespace Ostra {

class ResLoader;

// The root of the UI element classes.
class AbstractUIElement : public Hostrun::Behaviour {};

class AbstractPage : public AbstractUIElement {
public:
    AbstractPage() = default;
    // A copy takes what the template set, nothing of the page's life.
    AbstractPage(const AbstractPage& other);
    ~AbstractPage() override;

    AbstractPage* parentPage() const { return m_ParentPage.get(); }
    void parentPage(AbstractPage* page) { m_ParentPage = page; }
    // The panel id of the outermost page.
    int32_t panelID() const { return GetParentPanelID(); }
    void panelID(int32_t id) { m_PanelID = id; }
    int32_t uiID() const { return m_UIID; }
    void uiID(int32_t id) { m_UIID = id; }
    bool hasOpen() const { return m_HasOpen; }
    // The short name of the page's registration; "" when unregistered.
    std::string uiName() const;
    PanelEventLogType panelEventLogType() const { return m_PanelEventLogType; }
    void panelEventLogType(PanelEventLogType type) { m_PanelEventLogType = type; }
    void SetSpritesData(std::vector<SpritesData*> sets);

    int32_t GetParentPanelID() const;
    // [boxed e, args] on the root panel's key of the view-event bus.
    void SendViewEvent(ViewEvent e, UIMgr::Args args = {});
    void CloseSelfPanel();
    void HideSelfPanel();
    void ShowSelfPanel();
    void OpenDependPanel(AnyUIID uiID, UIMgr::Args args = {});
    void OpenDependPanel(AnyUIID uiID, int32_t sortIndexOffset, UIMgr::Args args = {});
    void CloseDependPanel(AnyUIID uiID);
    void AttachPage(AnyUIID uiID, Hostrun::Scenit* parent, UIMgr::PageCallback listener, bool singleton);
    AbstractPage* GetPage(AnyUIID uiID) const;

    // On the global bus, removed when the page closes.
    template <EventKey K>
    void RegisterEvent(K key, const OnEvent& callback) {
        EventHelper().Register(key, callback);
    }
    void UnRegisterAllEvent();
    template <EventKey K>
    void SendEvent(K key, std::span<const Hostrun::Boxed> args = {}) {
        EventSystem::S().Send(key, args);
    }

    // The page's sprite sets, then its parents', then (global) a load by name
    // through the page's own loader; a warning when nothing was found.
    Hostrun::Sprite* FindSprite(const std::string& spriteName, bool global = false);
    Hostrun::Sprite* FindSpriteFromParent(const std::string& spriteName, bool global = false);
    // Through the page's own loader, which holds what it loaded until released.
    Hostrun::Asset* LoadPageRes(const std::string& resName);
    void ReleasePageRes(const std::string& resName);
    void ReleaseAllGlobalRes();

    // Life-cycle steps (driven by the view events and the engine).
    void OpenPage();
    void ClosePage();
    void RegisterParentPanelEvent();
    void OnParentPanelEvent(int32_t key, std::span<const Hostrun::Boxed> args);

    // Creation and destruction steps; panels hook in through OnUIInit and
    // BeforDestroy.
    void OnCreated() final;
    void OnDestroyed() final;
    void Read(const nlohmann::json& fields) override;

protected:
    // Overridable hooks, empty here.
    virtual void BeforDestroy() {}
    virtual void OnUIInit() {}
    virtual void OnOpen() {}
    virtual void OnClose() {}
    virtual void OnSortingLayerUpdate() {}
    virtual void OnParamUpdate() {}
    // Every view event that reached the page, after its own hook; `args`
    // holds the event's argument array as its one element.
    virtual void OnViewEvent(ViewEvent e, std::span<const Hostrun::Boxed> args);

    // Runs a hook inside the exception guard.
    template <class F>
    void RunHook(F&& hook);

private:
    EventRegisterHelper& EventHelper();
    ResLoader& GlobalResLoader();
    void UnregisterParentPanelEvent();

    Hostrun::Handle<AbstractPage> m_ParentPage;
    std::vector<std::string> m_SpritesDataNames;
    std::vector<Hostrun::Handle<SpritesData>> m_SpritesData;
    PanelEventLogType m_PanelEventLogType = PanelEventLogType::None;
    int32_t m_PanelID = -1;
    std::unique_ptr<EventRegisterHelper> m_EventRegisterHelper;
    bool m_HasInitUI = false;
    bool m_HasOpen = false;
    std::optional<SpritesHandler> m_SpritesHandler;
    ResLoader* m_GlobalResLoader = nullptr;
    int32_t m_UIID = -1;
    // The key this page registered under on the view-event bus, if any.
    int32_t m_RegisteredKey = -1;
};

}  // namespace Ostra
