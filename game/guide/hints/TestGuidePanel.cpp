/*
 * Shows one hint: the parts its table row asks for, and a copy of the control to point at, with
 * the hand and tip placed around it. Opening keeps a copy of the row, may pause the game, then
 * clones the control either as a UI node or as a scene object. Taps on the close button or on a
 * copied UI button meet in OnClickCallback, which closes the panel at the last tap before telling
 * the manager. OnClose drops the copy and the row, and lifts a pause that is still held.
 */
#include "game/guide/hints/TestGuidePanel.h"

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/core/extensions/CustomExtensionsUI.h"
#include "framework/core/log/Log.h"
#include "framework/data/i18n/TDLanguage.h"
#include "framework/ui/panels/UIMgr.h"
#include "framework/ui/root/UIRoot.h"
#include "game/guide/hints/TestGuideMgr.h"
#include "platform/render/Camera.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"

namespace Tambro::Game {

namespace {

void SetActive(Hostrun::Scenit* s, bool active) {
    if (s) s->SetActive(active);
}

// Walks the whole subtree, so that no child of a copy stays on its old layer.
void SetLayerDeep(Hostrun::Scenit& s, int layer) {
    s.SetLayer(layer);
    for (const auto& child : s.children()) SetLayerDeep(*child, layer);
}

// Null when the manager, its root or the camera is absent; the placing code then falls back to the
// scene position.
const Hostrun::Camera* UICamera() {
    Ostra::UIMgr* ui = Ostra::UIMgr::S();
    Ostra::UIRoot* root = ui ? ui->uiRoot() : nullptr;
    return root ? root->uiCamera() : nullptr;
}

}  // namespace

// The row, the target and the kept time scale are left out, so a clone starts with no hint and no
// pause of its own. The copied handles still point at the source's nodes until RemapReferences
// runs.
TestGuidePanel::TestGuidePanel(const TestGuidePanel& other)
    : GuideAnimPanel(other),
      m_BtnClose(other.m_BtnClose),
      m_ObjMask(other.m_ObjMask),
      m_ObjHand(other.m_ObjHand),
      m_ObjTips(other.m_ObjTips),
      m_ObjTipsClose(other.m_ObjTipsClose),
      m_TxtTips(other.m_TxtTips),
      m_TrsTargetRoot(other.m_TrsTargetRoot),
      m_BtnClosePath(other.m_BtnClosePath),
      m_ObjMaskPath(other.m_ObjMaskPath),
      m_ObjHandPath(other.m_ObjHandPath),
      m_ObjTipsPath(other.m_ObjTipsPath),
      m_ObjTipsClosePath(other.m_ObjTipsClosePath),
      m_TxtTipsPath(other.m_TxtTipsPath),
      m_TrsTargetRootPath(other.m_TrsTargetRootPath) {}

// Only paths are read here; OnUIInit turns them into handles. A new part needs its entry in the
// copy constructor, here, in RemapReferences and in OnUIInit.
void TestGuidePanel::Read(const nlohmann::json& fields) {
    GuideAnimPanel::Read(fields);
    Hostrun::Fields::Read(fields, "btnClose", m_BtnClosePath);
    Hostrun::Fields::Read(fields, "objMask", m_ObjMaskPath);
    Hostrun::Fields::Read(fields, "objHand", m_ObjHandPath);
    Hostrun::Fields::Read(fields, "objTips", m_ObjTipsPath);
    Hostrun::Fields::Read(fields, "objTipsClose", m_ObjTipsClosePath);
    Hostrun::Fields::Read(fields, "txtTips", m_TxtTipsPath);
    Hostrun::Fields::Read(fields, "trsTargetRoot", m_TrsTargetRootPath);
}

void TestGuidePanel::RemapReferences(const Hostrun::CloneMap& map) {
    GuideAnimPanel::RemapReferences(map);
    Hostrun::RemapHandle(m_BtnClose, map);
    Hostrun::RemapHandle(m_ObjMask, map);
    Hostrun::RemapHandle(m_ObjHand, map);
    Hostrun::RemapHandle(m_ObjTips, map);
    Hostrun::RemapHandle(m_ObjTipsClose, map);
    Hostrun::RemapHandle(m_TxtTips, map);
    Hostrun::RemapHandle(m_TrsTargetRoot, map);
}

void TestGuidePanel::OnUIInit() {
    GuideAnimPanel::OnUIInit();
    // A handle that is already set wins over its path. An empty path leaves the handle null, which
    // is why each use below tests it first.
    auto resolve = [this](Hostrun::Handle<Hostrun::Scenit>& into, const std::string& path) {
        if (!into && !path.empty()) into = Hostrun::Fields::Resolve(scenit(), path);
    };
    resolve(m_ObjMask, m_ObjMaskPath);
    resolve(m_ObjHand, m_ObjHandPath);
    resolve(m_ObjTips, m_ObjTipsPath);
    resolve(m_ObjTipsClose, m_ObjTipsClosePath);
    resolve(m_TrsTargetRoot, m_TrsTargetRootPath);
    Hostrun::Fields::ResolveInto(m_BtnClose, scenit(), m_BtnClosePath);
    Hostrun::Fields::ResolveInto(m_TxtTips, scenit(), m_TxtTipsPath);
    if (Hostrun::Button* close = m_BtnClose.get())
        close->onClick.Add(Hostrun::Guarded(this, &TestGuidePanel::OnClickCallback));
}

void TestGuidePanel::OnPanelOpen(std::span<const Hostrun::Boxed> args) {
    GuideAnimPanel::OnPanelOpen({});
    if (args.empty()) return;
    const int32_t id = args[0].As<int32_t>(-1);
    const TDTestGuideConfig* row = TDTestGuideConfigTable::GetData(id);
    // An id without a row hides the panel before any part is shown or the game is paused.
    if (!row) {
        HideSelfWithAnim();
        return;
    }
    // Kept by value, so the open hint does not hold a pointer into the table.
    m_Config = *row;
    ShowParts(*m_Config);
    // The parts are shown and the pause is set by now, so a hint without a control still works as
    // a mask and a tip.
    if (args.size() < 2) return;
    const Hostrun::Scenit* original = args[1].AsObject<Hostrun::Scenit>();
    if (!original) {
        Ostra::Log::w("TestGuidePanel: no scenit to copy for hint " + std::to_string(id));
        return;
    }
    DestroyTarget();  // a panel reused for another hint
    if (m_Config->isUI())
        CopyUITarget(*m_Config, *original);
    else
        CopySceneTarget(*m_Config, *original);
}

void TestGuidePanel::ShowParts(const TDTestGuideConfig& row) {
    if (Hostrun::Button* close = m_BtnClose.get()) close->scenit()->SetActive(row.isTapClose());
    SetActive(m_ObjTipsClose.get(), row.isTapClose());
    SetActive(m_ObjMask.get(), row.isMask());
    SetActive(m_ObjHand.get(), row.isHand());
    SetActive(m_ObjTips.get(), !row.tips().empty());
    // Without a tip key the old text stays, but its object was hidden just above.
    if (Hostrun::UiText* text = m_TxtTips.get(); text && !row.tips().empty())
        text->SetText(Ostra::TDLanguageTable::Get(row.tips()));
    if (row.isPause()) Pause();
}

void TestGuidePanel::CopyUITarget(const TDTestGuideConfig& row, const Hostrun::Scenit& original) {
    Hostrun::Scenit* copy = Hostrun::Scenit::Instantiate(original, m_TrsTargetRoot.get());
    m_Target = copy;
    // Anchored to the centre at the size the control has, so that the copy
    // keeps its look under a parent of another size. Its picture keeps that
    // size too: the game's pictures (frames above all) are stretched to their
    // controls, so their native size is not the control's.
    const Hostrun::RectTransform* from = Hostrun::RectTransform::Of(&original);
    // With both anchors on one point, the size delta is the full size: a control of 200 by 80 gets
    // exactly 200 by 80, whatever its parent measures.
    if (Hostrun::RectTransform* rect = Hostrun::RectTransform::Of(copy); rect && from) {
        const Hostrun::Vec2 size = from->rect().size();
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetSizeDelta(size);
    }
    copy->SetLocalScale({row.scale(), row.scale(), row.scale()});
    // A UI node that lives in the scene has to go through both cameras; any other node can take
    // the original's position as it is.
    if (row.isScene())
        Project(original.position(), copy);
    else
        copy->SetPosition(original.position());
    if (auto* button = copy->GetBehaviour<Hostrun::Button>())
        button->onClick.Add(Hostrun::Guarded(this, &TestGuidePanel::OnClickCallback));

    // Read only after the copy has been placed, since the hand and the tip are set relative to it.
    const Hostrun::Vec3 at = copy->localPosition();
    if (Hostrun::Scenit* hand = m_ObjHand.get()) hand->SetLocalPosition(at + kHandOffset);
    // The tip stays centred in x and follows the copy's height. Above kTipAboveFrom it takes the
    // kTipBelow offset; at or under that limit it takes kTipAbove.
    if (Hostrun::Scenit* tip = m_ObjTips.get())
        tip->SetLocalPosition({0, at.y + (at.y > kTipAboveFrom ? kTipBelow : kTipAbove), 0});
}

// Unlike the UI copy, this one gets no click handler, so a tap has to come through the close
// button.
void TestGuidePanel::CopySceneTarget(const TDTestGuideConfig& row, const Hostrun::Scenit& original) {
    Hostrun::Scenit* copy = Hostrun::Scenit::Instantiate(original, m_TrsTargetRoot.get());
    m_Target = copy;
    SetLayerDeep(*copy, kUILayer);
    copy->SetLocalScale({row.scale(), row.scale(), row.scale()});
    // Replaces the original's own rotation instead of adding to it.
    copy->SetLocalEulerAngles({0, 180, 0});
    Project(original.position(), copy);

    const Hostrun::Vec3 at = copy->localPosition();
    if (Hostrun::Scenit* tip = m_ObjTips.get()) tip->SetLocalPosition({0, at.y + kSceneTipAbove, 0});
    if (Hostrun::Scenit* hand = m_ObjHand.get()) hand->SetLocalPosition(at + kSceneHandOffset);
}

void TestGuidePanel::Project(Hostrun::Vec3 posInScene, Hostrun::Scenit* uiTarget) const {
    ScenePosition2UIPosition(Hostrun::Camera::main(), UICamera(), posInScene, uiTarget);
}

void TestGuidePanel::ScenePosition2UIPosition(const Hostrun::Camera* sceneCamera, const Hostrun::Camera* uiCamera,
                                              Hostrun::Vec3 posInScene, Hostrun::Scenit* uiTarget) {
    ScenePosition2UIPosition(sceneCamera, uiCamera, posInScene, uiTarget, {});
}

void TestGuidePanel::ScenePosition2UIPosition(const Hostrun::Camera* sceneCamera, const Hostrun::Camera* uiCamera,
                                              Hostrun::Vec3 posInScene, Hostrun::Scenit* uiTarget,
                                              Hostrun::Vec3 offset) {
    if (!uiTarget) return;
    // When both cameras are absent, the warning names the scene camera. The target still gets a
    // position, so the code that reads it afterwards keeps working.
    if (!sceneCamera || !uiCamera) {
        Ostra::Log::w(std::string("TestGuidePanel: no ") + (sceneCamera ? "UI" : "scene") +
                      " camera to place the hint by");
        uiTarget->SetPosition(posInScene);
    } else {
        Ostra::CustomExtensions::ScenePosition2UIPosition(sceneCamera, uiCamera, posInScene, uiTarget);
    }
    // The offset is added in local units after placing, in the fallback case too.
    uiTarget->SetLocalPosition(uiTarget->localPosition() + offset);
}

void TestGuidePanel::OnClickCallback() {
    if (!m_Config) return;
    // Copied because closing the panel resets m_Config while the row is still needed for the
    // manager.
    const TDTestGuideConfig row = *m_Config;
    // The counter does not include this tap yet, hence the minus 1. With a CallbackCount of 2, the
    // first tap reads 0 and keeps the panel open; the second reads 1 and closes it.
    if (TestGuideMgr::Counter(row.iD()) >= row.callbackCount() - 1) {
        // Cleared before closing, so that OnClose does not restore the earlier time scale. After a
        // last tap the game runs at 1; if it ran at 2 before the pause, only a close from outside
        // brings 2 back.
        m_PausedFrom.reset();
        if (Ostra::UIMgr* ui = Ostra::UIMgr::S()) ui->ClosePanel(this);
        Hostrun::Clock::SetTimeScale(1);
    }
    // Comes after the close, because the callback may request the next hint, and the manager drops
    // requests while it finds this panel.
    TestGuideMgr::S().OnClickCallback(row);
}

void TestGuidePanel::Pause() {
    // Keeps the first value only. A second pause would otherwise store 0, and OnClose would then
    // leave the game standing still.
    if (!m_PausedFrom) m_PausedFrom = Hostrun::Clock::TimeScale();
    Hostrun::Clock::SetTimeScale(0);
}

// The exchange further down empties m_PausedFrom as it restores the time scale, so a repeated
// close does not set it again.
void TestGuidePanel::OnClose() {
    GuideAnimPanel::OnClose();
    DestroyTarget();
    m_Config.reset();  // a tap that still comes counts for nothing
    // Closed from outside while it held the game paused.
    if (m_PausedFrom) Hostrun::Clock::SetTimeScale(*std::exchange(m_PausedFrom, std::nullopt));
}

// Does nothing when there is no copy, so both a reopening and a close may call it.
void TestGuidePanel::DestroyTarget() {
    if (Hostrun::Scenit* copy = m_Target.get()) Hostrun::Scenit::DestroyImmediate(copy);
    m_Target = nullptr;
}

}  // namespace Tambro::Game
