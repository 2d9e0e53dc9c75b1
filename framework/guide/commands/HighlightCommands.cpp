/*
 * Points the player at a UI node that is looked up again at every start. One command listens for
 * the hand panel's click event and opens that panel; the other gives the node a canvas and a
 * raycaster, then opens the mask with a callback that reports the mask's sorting order. That
 * callback starts a timer chain which keeps lifting the node while its canvas is held. OnFinish
 * works from what OnStart saved, so it also serves a step that is interrupted and started again.
 */
#include "framework/guide/commands/HighlightCommands.h"

#include "framework/core/events/EventSystem.h"
#include "framework/core/log/Log.h"
#include "framework/ui/pages/AbstractPage.h"
#include "framework/guide/panels/HighlightMaskPanel.h"
#include "framework/ui/panels/UIMgr.h"
#include "framework/core/parse/Helper.h"
#include "platform/pointer/GraphicRaycaster.h"
#include "framework/core/time/Timer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Ostra {

namespace {
// The node the finder finds now, when it is a UI node.
Hostrun::Scenit* FindUINode(const std::shared_ptr<IUINodeFinder>& finder) {
    Hostrun::Scenit* node = finder ? finder->FindNode(false) : nullptr;
    // Null stands for no finder, no match and a node without a RectTransform alike, so callers
    // have one case to test.
    return node && Hostrun::RectTransform::Of(node) ? node : nullptr;
}

constexpr float kLiftInterval = 0.1f;
}  // namespace

// GuideHandCommand -------------------------------------------------------------------

GuideHandCommand::~GuideHandCommand() {
    // The binding refers to this object, so it must not outlive it. This also runs when OnStart
    // never registered, so removing an absent binding has to be harmless.
    EventSystem::S().UnRegister(EngineEventID::OnWorldHandBeClick,
                                OnEvent::Bind<&GuideHandCommand::OnHandClick>(this));
}

void GuideHandCommand::SetParam(const ParamArray* pv) {
    if (NoParams(pv)) {
        Log::w("GuideHandCommand Init With Invalid Param.");
        return;
    }
    m_Finder = ParamAs<IUINodeFinder>(pv, 0);
    // Values that are no text end the reading; what came before stays.
    if (pv->size() > 1) {
        const std::string* flag = ParamText(pv, 1);
        if (!flag) {
            Log::e("GuideHandCommand: parameter 2 is no text");
            return;
        }
        m_NeedClose = Helper::String2Bool(*flag);
    }
    if (pv->size() > 2) {
        const std::string* offset = ParamText(pv, 2);
        if (!offset) {
            Log::e("GuideHandCommand: parameter 3 is no text");
            return;
        }
        // The bar is the separator because commas already split the parameters: "0|-20|0" gives
        // (0, -20, 0).
        m_Offset = Helper::String2Vector3(*offset, '|');
    }
}

void GuideHandCommand::OnStart() {
    Hostrun::Scenit* node = FindUINode(m_Finder);
    if (!node) return;
    EventSystem::S().Register(EngineEventID::OnWorldHandBeClick,
                              OnEvent::Bind<&GuideHandCommand::OnHandClick>(this));
    if (UIMgr* mgr = UIMgr::S())
        mgr->OpenTopPanel(EngineUI::GuideHandPanel, nullptr, {Hostrun::Boxed(node), Hostrun::Boxed::Of(m_Offset)});
}

void GuideHandCommand::OnHandClick(int32_t /*key*/, std::span<const Hostrun::Boxed> /*args*/) {
    // Dropped before the step is reported as finished, so a second click cannot report it again.
    EventSystem::S().UnRegister(EngineEventID::OnWorldHandBeClick,
                                OnEvent::Bind<&GuideHandCommand::OnHandClick>(this));
    FinishStep();
}

void GuideHandCommand::OnFinish(bool forceClean) {
    // A hand click after the step ended must not report to it again.
    EventSystem::S().UnRegister(EngineEventID::OnWorldHandBeClick,
                                OnEvent::Bind<&GuideHandCommand::OnHandClick>(this));
    if (m_NeedClose || forceClean)
        if (UIMgr* mgr = UIMgr::S()) mgr->ClosePanelAsUIID(EngineUI::GuideHandPanel);
}

// HighlightUICommand -----------------------------------------------------------------

