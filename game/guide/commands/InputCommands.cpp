/*
 * Polls the pointer once per update and turns it into step endings or into pointer events
 * forwarded to a target node. The commands that need a node fetch it afresh each update and leave
 * the loop once it is gone.
 */
#include "game/guide/commands/InputCommands.h"

#include "platform/pointer/PointerEvents.h"
#include "platform/scene/Scenit.h"

namespace Tambro::Game {

using Ostra::GuideInput;

void MyButtonClickHackCommand::OnUpdate() {
    Hostrun::Scenit* node = targetButton();
    if (!node) {
        RemoveUpdate();
        return;
    }
    if (!GuideInput::PointerUp() || !GuideInput::CheckIsTouchInTarget(node, m_Result)) return;
    FinishStep();
    // The node is fetched again because ending the step may have destroyed it.
    if (Hostrun::Scenit* still = targetButton())
        GuideInput::Forward(still, &Hostrun::IPointerClickHandler::OnPointerClick);
}

void ButtonDragCommand::OnStart() {
    // Cleared first, so a drag cut off in an earlier run does not continue.
    m_HasDown = false;
    ButtonHackCommand::OnStart();
}

void ButtonDragCommand::OnUpdate() {
    Hostrun::Scenit* node = targetButton();
    if (!node) {
        RemoveUpdate();
        return;
    }
    if (GuideInput::PointerDown()) {
        m_HasDown = true;
        GuideInput::Forward(node, &Hostrun::IBeginDragHandler::OnBeginDrag);
    }
    if (!m_HasDown) return;
    GuideInput::Forward(node, &Hostrun::IDragHandler::OnDrag);
    if (GuideInput::PointerUp()) {
        m_HasDown = false;
        GuideInput::Forward(node, &Hostrun::IEndDragHandler::OnEndDrag);
    }
}

void ScreenTouchCommand::OnUpdate() {
    if (GuideInput::PointerDown()) FinishStep();
}

}  // namespace Tambro::Game
