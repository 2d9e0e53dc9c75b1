#pragma once
// The popup-hint panel (UI id 9, opened by TestGuideMgr in the top range with
// [hint id, scenit of the control]): the dimming mask, a copy of the control
// placed over it and scaled, the pointing hand, the localised tip and the
// close button, as the hint's row says, with the game paused when it says so.
// A tap on the copy (when it carries a Button) or on the close button counts
// one use of the hint through TestGuideMgr; the tap that brings the counter to
// the row's "CallbackCount" first closes the panel and sets the time scale
// back to 1, so the screen's callback finds the panel gone.
//
// A UI control is copied under the copy root at its own world position (or,
// "IsScene", projected from the scene camera into the UI camera); a scene
// object ("IsUI" off) is copied onto the UI layer, turned about the vertical
// axis and projected, and only the close button can tap it. The tip goes 300
// units below a UI copy higher than 100 and 200 above one at or below it.
//
// What a caller must know: closing the panel from outside destroys the copy
// and leaves the counter and the kept callback as they are; a panel that
// paused the game puts the time scale back to what it was before. The back
// key is not handled.
//
// Template fields: "btnClose" (scenit with the close Button), "objMask",
// "objHand", "objTips", "objTipsClose" (scenits switched on and off),
// "txtTips" (scenit with the tip's UiText) and "trsTargetRoot" (the copy's
// parent); the hand and the tip share the copy root's placement. Main thread
// only.
#include <optional>
#include <span>
#include <string>

#include "game/guide/panels/GuidePanels.h"
#include "game/guide/hints/TDTestGuideConfig.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"

namespace Hostrun {
class Button;
class Camera;
class Scenit;
class UiText;
}  // namespace Hostrun

namespace Tambro::Game {

class TestGuidePanel : public GuideAnimPanel {
public:
    static constexpr Hostrun::Vec3 kHandOffset{70, -30, 0};
    static constexpr Hostrun::Vec3 kSceneHandOffset{100, -30, 0};
    static constexpr float kTipBelow = -300, kTipAbove = 200, kSceneTipAbove = 250;
    static constexpr float kTipAboveFrom = 100;  // a copy higher than this has its tip below
    static constexpr int kUILayer = 5;

    TestGuidePanel() = default;
    TestGuidePanel(const TestGuidePanel& other);

    // Puts `uiTarget` where the scene camera sees `posInScene`, seen through
    // the UI camera, with local z 0, then adds `offset` to its local position.
    // A missing camera leaves `uiTarget` at `posInScene` (logged).
    static void ScenePosition2UIPosition(const Hostrun::Camera* sceneCamera, const Hostrun::Camera* uiCamera,
                                         Hostrun::Vec3 posInScene, Hostrun::Scenit* uiTarget);
    static void ScenePosition2UIPosition(const Hostrun::Camera* sceneCamera, const Hostrun::Camera* uiCamera,
                                         Hostrun::Vec3 posInScene, Hostrun::Scenit* uiTarget, Hostrun::Vec3 offset);

    // One tap, of the copy or the close button.
    void OnClickCallback();

    const TDTestGuideConfig* config() const { return m_Config ? &*m_Config : nullptr; }
    Hostrun::Scenit* target() const { return m_Target.get(); }
    Hostrun::Button* btnClose() const { return m_BtnClose.get(); }
    Hostrun::Scenit* objMask() const { return m_ObjMask.get(); }
    Hostrun::Scenit* objHand() const { return m_ObjHand.get(); }
    Hostrun::Scenit* objTips() const { return m_ObjTips.get(); }
    Hostrun::Scenit* objTipsClose() const { return m_ObjTipsClose.get(); }
    Hostrun::UiText* txtTips() const { return m_TxtTips.get(); }
    Hostrun::Scenit* trsTargetRoot() const { return m_TrsTargetRoot.get(); }

    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

protected:
    void OnUIInit() override;
    void OnClose() override;
    void OnPanelOpen(std::span<const Hostrun::Boxed> args) override;

private:
    void ShowParts(const TDTestGuideConfig& row);
    void CopyUITarget(const TDTestGuideConfig& row, const Hostrun::Scenit& original);
    void CopySceneTarget(const TDTestGuideConfig& row, const Hostrun::Scenit& original);
    void Project(Hostrun::Vec3 posInScene, Hostrun::Scenit* uiTarget) const;
    void Pause();
    void DestroyTarget();

    Hostrun::Handle<Hostrun::Button> m_BtnClose;
    Hostrun::Handle<Hostrun::Scenit> m_ObjMask, m_ObjHand, m_ObjTips, m_ObjTipsClose;
    Hostrun::Handle<Hostrun::UiText> m_TxtTips;
    Hostrun::Handle<Hostrun::Scenit> m_TrsTargetRoot;
    std::string m_BtnClosePath, m_ObjMaskPath, m_ObjHandPath, m_ObjTipsPath, m_ObjTipsClosePath, m_TxtTipsPath,
        m_TrsTargetRootPath;

    std::optional<TDTestGuideConfig> m_Config;
    Hostrun::Handle<Hostrun::Scenit> m_Target;
    // The time scale before this panel paused the game, while it holds it.
    std::optional<float> m_PausedFrom;
};

}  // namespace Tambro::Game
