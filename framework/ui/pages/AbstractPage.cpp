/*
 * Carries a page through its life: it registers on its root panel's view-event key at creation,
 * opens and closes as events arrive on that key, and gives back its listeners and resources at the
 * end. Requests to the panel travel the same bus the other way, addressed to the outermost page's
 * id. The open flag and the remembered key make repeated steps harmless, and the parent link
 * decides both where events go and where a sprite is looked for next. Ids and parent must be set
 * before creation.
 */
#include "framework/ui/pages/AbstractPage.h"

#include <nlohmann/json.hpp>

#include "framework/core/app/ERunner.h"
#include "framework/core/app/MonoSingleton.h"
#include "framework/core/log/Log.h"
#include "framework/ui/panels/UIData.h"
#include "framework/data/resources/ResLoader.h"
#include "platform/scene/Fields.h"
#include "platform/ui/Image.h"

namespace Ostra {

namespace {
// Registering and unregistering both build the listener here, so that the bus is given the same
// binding to find and remove.
OnEvent ParentPanelListener(AbstractPage* page) {
    return OnEvent::Bind<&AbstractPage::OnParentPanelEvent>(page);
}
}  // namespace

// Both ids and the registered key stay at -1 and the page is closed, so a copy must get its own
// ids before it is activated. Its sprite handler is built at its own first lookup.
AbstractPage::AbstractPage(const AbstractPage& other)
    : AbstractUIElement(other),
      m_SpritesDataNames(other.m_SpritesDataNames),
      m_SpritesData(other.m_SpritesData),
      m_PanelEventLogType(other.m_PanelEventLogType) {}

AbstractPage::~AbstractPage() {
    // A page destroyed while the application quits skipped its destruction
    // steps; it still gives back what it took.
    UnregisterParentPanelEvent();
    // Closing returns early for a page that is not open, so a helper taken by a page that never
    // opened is still held here and goes back to the pool now.
    if (m_EventRegisterHelper) ObjectPool<EventRegisterHelper>::S().Recycle(std::move(m_EventRegisterHelper));
    if (m_GlobalResLoader) std::exchange(m_GlobalResLoader, nullptr)->Recycle2Cache();
}

template <class F>
void AbstractPage::RunHook(F&& hook) {
    ERunner::Run(Run<>(std::forward<F>(hook)));
}

std::string AbstractPage::uiName() const {
    if (m_UIID < 0) return {};
    const UIData* data = UIDataTable::Get(m_UIID);
    return data ? data->shortName() : std::string();
}

void AbstractPage::SetSpritesData(std::vector<SpritesData*> sets) {
    m_SpritesData.assign(sets.begin(), sets.end());
    // Dropping the handler makes the next lookup build one from the new sets. Template names not
    // loaded by then are still loaded and added after them.
    m_SpritesHandler.reset();
}

int32_t AbstractPage::GetParentPanelID() const {
    const AbstractPage* page = this;
    while (AbstractPage* parent = page->parentPage()) page = parent;
    return page->m_PanelID;
}

void AbstractPage::SendViewEvent(ViewEvent e, UIMgr::Args args) {
    UIMgr* mgr = UIMgr::Live();
    if (!mgr) return;
    // Slot 0 is the event and slot 1 the whole argument array boxed as one value, which is the
    // layout OnParentPanelEvent takes apart.
    const Hostrun::Boxed payload[] = {Hostrun::Boxed(e), Hostrun::Boxed::Of(std::move(args))};
    mgr->uiEventSystem()->Send(GetParentPanelID(), payload);
}

void AbstractPage::CloseSelfPanel() { SendViewEvent(ViewEvent::Action_ClosePanel); }
void AbstractPage::HideSelfPanel() { SendViewEvent(ViewEvent::Action_HidePanel); }
void AbstractPage::ShowSelfPanel() { SendViewEvent(ViewEvent::Action_ShowPanel); }

void AbstractPage::OpenDependPanel(AnyUIID uiID, UIMgr::Args args) { OpenDependPanel(uiID, 1, std::move(args)); }

void AbstractPage::OpenDependPanel(AnyUIID uiID, int32_t sortIndexOffset, UIMgr::Args args) {
    // The new panel depends on the root panel, not on the page that asked, even when that page is
    // nested.
    if (UIMgr* mgr = UIMgr::S()) mgr->OpenDependPanel(GetParentPanelID(), uiID, nullptr, sortIndexOffset, std::move(args));
}

void AbstractPage::CloseDependPanel(AnyUIID uiID) {
    if (UIMgr* mgr = UIMgr::S()) mgr->CloseDependPanel(GetParentPanelID(), uiID);
}

void AbstractPage::AttachPage(AnyUIID uiID, Hostrun::Scenit* parent, UIMgr::PageCallback listener, bool singleton) {
    if (UIMgr* mgr = UIMgr::S()) mgr->AttachPage(GetParentPanelID(), uiID, parent, std::move(listener), singleton);
}

AbstractPage* AbstractPage::GetPage(AnyUIID uiID) const {
    UIMgr* mgr = UIMgr::Live();
    return mgr ? mgr->FindPanelPage(GetParentPanelID(), uiID) : nullptr;
}

EventRegisterHelper& AbstractPage::EventHelper() {
    if (!m_EventRegisterHelper) {
        m_EventRegisterHelper = ObjectPool<EventRegisterHelper>::S().Allocate();
        if (!m_EventRegisterHelper) m_EventRegisterHelper = std::make_unique<EventRegisterHelper>();
        // Set on every helper taken, pooled or new, because registrations go through whichever bus
        // the helper was given.
        m_EventRegisterHelper->eventSystem(&EventSystem::S());
    }
    return *m_EventRegisterHelper;
}

void AbstractPage::UnRegisterAllEvent() {
    if (!m_EventRegisterHelper) return;
    ObjectPool<EventRegisterHelper>::S().Recycle(std::move(m_EventRegisterHelper));
}

ResLoader& AbstractPage::GlobalResLoader() {
    if (!m_GlobalResLoader) m_GlobalResLoader = ResLoader::Allocate("AbstractPage");
    return *m_GlobalResLoader;
}

Hostrun::Asset* AbstractPage::LoadPageRes(const std::string& resName) { return GlobalResLoader().LoadSync(resName); }

void AbstractPage::ReleasePageRes(const std::string& resName) {
    // Releasing never creates a loader; a page that has loaded nothing has nothing to release.
    if (m_GlobalResLoader) m_GlobalResLoader->ReleaseRes(resName);
}

void AbstractPage::ReleaseAllGlobalRes() {
    // The pointer is cleared along with the hand-back, so a later load takes a fresh loader
    // instead of using the returned one.
    if (m_GlobalResLoader) std::exchange(m_GlobalResLoader, nullptr)->Recycle2Cache();
}

Hostrun::Sprite* AbstractPage::FindSprite(const std::string& spriteName, bool global) {
    Hostrun::Sprite* found = nullptr;
    // Both lists are checked because the first lookup empties the names and moves what they load
    // into the sets.
    if (!m_SpritesDataNames.empty() || !m_SpritesData.empty()) {
        if (!m_SpritesHandler) {
            // Sets named in the template are held by the page's own loader.
            for (const std::string& name : std::exchange(m_SpritesDataNames, {}))
                if (auto* set = dynamic_cast<SpritesData*>(LoadPageRes(name))) m_SpritesData.emplace_back(set);
            std::vector<SpritesData*> sets;
            for (auto& set : m_SpritesData) sets.push_back(set.get());
            m_SpritesHandler.emplace();
            m_SpritesHandler->SetData(std::move(sets));
        }
        found = m_SpritesHandler->FindSprite(spriteName);
    }
    // `global` goes up too, so the outermost page tries the load by name first and its loader then
    // holds the sprite; this page loads only when every parent failed. Each level that finds
    // nothing logs its own warning, so a complete miss through two parents warns three times.
    if (!found) found = FindSpriteFromParent(spriteName, global);
    if (!found && global) found = dynamic_cast<Hostrun::Sprite*>(LoadPageRes(spriteName));
    if (!found) Log::w("Not Find Sprite:" + spriteName);
    return found;
}

Hostrun::Sprite* AbstractPage::FindSpriteFromParent(const std::string& spriteName, bool global) {
    AbstractPage* parent = parentPage();
    return parent ? parent->FindSprite(spriteName, global) : nullptr;
}

void AbstractPage::OpenPage() {
    if (m_HasOpen) return;
    // Set before the hook, so an open event that arrives while OnOpen runs, or a repeated one
    // later, does nothing more.
    m_HasOpen = true;
    RunHook([this] { OnOpen(); });
    // Only a page without a parent is logged, so sub-pages opening with their panel add no
    // entries.
    if (!parentPage())
        if (UIMgr* mgr = UIMgr::Live()) mgr->LogPanelOpen(uiName(), m_PanelEventLogType);
}

void AbstractPage::ClosePage() {
    if (!m_HasOpen) return;
    m_HasOpen = false;
    // Global events stop before OnClose runs, so none can reach a page that is already tearing
    // down. A registration made inside OnClose outlasts this close and goes with the next.
    UnRegisterAllEvent();
    RunHook([this] { OnClose(); });
    if (!parentPage())
        if (UIMgr* mgr = UIMgr::Live()) mgr->LogPanelClose(uiName(), m_PanelEventLogType);
}

void AbstractPage::RegisterParentPanelEvent() {
    const int32_t key = GetParentPanelID();
    // Keys of 0 or below mean the root has no id yet. The same key again is skipped, which
    // prevents a double registration; a page registered on 3 whose root is now 5 leaves 3 first,
    // then takes 5.
    if (key <= 0 || m_RegisteredKey == key) return;
    UIMgr* mgr = UIMgr::S();
    if (!mgr) return;
    UnregisterParentPanelEvent();
    // The key is remembered only when the bus accepted the listener, so a refused registration can
    // be tried again.
    if (mgr->uiEventSystem()->Register(key, ParentPanelListener(this))) m_RegisteredKey = key;
}

void AbstractPage::UnregisterParentPanelEvent() {
    if (m_RegisteredKey <= 0) return;
    // Uses the remembered key rather than the current root's id, which may have changed since the
    // registration.
    if (UIMgr* mgr = UIMgr::Live()) mgr->uiEventSystem()->UnRegister(m_RegisteredKey, ParentPanelListener(this));
    m_RegisteredKey = -1;
}

void AbstractPage::OnParentPanelEvent(int32_t, std::span<const Hostrun::Boxed> args) {
    if (args.empty()) return;
    const auto e = static_cast<ViewEvent>(args[0].As<int32_t>());
    // The page's own step comes first and OnViewEvent always follows. A repeated OnPanelOpen does
    // not run OnOpen again, but it still reaches OnViewEvent, as do events without a case here.
    switch (e) {
        case ViewEvent::OnPanelOpen: OpenPage(); break;
        case ViewEvent::OnPanelClose: ClosePage(); break;
        case ViewEvent::OnParamUpdate: RunHook([this] { OnParamUpdate(); }); break;
        case ViewEvent::OnSortingLayerUpdate: RunHook([this] { OnSortingLayerUpdate(); }); break;
        default: break;
    }
    // Drops the event code: [event, args] becomes [args], so the hook gets the one boxed array.
    const std::vector<Hostrun::Boxed> rest(args.begin() + 1, args.end());
    RunHook([this, e, &rest] { OnViewEvent(e, rest); });
}

void AbstractPage::OnViewEvent(ViewEvent, std::span<const Hostrun::Boxed>) {}

void AbstractPage::OnCreated() {
    if (m_HasInitUI) return;
    m_HasInitUI = true;
    // Registered before OnUIInit, so that a view event sent from that hook already reaches this
    // page.
    RegisterParentPanelEvent();
    RunHook([this] { OnUIInit(); });
}

void AbstractPage::OnDestroyed() {
    if (MonoSingleton::isApplicationQuit()) return;
    // Closing comes first, while the loader and parent are still there for OnClose. The parent
    // link goes last: without it a sub-page would count as a root and be logged as a panel.
    ClosePage();
    UnregisterParentPanelEvent();
    // Called directly, outside the exception guard, so an override must not throw or the two steps
    // after it are skipped.
    BeforDestroy();
    ReleaseAllGlobalRes();
    m_ParentPage.Reset();
}

void AbstractPage::Read(const nlohmann::json& fields) {
    Hostrun::Fields::ReadEnum(fields, "panelEventLogType", m_PanelEventLogType,
                              {{"None", PanelEventLogType::None},
                               {"Single", PanelEventLogType::Single},
                               {"LifeCircleSingle", PanelEventLogType::LifeCircleSingle},
                               {"Repeat", PanelEventLogType::Repeat},
                               {"Mix", PanelEventLogType::Mix}});
    if (auto it = fields.find("spritesData"); it != fields.end()) {
        if (!it->is_array()) throw std::runtime_error("spritesData: expected a list of resource names");
        // A list that is present replaces the names, so an empty one clears them; an absent field
        // leaves them as they were.
        m_SpritesDataNames.clear();
        for (const auto& name : *it) {
            if (!name.is_string()) throw std::runtime_error("spritesData: expected a list of resource names");
            m_SpritesDataNames.push_back(name.get<std::string>());
        }
    }
}

}  // namespace Ostra
