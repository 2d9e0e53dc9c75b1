/*
 * Detects a click outside a set of objects and reacts to it. The base behaviour gathers raycasters
 * and "inside" objects, and each frame looks for a press and a release that both miss the inside.
 * TipsPanel ties this to one panel: that panel's open and close events enable and disable it, and
 * an outside click runs a listener, hides the panel with its animation or closes it. Frame numbers
 * keep it from reacting in the frame of a panel change. What OnCreated registers, StopListening
 * removes.
 */
#include "framework/ui/msgbox/Tips.h"

#include <algorithm>

#include "framework/core/app/ERunner.h"
#include "framework/core/app/MonoSingleton.h"
#include "framework/core/events/EventId.h"
#include "framework/core/events/EventSystem.h"
#include "framework/core/log/Log.h"
#include "framework/ui/pages/AbstractAnimPanel.h"
#include "framework/ui/panels/UIMgr.h"
#include "platform/pointer/GraphicRaycaster.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"

namespace Ostra {

using Hostrun::GraphicRaycaster;
using Hostrun::Scenit;

namespace {
// Toasts float over every panel and take no input: they cover nothing.
int32_t TopPanelBesidesToasts(const UIMgr& mgr) {
    static const std::vector<int32_t> toasts = {static_cast<int32_t>(EngineUI::FloatMessagePanel),
                                                static_cast<int32_t>(EngineUI::LightMessagePanel)};
    return mgr.FindTopPanel(&toasts, false);
}

// Walks up the parents, so the object itself and its descendants at any depth count; a null start
// gives false.
bool IsAtOrBelow(const Scenit* s, const Scenit* top) {
    for (; s; s = s->parent())
        if (s == top) return true;
    return false;
}
}  // namespace

// TipsBehaviour ------------------------------------------------------------------

void TipsBehaviour::AddGraphicRaycaster(std::span<GraphicRaycaster* const> casters) {
    // Added from the back because the check also walks its list from the back: {A, B} is stored as
    // {B, A} and tested as A, then B.
    for (size_t i = casters.size(); i-- > 0;) AddGraphicRaycaster(casters[i]);
}

void TipsBehaviour::AddGraphicRaycaster(GraphicRaycaster* caster) {
    if (!caster) return;
    // The list comes into being with the first caster; until then OnFrame does nothing.
    if (!m_GraphicRayCasterList) m_GraphicRayCasterList.emplace();
    auto& list = *m_GraphicRayCasterList;
    if (std::any_of(list.begin(), list.end(), [caster](const auto& h) { return h.get() == caster; })) return;
    list.emplace_back(caster);
}

void TipsBehaviour::AddWhiteObject(Scenit* transform, bool findRaycaster) {
    if (!transform) return;
    if (!m_WhiteObjectList) m_WhiteObjectList.emplace();
    auto& list = *m_WhiteObjectList;
    // A duplicate is not stored twice, but the method goes on, so a repeated call can still add
    // the raycaster.
    if (std::none_of(list.begin(), list.end(), [transform](const auto& h) { return h.get() == transform; }))
        list.emplace_back(transform);
    if (findRaycaster) AddGraphicRaycaster(transform->GetBehaviourInParent<GraphicRaycaster>());
}

void TipsBehaviour::OnCreated() {
    const std::vector<GraphicRaycaster*> own = scenit()->GetBehavioursInChildren<GraphicRaycaster>(true);
    AddGraphicRaycaster(own);
    // Counting the own object as inside covers its whole subtree, through IsAtOrBelow.
    AddWhiteObject(scenit());
}

void TipsBehaviour::OnFrame() {
    if (!m_GraphicRayCasterList) return;
    Hostrun::World* world = Hostrun::World::Current();
    if (!world) return;
    const Hostrun::InputState& input = world->input();
    // Press is tested before release, so a click that starts and ends within one frame still
    // counts.
    if (input.GetPointerDown() && CheckIsTouchInEmptyObject()) m_HasDown = true;
    if (m_HasDown && input.GetPointerUp()) {
        // Cleared whatever the release hits: a press outside that is released inside is dropped
        // and needs a new press.
        m_HasDown = false;
        if (CheckIsTouchInEmptyObject()) OnClickEmptyArea();
    }
}

bool TipsBehaviour::CheckIsTouchInEmptyObject() {
    Hostrun::World* world = Hostrun::World::Current();
    if (!m_GraphicRayCasterList || !world) return true;
    Hostrun::PointerEventData data;
    data.position = world->input().pointerPosition();
    // A copy: the walk below may drop inside objects, never casters, but a
    // hook reached from here must not invalidate the loop either.
    const auto casters = *m_GraphicRayCasterList;
    for (size_t i = casters.size(); i-- > 0;) {
        GraphicRaycaster* caster = casters[i].get();
        if (!caster) continue;
        // The result buffer is shared, so old hits are cleared before each raycast and again on
        // both ways out.
        s_Results.clear();
        caster->Raycast(data, s_Results);
        // Hits outside the inside objects do not end the search, since a later caster may still
        // hit one of them.
        if (!s_Results.empty() && IsHitWhiteObject(s_Results)) {
            s_Results.clear();
            return false;
        }
    }
    s_Results.clear();
    return true;
}

bool TipsBehaviour::IsHitWhiteObject(const std::vector<Hostrun::RaycastResult>& results) {
    for (size_t i = results.size(); i-- > 0;)
        if (const Scenit* hit = results[i].scenit.get())
            if (IsHitWhiteObject(hit)) return true;
    return false;
}

bool TipsBehaviour::IsHitWhiteObject(const Scenit* transform) {
    if (!m_WhiteObjectList) return false;
    auto& list = *m_WhiteObjectList;
    // Going backwards lets a dead entry be erased at i without shifting the entries still to be
    // visited.
    for (size_t i = list.size(); i-- > 0;) {
        const Scenit* inside = list[i].get();
        if (!inside) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (IsAtOrBelow(transform, inside)) return true;
    }
    return false;
}

// TipsPanel ----------------------------------------------------------------------

TipsPanel::TipsPanel(const TipsPanel& other)
    : TipsBehaviour(other),
      m_CheckOnlyTop(other.m_CheckOnlyTop),
      m_UseQuendaUI(other.m_UseQuendaUI),
      m_Panel(other.m_Panel),
      m_PanelPath(other.m_PanelPath) {}

void TipsPanel::OnCreated() {
    TipsBehaviour::OnCreated();
    Hostrun::Fields::ResolveInto(m_Panel, scenit(), m_PanelPath);
    // Without a usable path, the panel on the same object is taken.
    if (!m_Panel) m_Panel = scenit()->GetBehaviour<AbstractPanel>();
    if (AbstractPanel* panel = m_Panel.get()) {
        if (UIMgr* mgr = UIMgr::S()) {
            const int32_t key = panel->GetParentPanelID();
            // The key is stored only when registration succeeds, so StopListening removes nothing
            // that this object did not register.
            if (key > 0 && mgr->uiEventSystem()->Register(
                               key, OnEvent::Bind<&TipsPanel::OnParentPanelEvent>(this)))
                m_ViewKey = key;
        }
    }
    m_ListensUpdates = EventSystem::S().Register(EngineEventID::OnPanelUpdate,
                                                 OnEvent::Bind<&TipsPanel::OnPanelUpdate>(this));
}

void TipsPanel::OnDestroyed() {
    // During application quit the manager and the event system are left alone.
    if (!MonoSingleton::isApplicationQuit()) StopListening();
}

// The key and the flag are cleared on the way, so a second call does nothing.
void TipsPanel::StopListening() {
    if (m_ViewKey > 0)
        if (UIMgr* mgr = UIMgr::Live())
            mgr->uiEventSystem()->UnRegister(m_ViewKey,
                                             OnEvent::Bind<&TipsPanel::OnParentPanelEvent>(this));
    m_ViewKey = 0;
    if (m_ListensUpdates)
        EventSystem::S().UnRegister(EngineEventID::OnPanelUpdate,
                                    OnEvent::Bind<&TipsPanel::OnPanelUpdate>(this));
    m_ListensUpdates = false;
}

// Only notes the frame; OnClickEmptyArea ignores a click that falls in the same one.
void TipsPanel::OnPanelUpdate(int32_t, std::span<const Hostrun::Boxed>) {
    m_PanelEventFrame = static_cast<int64_t>(Hostrun::Clock::FrameCount());
}

void TipsPanel::OnParentPanelEvent(int32_t, std::span<const Hostrun::Boxed> args) {
    if (args.empty()) return;
    switch (static_cast<ViewEvent>(args[0].As<int32_t>(-1))) {
        case ViewEvent::OnPanelOpen: SetEnabled(true); break;
        case ViewEvent::OnPanelClose: SetEnabled(false); break;
        default: break;
    }
}

// The checks run from cheap to specific, and each one that fails leaves the panel open.
void TipsPanel::OnClickEmptyArea() {
    const auto frame = static_cast<int64_t>(Hostrun::Clock::FrameCount());
    if (m_PanelEventFrame == frame) return;
    AbstractPanel* panel = m_Panel.get();
    if (!panel || !panel->hasOpen()) return;
    UIMgr* mgr = UIMgr::Live();
    // With m_CheckOnlyTop set, a missing manager also counts as "not on top".
    if (m_CheckOnlyTop && (!mgr || panel->uiID() != TopPanelBesidesToasts(*mgr))) return;
    // A panel opened in frame 120 ignores an outside click in frame 120 and accepts one from 121
    // on, so the click that opened it cannot close it at once.
    if (frame <= panel->lastOpenFrame()) return;
    // A listener replaces the default reaction: the panel is not closed here, so closing it is up
    // to the listener.
    if (m_Listener) {
        ERunner::Run(m_Listener);
    } else if (m_UseQuendaUI) {
        // A panel without animation support stays open and leaves just the log entry.
        if (auto* animated = dynamic_cast<AbstractAnimPanel*>(panel))
            animated->HideSelfWithAnim();
        else
            Log::e("TipsPanel: " + panel->scenit()->name() + " is not an animated panel");
    } else if (mgr) {
        mgr->ClosePanel(panel);
    }
}

void TipsPanel::Read(const nlohmann::json& fields) {
    // Stores the path only; OnCreated looks the panel up.
    Hostrun::Fields::Read(fields, "panel", m_PanelPath);
    Hostrun::Fields::Read(fields, "checkOnlyTop", m_CheckOnlyTop);
    Hostrun::Fields::Read(fields, "useQuendaUI", m_UseQuendaUI);
}

// Without this, a clone would go on watching the panel of its source.
void TipsPanel::RemapReferences(const Hostrun::CloneMap& map) { Hostrun::RemapHandle(m_Panel, map); }

}  // namespace Ostra