void HighlightUICommand::SetParam(const ParamArray* pv) {
    if (NoParams(pv)) {
        Log::w("HighlightUICommand Init With Invalid Param.");
        return;
    }
    m_Finder = ParamAs<IUINodeFinder>(pv, 0);
    // A flag that is missing or no text is passed over without a log entry, and the current value
    // stays.
    if (const std::string* flag = ParamText(pv, 1)) m_NeedClose = Helper::String2Bool(*flag);
}

void HighlightUICommand::OnStart() {
    Hostrun::Scenit* node = FindUINode(m_Finder);
    if (!node) return;
    // The saved order tells OnFinish what to do: a canvas found at 30 saves 30 and gets it back,
    // while -1 marks a canvas added here, which is destroyed.
    if (auto* own = node->GetBehaviour<Hostrun::Canvas>()) {
        m_Canvas = own;
        m_CanvasPreSortingOrder = own->sortingOrder();
    } else {
        auto* added = node->AddBehaviour<Hostrun::Canvas>();
        added->overrideSorting = true;
        m_Canvas = added;
        m_CanvasPreSortingOrder = -1;
    }
    UIMgr* mgr = UIMgr::S();
    if (auto* own = node->GetBehaviour<Hostrun::GraphicRaycaster>()) {
        m_GraphicRaycaster = own;
        // Only a raycaster this run added is taken away again.
        m_IsCreateGraphicRaycaster = false;
    } else {
        m_GraphicRaycaster = node->AddBehaviour<Hostrun::GraphicRaycaster>();
        m_IsCreateGraphicRaycaster = true;
        // The new raycaster takes its panel's interactive state at the next
        // re-sort.
        if (auto* page = node->GetBehaviourInParent<AbstractPage>(); page && mgr)
            mgr->SetPanelStateDirtyByPanelId(page->GetParentPanelID());
    }
    // Opened last, because OnSortingOrderUpdate does nothing until m_Canvas is set.
    if (mgr)
        mgr->OpenTopPanel(EngineUI::HighlightMaskPanel, nullptr,
                          {Hostrun::Boxed::Of(HighlightMaskPanel::SortingOrderListener(
                              Hostrun::Guarded(this, &HighlightUICommand::OnSortingOrderUpdate)))});
}

void HighlightUICommand::OnSortingOrderUpdate(int32_t order) {
    if (!m_Canvas) return;
    m_PanelOrder = order;
    Lift();
    PostLift();
}

void HighlightUICommand::OnTimeReach() {
    // This ends the chain: once the canvas is destroyed or OnFinish has cleared the handle,
    // nothing is posted again.
    if (!m_Canvas) return;
    Lift();
    PostLift();
}

void HighlightUICommand::Lift() {
    // Callers must have checked m_Canvas; it is used here without a test. With the mask at 100 the
    // node goes to 101.
    Hostrun::Canvas* canvas = m_Canvas.get();
    canvas->overrideSorting = true;
    canvas->SetSortingOrder(m_PanelOrder + 1);
}

void HighlightUICommand::PostLift() {
    // The timer's id is not kept, so OnFinish cannot cancel a pending lift. The guard and the
    // check in OnTimeReach deal with one that arrives late.
    if (Timer* timer = Timer::S())
        timer->Post2Scale(Run<int>(Hostrun::Guarded(this, [](HighlightUICommand& c, int) { c.OnTimeReach(); })),
                          kLiftInterval);
}

void HighlightUICommand::OnFinish(bool forceClean) {
    if (m_NeedClose || forceClean)
        if (UIMgr* mgr = UIMgr::S()) mgr->ClosePanelAsUIID(EngineUI::HighlightMaskPanel);
    // The raycaster goes before the canvas, the reverse of the order in which they were added. A
    // raycaster the node already had is left in place.
    if (Hostrun::GraphicRaycaster* raycaster = m_GraphicRaycaster.get())
        if (m_IsCreateGraphicRaycaster) Hostrun::Scenit::DestroyImmediate(raycaster);
    m_GraphicRaycaster = nullptr;
    if (Hostrun::Canvas* canvas = m_Canvas.get()) {
        if (m_CanvasPreSortingOrder < 0)
            Hostrun::Scenit::DestroyImmediate(canvas);
        else
            canvas->SetSortingOrder(m_CanvasPreSortingOrder);
    }
    // Clearing the handle also stops the lifting, as a pending OnTimeReach then returns early.
    m_Canvas = nullptr;
}

}  // namespace Ostra
