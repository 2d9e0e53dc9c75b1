/*
 * Raises a list of nodes over a mask panel and puts them back at the end. OnStart resolves the
 * finders in order and records for each node what has to be undone, then opens the mask with a
 * listener for its sorting order. The order the mask reports drives the first lift and posts a
 * timer callback that posts itself again. The record list doubles as the running flag: both
 * callbacks return at once when it is gone.
 */
#include "game/guide/commands/HighlightUIsCommand.h"

#include "framework/core/log/Log.h"
#include "framework/core/time/Timer.h"
#include "framework/guide/panels/HighlightMaskPanel.h"
#include "framework/ui/pages/AbstractPage.h"
#include "framework/ui/panels/UIMgr.h"
#include "platform/pointer/GraphicRaycaster.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Tambro::Game {

namespace {
constexpr float kLiftInterval = 0.1f;
}

// With no parameters the finder list stays empty, and OnStart then opens the mask with nothing
// lifted above it.
void HighlightUIsCommand::SetParam(const Ostra::ParamArray* pv) {
    if (Ostra::NoParams(pv)) {
        Ostra::Log::w("HighlightUIsCommand Init With Invalid Param.");
        return;
    }
    // A value that is no finder stays an empty slot, which stops the walk.
    for (size_t i = 0; i < pv->size(); ++i) m_Finders.push_back(Ostra::ParamAs<Ostra::IUINodeFinder>(pv, i));
}

void HighlightUIsCommand::OnStart() {
    // The list exists before the walk begins, so nodes handled before a failed lookup are on
    // record for OnFinish to undo.
    m_LstCanvas = std::make_unique<std::vector<Lifted>>();
    Ostra::UIMgr* ui = Ostra::UIMgr::S();
    for (const auto& finder : m_Finders) {
        Hostrun::Scenit* node = finder ? finder->FindNode(false) : nullptr;
        // A node without a RectTransform ends the walk just as a missing one does. The listener is
        // handed over only with the mask, so after this return no order arrives and Lift does not
        // run for this start.
        if (!node || !Hostrun::RectTransform::Of(node)) return;
        Lifted lifted;
        if (auto* own = node->GetBehaviour<Hostrun::Canvas>()) {
            lifted.canvas = own;
            lifted.preSortingOrder = own->sortingOrder();
        } else {
            auto* added = node->AddBehaviour<Hostrun::Canvas>();
            added->overrideSorting = true;
            lifted.canvas = added;
        }
        m_LstCanvas->push_back(lifted);
        AddedRaycaster raycaster;
        if (auto* own = node->GetBehaviour<Hostrun::GraphicRaycaster>()) {
            raycaster.raycaster = own;
        } else {
            raycaster.raycaster = node->AddBehaviour<Hostrun::GraphicRaycaster>();
            raycaster.created = true;
            // The new raycaster takes its panel's interactive state at the
            // next re-sort.
            if (auto* page = node->GetBehaviourInParent<Ostra::AbstractPage>(); page && ui)
                ui->SetPanelStateDirtyByPanelId(page->GetParentPanelID());
        }
        m_LstRayCaster.push_back(raycaster);
    }
    if (ui)
        ui->OpenTopPanel(Ostra::EngineUI::HighlightMaskPanel, nullptr,
                         {Hostrun::Boxed::Of(Ostra::HighlightMaskPanel::SortingOrderListener(
                             Hostrun::Guarded(this, &HighlightUIsCommand::OnSortingOrderUpdate)))});
}

void HighlightUIsCommand::OnSortingOrderUpdate(int32_t order) {
    if (!m_LstCanvas) return;
    // The order is stored because the later timer runs carry no order of their own.
    m_PanelOrder = order;
    Lift();
    PostLift();
}

void HighlightUIsCommand::OnTimeReach() {
    if (!m_LstCanvas) return;
    Lift();
    PostLift();
}

void HighlightUIsCommand::Lift() {
    // With a reported order of 200 each canvas goes to 201. overrideSorting is written here as
    // well because OnStart sets it only on canvases it adds, not on one the node already had. A
    // canvas that no longer exists is passed over.
    for (const Lifted& lifted : *m_LstCanvas)
        if (Hostrun::Canvas* canvas = lifted.canvas.get()) {
            canvas->overrideSorting = true;
            canvas->SetSortingOrder(m_PanelOrder + 1);
        }
}

void HighlightUIsCommand::PostLift() {
    // One post covers one run; OnTimeReach posts the next, which keeps the lift repeating.
    if (Ostra::Timer* timer = Ostra::Timer::S())
        timer->Post2Scale(
            Ostra::Run<int>(Hostrun::Guarded(this, [](HighlightUIsCommand& c, int) { c.OnTimeReach(); })),
            kLiftInterval);
}

void HighlightUIsCommand::OnFinish(bool /*forceClean*/) {
    if (Ostra::UIMgr* ui = Ostra::UIMgr::S()) ui->ClosePanelAsUIID(Ostra::EngineUI::HighlightMaskPanel);
    for (const AddedRaycaster& r : m_LstRayCaster)
        if (Hostrun::GraphicRaycaster* raycaster = r.raycaster.get(); raycaster && r.created)
            Hostrun::Scenit::DestroyImmediate(raycaster);
    m_LstRayCaster.clear();
    if (m_LstCanvas)
        for (const Lifted& lifted : *m_LstCanvas)
            if (Hostrun::Canvas* canvas = lifted.canvas.get()) {
                if (lifted.preSortingOrder < 0)
                    Hostrun::Scenit::DestroyImmediate(canvas);
                else
                    canvas->SetSortingOrder(lifted.preSortingOrder);
            }
    // Dropping the list also ends the timer loop: a callback still pending finds it null and posts
    // nothing more.
    m_LstCanvas.reset();
}

}  // namespace Tambro::Game
