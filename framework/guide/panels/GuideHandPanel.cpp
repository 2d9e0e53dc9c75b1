/*
 * Keeps a hand image on a target node and loops a small movement from there. Read takes the node
 * paths and the movement from the template, OnUIInit turns the paths into handles, and OnPanelOpen
 * picks the target and the offset. PlaceHand then runs at opening and on every frame, and does
 * nothing while the target stays where it was.
 */
#include "framework/guide/panels/GuideHandPanel.h"

#include <nlohmann/json.hpp>

#include "framework/core/events/EventSystem.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Button.h"

namespace Ostra {

// Members are copied by hand, so a new template field must be added here. The target and the last
// placement are left out: a copy starts without a target, and its first placement is not skipped.
GuideHandPanel::GuideHandPanel(const GuideHandPanel& other)
    : AbstractPanel(other),
      m_HandImage(other.m_HandImage),
      m_OffsetPos(other.m_OffsetPos),
      m_MoveToPos(other.m_MoveToPos),
      m_Button(other.m_Button),
      m_HandImagePath(other.m_HandImagePath),
      m_ButtonPath(other.m_ButtonPath) {}

void GuideHandPanel::Read(const nlohmann::json& fields) {
    AbstractPanel::Read(fields);
    Hostrun::Fields::Read(fields, "handImage", m_HandImagePath);
    Hostrun::Fields::Read(fields, "button", m_ButtonPath);
    Hostrun::Fields::Read(fields, "moveToPos", m_MoveToPos);
}

// The copied handles still refer to the source's nodes until they are remapped here.
void GuideHandPanel::RemapReferences(const Hostrun::CloneMap& map) {
    Hostrun::RemapHandle(m_HandImage, map);
    Hostrun::RemapHandle(m_Button, map);
}

void GuideHandPanel::OnUIInit() {
    AbstractPanel::OnUIInit();
    Hostrun::Fields::ResolveInto(m_HandImage, scenit(), m_HandImagePath);
    Hostrun::Fields::ResolveInto(m_Button, scenit(), m_ButtonPath);
    if (Hostrun::Button* button = m_Button.get()) button->onClick.Add(Hostrun::Guarded(this, &GuideHandPanel::OnButtonClick));
}

void GuideHandPanel::OnPanelOpen(std::span<const Hostrun::Boxed> args) {
    Hostrun::Button* button = m_Button.get();
    if (!args.empty()) {
        if (button) button->scenit()->SetActive(false);
        m_Target = args[0].AsObject<Hostrun::Scenit>();
        if (args.size() > 1)
            if (const auto* offset = args[1].TryGet<Hostrun::Vec3>()) m_OffsetPos = *offset;
    } else {
        // With the panel itself as target, OnButtonClick can tell this mode from a hand on another
        // node.
        m_Target = scenit();
        if (button) button->scenit()->SetActive(true);
        m_OffsetPos = {0, -150, 0};
    }
    PlaceHand();
}

void GuideHandPanel::OnFrame() { PlaceHand(); }

void GuideHandPanel::PlaceHand() {
    Hostrun::Scenit* target = m_Target.get();
    Hostrun::Scenit* hand = m_HandImage.get();
    if (!target || !hand) return;
    const Hostrun::Vec3 at = target->position();
    if (m_HasPlaced && at.x == m_OldPos.x && at.y == m_OldPos.y) return;
    hand->SetPosition(at);
    // Setting the world position first lets the local position be read back in the parent's space,
    // where the offset is added. With a local position of zero and the offset of -150, the default
    // movement runs from y -150 to -135.
    const Hostrun::Vec3 base = hand->localPosition() + m_OffsetPos;
    hand->SetLocalPosition(base);
    // The old loop never ends by itself and would keep pulling the hand back to its former place.
    Hostrun::Tweens::Kill(hand);
    if (m_MoveToPos != Hostrun::Vec3{})
        Hostrun::Tweens::LocalMove(hand, base + m_MoveToPos, 1)
            .SetEase(Hostrun::Ease::Linear)
            .SetLoops(-1, Hostrun::LoopType::Restart);
    m_OldPos = at;
    m_HasPlaced = true;
}

void GuideHandPanel::OnButtonClick() {
    Hostrun::Scenit* target = m_Target.get();
    // The method is public, so hiding the button is not enough to keep a hand on another node from
    // sending.
    if (!target || target == scenit()) EventSystem::S().Send(EngineEventID::OnWorldHandBeClick);
}

Hostrun::Vec3 GuideHandPanel::GetHandPos() const {
    const Hostrun::Scenit* target = m_Target.get();
    return target ? target->position() : Hostrun::Vec3{};
}

}  // namespace Ostra
