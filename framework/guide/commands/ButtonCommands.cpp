/*
 * Guide steps built around the user's presses on an interface node. ButtonCommand subscribes to
 * the button's own click event, while ButtonHackCommand makes the top panel uninteractive, polls
 * the pointer every frame through LoopGuideCommand and forwards the press and click to the node
 * itself. EventPauseCommand only keeps the panel uninteractive for the length of the step. In each
 * of them OnFinish takes back what OnStart set up.
 */
#include "framework/guide/commands/ButtonCommands.h"

#include "framework/core/app/AppLoopMgr.h"
#include "framework/ui/panels/UIMgr.h"
#include "platform/pointer/GraphicRaycaster.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"

namespace Ostra {

namespace {
// Null without a current world; the readers below then answer no press and a default position.
const Hostrun::InputState* Input() {
    Hostrun::World* world = Hostrun::World::Current();
    return world ? &world->input() : nullptr;
}

void SetTopHideMask(PanelHideMask mask) {
    if (UIMgr* mgr = UIMgr::S()) mgr->topPanelHideMask(mask);
}
}  // namespace

// Input ---------------------------------------------------------------------------

bool GuideInput::PointerDown() {
    const Hostrun::InputState* in = Input();
    return in && in->GetPointerDown();
}

bool GuideInput::PointerUp() {
    const Hostrun::InputState* in = Input();
    return in && in->GetPointerUp();
}

Hostrun::Vec2 GuideInput::PointerPosition() {
    const Hostrun::InputState* in = Input();
    return in ? in->pointerPosition() : Hostrun::Vec2{};
}

// Walks up the parents, so a hit on a label inside a button counts as a hit on the button.
bool GuideInput::IsHitWhiteObject(const Hostrun::Scenit* hit, const Hostrun::Scenit* node) {
    for (const Hostrun::Scenit* s = hit; s; s = s->parent())
        if (s == node) return true;
    return false;
}

// The caller lends results as a buffer to reuse, and it is emptied again after the raycast. Any
// hit on the node or its children is enough, not just the topmost, so something drawn over the
// node does not hide it.
bool GuideInput::CheckIsTouchInTarget(Hostrun::Scenit* node, std::vector<Hostrun::RaycastResult>& results) {
    auto* raycaster = node ? node->GetBehaviourInParent<Hostrun::GraphicRaycaster>() : nullptr;
    if (!raycaster) return false;
    Hostrun::PointerEventData data;
    data.position = PointerPosition();
    raycaster->Raycast(data, results);
    bool inside = false;
    for (auto it = results.rbegin(); it != results.rend(); ++it)
        if (IsHitWhiteObject(it->scenit.get(), node)) {
            inside = true;
            break;
        }
    results.clear();
    return inside;
}

// Per-frame commands -------------------------------------------------------------------

LoopGuideCommand::~LoopGuideCommand() { RemoveUpdate(); }

void LoopGuideCommand::AddUpdate() {
    if (m_UpdateAdded) return;
    AppLoopMgr* loop = AppLoopMgr::S();
    if (!loop) return;
    // Keeps the loop that was subscribed to, so that RemoveUpdate takes the update off that same
    // one, or skips it when the loop is gone.
    m_Loop = loop;
    // Without a loop the flag stays false, so a later AddUpdate can try again.
    m_UpdateAdded = true;
    loop->onUpdate.Add(Run<>(this, &LoopGuideCommand::Tick));
}

void LoopGuideCommand::RemoveUpdate() {
    if (!m_UpdateAdded) return;
    m_UpdateAdded = false;
    if (AppLoopMgr* loop = m_Loop.get()) loop->onUpdate.Remove(Run<>(this, &LoopGuideCommand::Tick));
}

// The loop calls over the list as the frame began: an update removed by
// another command of the step still comes once, after its command finished.
void LoopGuideCommand::Tick() {
    if (m_UpdateAdded) OnUpdate();
}

// ButtonCommand ----------------------------------------------------------------------

ButtonCommand::~ButtonCommand() { Forget(); }

void ButtonCommand::SetParam(const ParamArray* pv) { m_Finder = ParamAs<IUINodeFinder>(pv, 0); }

void ButtonCommand::OnStart() {
    Hostrun::Scenit* node = m_Finder ? m_Finder->FindNode(false) : nullptr;
    Hostrun::Button* button = node ? node->GetBehaviour<Hostrun::Button>() : nullptr;
    if (!button) return;
    m_TargetButton = button;
    m_Token = button->onClick.Add(Hostrun::Guarded(this, &ButtonCommand::OnClickTargetButton));
}

void ButtonCommand::OnClickTargetButton() {
    // Unsubscribes first: after FinishStep, this could drop a subscription that a new run had just
    // made.
    Forget();
    FinishStep();
}

void ButtonCommand::OnFinish(bool /*forceClean*/) { Forget(); }

// Called from the click, from OnFinish and from the destructor; after the first call the button is
// null and nothing is removed twice.
void ButtonCommand::Forget() {
    if (Hostrun::Button* button = m_TargetButton.get()) button->onClick.Remove(m_Token);
    m_TargetButton = nullptr;
    m_Token = 0;
}

// ButtonHackCommand ------------------------------------------------------------------

void ButtonHackCommand::SetParam(const ParamArray* pv) { m_Finder = ParamAs<IUINodeFinder>(pv, 0); }

void ButtonHackCommand::OnStart() {
    m_TargetButton = m_Finder ? m_Finder->FindNode(false) : nullptr;
    // Returns before the mask is set, so a node that is not found does not leave the panel
    // blocked.
    if (!m_TargetButton) return;
    m_HasDown = false;  // a press of an interrupted run is not this run's
    SetTopHideMask(PanelHideMask::UnInteractive);
    AddUpdate();
}

void ButtonHackCommand::OnUpdate() {
    Hostrun::Scenit* node = m_TargetButton.get();
    if (!node) {
        RemoveUpdate();  // the panels stay blocked until the step ends
        return;
    }
    // The press has to begin on the node: one that starts elsewhere and is released over it leaves
    // m_HasDown false.
    if (GuideInput::PointerDown() && GuideInput::CheckIsTouchInTarget(node, m_Result)) {
        m_HasDown = true;
        GuideInput::Forward(node, &Hostrun::IPointerDownHandler::OnPointerDown);
    }
    // Tested after the press, so a down and an up within one frame still make a click.
    if (m_HasDown && GuideInput::PointerUp()) {
        // Cleared before the hit test, so a release off the node cancels the press and the user
        // has to begin again.
        m_HasDown = false;
        if (!GuideInput::CheckIsTouchInTarget(node, m_Result)) return;
        // The step ends first, so the guide has moved on when the node's
        // click handlers run.
        FinishStep();
        // Fetched again because the end of the step may have destroyed the node.
        if (Hostrun::Scenit* still = m_TargetButton.get())
            GuideInput::Forward(still, &Hostrun::IPointerClickHandler::OnPointerClick);
    }
}

void ButtonHackCommand::OnFinish(bool /*forceClean*/) {
    SetTopHideMask(PanelHideMask::None);
    // Does nothing when OnStart found no node or OnUpdate has already removed the update.
    RemoveUpdate();
}

// EventPauseCommand --------------------------------------------------------------------

void EventPauseCommand::OnStart() { SetTopHideMask(PanelHideMask::UnInteractive); }

void EventPauseCommand::OnFinish(bool /*forceClean*/) { SetTopHideMask(PanelHideMask::None); }

}  // namespace Ostra
