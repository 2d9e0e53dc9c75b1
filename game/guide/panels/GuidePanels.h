#pragma once
// The game's guide panels, which the game's guide commands open with their
// whole parameter array (texts and node finders):
//   GuideWordsPanel (UI id 2)  [close flag, key, #tip place, x|y|z offset,
//                              #hand from, #hand to]: the key's text at the
//                              tip place plus the offset; the hand at "from",
//                              and with a sixth argument sliding on to "to"
//                              once a second (3 to 6 optional)
//   MyGuideWordsPanel (11)     [close flag, key, #target or "null", x|y|z
//                              offset or "null", range]: the key's text on the
//                              target plus the offset, kept within 200 units
//                              of the centre across and bobbing by "moveToPos";
//                              placed again whenever the target moves in x or
//                              y; a "null" keeps what an earlier open gave
//   SimpleGuideHandPanel (12)  [in scene, position, offset, follow, world
//                              offset] as boxed values: the hand over a
//                              position the scene's main camera sees (or a UI
//                              world position), moved by the offset, and after
//                              every frame on the followed scenit plus the
//                              world offset until it closes
//   MyGuideUpgradeButtonPanel (13) [bool text, int text]: sends
//                              OnGuideGetButtonPos with the two values
// The animated ones close themselves when their hide animation has played.
// The game registers only UI ids 2 and 11 (GamePanels); 12 and 13 find no
// panel there. GuideWordItem is an item component without behaviour.
//
// Template fields: "objGuide" and "imgGuideHand" (GuideWordsPanel),
// "objGuide", "txtTip" and "moveToPos" ([x, y, z], default [0, 15, 0]; zero:
// no bob) (MyGuideWordsPanel), "trsGuide" (SimpleGuideHandPanel), "btnClose"
// (the scenit of MyGuideUpgradeButtonPanel's close Button), "buttonOk"
// (GuideWordItem). Main thread only.
#include <span>
#include <string>

#include "framework/ui/pages/AbstractAnimPanel.h"
#include "framework/ui/pages/AbstractPanel.h"
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class Button;
class Scenit;
class UiText;
}  // namespace Hostrun

namespace Tambro::Game {

// Closes itself when its hide animation has played.
class GuideAnimPanel : public Ostra::AbstractAnimPanel {
protected:
    void OnPanelHideComplete() override;
};

class GuideWordsPanel : public GuideAnimPanel {
public:
    GuideWordsPanel() = default;
    GuideWordsPanel(const GuideWordsPanel& other);

    Hostrun::Scenit* objGuide() const { return m_ObjGuide.get(); }
    Hostrun::Scenit* imgGuideHand() const { return m_ImgGuideHand.get(); }

    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

protected:
    void OnUIInit() override;
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;

private:
    Hostrun::Handle<Hostrun::Scenit> m_ObjGuide, m_ImgGuideHand;
    std::string m_ObjGuidePath, m_ImgGuideHandPath;
};

class MyGuideWordsPanel : public GuideAnimPanel {
public:
    static constexpr float kMaxAcross = 200;

    MyGuideWordsPanel() = default;
    MyGuideWordsPanel(const MyGuideWordsPanel& other);

    // The target's world position (zero without one).
    Hostrun::Vec3 GetTipPos() const;
    Hostrun::Scenit* objGuide() const { return m_ObjGuide.get(); }
    Hostrun::UiText* txtTip() const { return m_TxtTip.get(); }
    Hostrun::Scenit* target() const { return m_Target.get(); }
    Hostrun::Vec3 offsetPos() const { return m_OffsetPos; }

    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;
    void OnFrame() override;

protected:
    void OnUIInit() override;
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;

private:
    void PlaceTip();

    Hostrun::Handle<Hostrun::Scenit> m_ObjGuide;
    Hostrun::Handle<Hostrun::UiText> m_TxtTip;
    Hostrun::Handle<Hostrun::Scenit> m_Target;
    Hostrun::Vec3 m_OffsetPos;
    Hostrun::Vec3 m_OldPos;
    Hostrun::Vec3 m_MoveToPos{0, 15, 0};
    // The first placement always happens, even for a target at the origin.
    bool m_HasPlaced = false;
    std::string m_ObjGuidePath, m_TxtTipPath;
};

class SimpleGuideHandPanel : public Ostra::AbstractPanel {
public:
    SimpleGuideHandPanel() = default;
    SimpleGuideHandPanel(const SimpleGuideHandPanel& other);

    Hostrun::Scenit* trsGuide() const { return m_TrsGuide.get(); }
    Hostrun::Scenit* trsFollow() const { return m_TrsFollow.get(); }

    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;
    void OnAfterFrame() override;

protected:
    void OnUIInit() override;
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;
    void OnClose() override;

private:
    Hostrun::Handle<Hostrun::Scenit> m_TrsGuide;
    Hostrun::Handle<Hostrun::Scenit> m_TrsFollow;
    Hostrun::Vec3 m_WorldOffset;
    std::string m_TrsGuidePath;
};

class MyGuideUpgradeButtonPanel : public GuideAnimPanel {
public:
    MyGuideUpgradeButtonPanel() = default;
    MyGuideUpgradeButtonPanel(const MyGuideUpgradeButtonPanel& other)
        : GuideAnimPanel(other), m_BtnClosePath(other.m_BtnClosePath) {}

    // The template's close button: starts the hide animation.
    void OnClickClose() { HideSelfWithAnim(); }

    void Read(const nlohmann::json& fields) override;

protected:
    void OnUIInit() override;
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;

private:
    std::string m_BtnClosePath;
};

class GuideWordItem : public Hostrun::Behaviour {
public:
    GuideWordItem() = default;
    GuideWordItem(const GuideWordItem& other) : Behaviour(other), m_ButtonOkPath(other.m_ButtonOkPath) {}

    Hostrun::Button* buttonOk() const { return m_ButtonOk.get(); }
    void OnShow() {}

    void Read(const nlohmann::json& fields) override;
    void OnCreated() override;

private:
    Hostrun::Handle<Hostrun::Button> m_ButtonOk;
    std::string m_ButtonOkPath;
};

}  // namespace Tambro::Game
