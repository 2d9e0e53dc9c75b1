#pragma once
// The guide hand: a pointing hand put on a node, bobbing towards it.
//
// Open arguments: [target scenit, optional offset (Boxed::Of a Vec3)] puts the
// hand on the target plus the offset and hides the full-panel button; no
// arguments put it 150 units below the panel's own centre and show the
// button, whose click sends OnWorldHandBeClick (the panel is the only sender
// of that event). The hand is placed again only when the target moves in x
// or y, and each placement restarts the bob: a linear loop of the hand's local
// position from where it was put to there plus "moveToPos" over a second.
//
// Template fields: "handImage" and "button" (paths to the hand's scenit and
// to the scenit with the full-panel Button) and "moveToPos" ([x, y, z],
// default [0, 15, 0]; zero: no bob). Main thread only.
#include <span>
#include <string>

#include "platform/math/Math.h"
#include "framework/ui/pages/AbstractPanel.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class Button;
class Scenit;
}  // namespace Hostrun

namespace Ostra {

class GuideHandPanel : public AbstractPanel {
public:
    GuideHandPanel() = default;
    GuideHandPanel(const GuideHandPanel& other);

    // The target's world position (zero without a target).
    Hostrun::Vec3 GetHandPos() const;
    Hostrun::Scenit* handImage() const { return m_HandImage.get(); }
    Hostrun::Scenit* target() const { return m_Target.get(); }
    Hostrun::Button* button() const { return m_Button.get(); }
    Hostrun::Vec3 offsetPos() const { return m_OffsetPos; }

    void OnButtonClick();

    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;
    void OnFrame() override;

protected:
    void OnUIInit() override;
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;

private:
    void PlaceHand();

    Hostrun::Handle<Hostrun::Scenit> m_HandImage;
    Hostrun::Vec3 m_OffsetPos;
    Hostrun::Vec3 m_MoveToPos{0, 15, 0};
    Hostrun::Vec3 m_OldPos;
    // The first placement always happens, even for a target at the origin.
    bool m_HasPlaced = false;
    Hostrun::Handle<Hostrun::Scenit> m_Target;
    Hostrun::Handle<Hostrun::Button> m_Button;
    std::string m_HandImagePath, m_ButtonPath;
};

}  // namespace Ostra
