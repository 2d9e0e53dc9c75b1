/*
 * Places guide texts and a pointing hand over the UI and keeps them on their targets. Read stores
 * the template's paths, OnUIInit turns them into handles, and OnPanelOpen takes its boxed
 * arguments by index, so a short array just ends the setup early. GuideWordsPanel places things
 * once and leaves the motion to a tween, while MyGuideWordsPanel and SimpleGuideHandPanel store a
 * target and look at it again in their frame callbacks. A panel may be opened again while it still
 * shows, so earlier state is either reset or kept on purpose.
 */
#include "game/guide/panels/GuidePanels.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "framework/core/events/EventSystem.h"
#include "framework/core/extensions/CustomExtensionsUI.h"
#include "framework/core/log/Log.h"
#include "framework/core/parse/Helper.h"
#include "framework/data/i18n/TDLanguage.h"
#include "framework/guide/engine/GuideInterfaces.h"
#include "framework/ui/panels/UIMgr.h"
#include "framework/ui/root/UIRoot.h"
#include "game/flow/ids/EventID.h"
#include "platform/render/Camera.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"

namespace Tambro::Game {

namespace {

// Null both past the end and for a box that holds something other than text, so callers need no
// size check of their own.
const std::string* TextAt(std::span<const Hostrun::Boxed> args, size_t i) {
    return i < args.size() ? args[i].TryGet<std::string>() : nullptr;
}

// The node the finder at `i` finds now (search flag off), or null.
Hostrun::Scenit* NodeAt(std::span<const Hostrun::Boxed> args, size_t i) {
    if (i >= args.size()) return nullptr;
    // The box holds the base interface, so the cast sorts out parameters that aren't finders; a
    // plain text such as "null" already fails at TryGet.
    const auto* param = args[i].TryGet<std::shared_ptr<Ostra::IRuntimeParam>>();
    auto* finder = param ? dynamic_cast<Ostra::IUINodeFinder*>(param->get()) : nullptr;
    return finder ? finder->FindNode(false) : nullptr;
}

// A missing or non-text argument gives zero, which changes nothing when added to a position.
Hostrun::Vec3 VectorAt(std::span<const Hostrun::Boxed> args, size_t i) {
    const std::string* text = TextAt(args, i);
    return text ? Ostra::Helper::String2Vector3(*text, '|') : Hostrun::Vec3{};
}

// Fills only an empty handle, so one that a clone brought along is not looked up again.
void Resolve(Hostrun::Handle<Hostrun::Scenit>& into, Hostrun::Scenit* from, const std::string& path) {
    if (!into && !path.empty()) into = Hostrun::Fields::Resolve(from, path);
}

}  // namespace

void GuideAnimPanel::OnPanelHideComplete() {
    AbstractAnimPanel::OnPanelHideComplete();
    CloseSelfPanel();
}

// GuideWordsPanel ------------------------------------------------------------------

GuideWordsPanel::GuideWordsPanel(const GuideWordsPanel& other)
    : GuideAnimPanel(other),
      m_ObjGuide(other.m_ObjGuide),
      m_ImgGuideHand(other.m_ImgGuideHand),
      m_ObjGuidePath(other.m_ObjGuidePath),
      m_ImgGuideHandPath(other.m_ImgGuideHandPath) {}

void GuideWordsPanel::Read(const nlohmann::json& fields) {
    GuideAnimPanel::Read(fields);
    Hostrun::Fields::Read(fields, "objGuide", m_ObjGuidePath);
    Hostrun::Fields::Read(fields, "imgGuideHand", m_ImgGuideHandPath);
}

// The copy constructor takes the handles over as they are, so they still point at the source's
// scenits until the map swaps them.
void GuideWordsPanel::RemapReferences(const Hostrun::CloneMap& map) {
    GuideAnimPanel::RemapReferences(map);
    Hostrun::RemapHandle(m_ObjGuide, map);
    Hostrun::RemapHandle(m_ImgGuideHand, map);
}

void GuideWordsPanel::OnUIInit() {
    GuideAnimPanel::OnUIInit();
    Resolve(m_ObjGuide, scenit(), m_ObjGuidePath);
    Resolve(m_ImgGuideHand, scenit(), m_ImgGuideHandPath);
}

// Stops at the first absent argument: two give the text alone, five add a resting hand, six make
// it slide. The close flag in args[0] is not read here.
void GuideWordsPanel::OnPanelOpen(std::span<const Hostrun::Boxed> args) {
    Hostrun::Scenit* tip = m_ObjGuide.get();
    Hostrun::Scenit* hand = m_ImgGuideHand.get();
    if (tip) tip->SetActive(false);
    if (hand) {
        hand->SetActive(false);
        // A slide left from the previous open loops without end and would keep dragging the hand
        // away from its new place.
        Hostrun::Tweens::Kill(hand);
    }
    if (args.size() < 2 || !tip) return;
    tip->SetActive(true);
    if (auto* text = tip->GetBehaviourInChildren<Hostrun::UiText>())
        if (const std::string* key = TextAt(args, 1)) text->SetText(Ostra::TDLanguageTable::Get(*key));
    if (args.size() < 3) return;
    if (const Hostrun::Scenit* place = NodeAt(args, 2)) tip->SetPosition(place->position());
    if (args.size() < 4) return;
    // Has to follow SetPosition, which would overwrite it. The sum is in local units: a tip put at
    // y -400 with "0|200|0" ends at -200.
    tip->SetLocalPosition(tip->localPosition() + VectorAt(args, 3));
    if (args.size() < 5 || !hand) return;
    hand->SetActive(true);
    // Without a start node the hand shows wherever it last stood, and no slide begins.
    const Hostrun::Scenit* from = NodeAt(args, 4);
    if (from) hand->SetPosition(from->position());
    if (args.size() <= 5 || !from) return;
    // The end point is read once, so the slide doesn't follow a node that moves later. Restart
    // makes the hand jump back to the start instead of gliding back.
    if (const Hostrun::Scenit* to = NodeAt(args, 5))
        Hostrun::Tweens::Move(hand, to->position(), 1)
            .SetEase(Hostrun::Ease::Linear)
            .SetLoops(-1, Hostrun::LoopType::Restart);
}

// MyGuideWordsPanel ----------------------------------------------------------------

MyGuideWordsPanel::MyGuideWordsPanel(const MyGuideWordsPanel& other)
    : GuideAnimPanel(other),
      m_ObjGuide(other.m_ObjGuide),
      m_TxtTip(other.m_TxtTip),
      m_MoveToPos(other.m_MoveToPos),
      m_ObjGuidePath(other.m_ObjGuidePath),
      m_TxtTipPath(other.m_TxtTipPath) {}

void MyGuideWordsPanel::Read(const nlohmann::json& fields) {
    GuideAnimPanel::Read(fields);
    Hostrun::Fields::Read(fields, "objGuide", m_ObjGuidePath);
    Hostrun::Fields::Read(fields, "txtTip", m_TxtTipPath);
    Hostrun::Fields::Read(fields, "moveToPos", m_MoveToPos);
}

// m_Target needs no remapping: the copy constructor leaves it, the offset and m_HasPlaced at their
// defaults.
void MyGuideWordsPanel::RemapReferences(const Hostrun::CloneMap& map) {
    GuideAnimPanel::RemapReferences(map);
    Hostrun::RemapHandle(m_ObjGuide, map);
    Hostrun::RemapHandle(m_TxtTip, map);
}

void MyGuideWordsPanel::OnUIInit() {
    GuideAnimPanel::OnUIInit();
    Resolve(m_ObjGuide, scenit(), m_ObjGuidePath);
    Hostrun::Fields::ResolveInto(m_TxtTip, scenit(), m_TxtTipPath);
}

void MyGuideWordsPanel::OnPanelOpen(std::span<const Hostrun::Boxed> args) {
    Hostrun::Scenit* tip = m_ObjGuide.get();
    if (tip) tip->SetActive(false);
    // The flag alone is enough to show the tip here, with its text left as it was; GuideWordsPanel
    // needs the key too.
    if (args.empty() || !tip) return;
    tip->SetActive(true);
    if (Hostrun::UiText* text = m_TxtTip.get())
        if (const std::string* key = TextAt(args, 1)) text->SetText(Ostra::TDLanguageTable::Get(*key));
    if (args.size() > 2) {
        const std::string* word = TextAt(args, 2);
        // A finder isn't text, so word is null and the target is replaced. A finder that finds
        // nothing, or a node without a RectTransform, clears the target, and the tip then stays
        // where it is.
        if (!word || *word != "null") {
            Hostrun::Scenit* node = NodeAt(args, 2);
            m_Target = node && Hostrun::RectTransform::Of(node) ? node : nullptr;
            m_HasPlaced = false;
        }
    }
    if (args.size() > 3) {
        const std::string* offset = TextAt(args, 3);
        // Unlike the target, an offset that isn't text also keeps the earlier value. Clearing
        // m_HasPlaced gets a new offset applied even if the target hasn't moved.
        if (offset && *offset != "null") {
            m_OffsetPos = Ostra::Helper::String2Vector3(*offset, '|');
            m_HasPlaced = false;
        }
    }
    PlaceTip();
}

void MyGuideWordsPanel::OnFrame() { PlaceTip(); }

void MyGuideWordsPanel::PlaceTip() {
    const Hostrun::Scenit* target = m_Target.get();
    Hostrun::Scenit* tip = m_ObjGuide.get();
    if (!target || !tip) return;
    const Hostrun::Vec3 at = target->position();
    // Placing again on each frame would also restart the bob each time, and the tip would never
    // rise. The comparison is exact, so the slightest move in x or y counts.
    if (m_HasPlaced && at.x == m_OldPos.x && at.y == m_OldPos.y) return;
    // Setting the world position and reading the local one back converts the target's place into
    // the tip's parent space, where offset and limit apply.
    tip->SetPosition(at);
    const Hostrun::Vec3 local = tip->localPosition();
    // The limit covers the sum, not the offset alone: local x 300 with offset 0 gives 200, and so
    // does 120 with offset 100. y and z have no limit.
    const Hostrun::Vec3 base{std::clamp(local.x + m_OffsetPos.x, -kMaxAcross, kMaxAcross), local.y + m_OffsetPos.y,
                             local.z + m_OffsetPos.z};
    tip->SetLocalPosition(base);
    // Has to come before the new tween, since the old one would pull the tip back to its former
    // place.
    Hostrun::Tweens::Kill(tip);
    if (m_MoveToPos != Hostrun::Vec3{})
        Hostrun::Tweens::LocalMove(tip, base + m_MoveToPos, 1)
            .SetEase(Hostrun::Ease::Linear)
            .SetLoops(-1, Hostrun::LoopType::Restart);
    // The target's own position, not the clamped tip's, because that is what the next call
    // compares with.
    m_OldPos = at;
    m_HasPlaced = true;
}

Hostrun::Vec3 MyGuideWordsPanel::GetTipPos() const {
    const Hostrun::Scenit* target = m_Target.get();
    return target ? target->position() : Hostrun::Vec3{};
}

// SimpleGuideHandPanel -------------------------------------------------------------

SimpleGuideHandPanel::SimpleGuideHandPanel(const SimpleGuideHandPanel& other)
    : AbstractPanel(other), m_TrsGuide(other.m_TrsGuide), m_TrsGuidePath(other.m_TrsGuidePath) {}

void SimpleGuideHandPanel::Read(const nlohmann::json& fields) {
    AbstractPanel::Read(fields);
    Hostrun::Fields::Read(fields, "trsGuide", m_TrsGuidePath);
}

void SimpleGuideHandPanel::RemapReferences(const Hostrun::CloneMap& map) {
    AbstractPanel::RemapReferences(map);
    Hostrun::RemapHandle(m_TrsGuide, map);
}

void SimpleGuideHandPanel::OnUIInit() {
    AbstractPanel::OnUIInit();
    Resolve(m_TrsGuide, scenit(), m_TrsGuidePath);
}

void SimpleGuideHandPanel::OnPanelOpen(std::span<const Hostrun::Boxed> args) {
    AbstractPanel::OnPanelOpen(args);
    Hostrun::Scenit* hand = m_TrsGuide.get();
    if (args.size() < 3 || !hand) return;
    const Hostrun::Vec3 at = args[1].As<Hostrun::Vec3>();
    if (args[0].As<bool>(false)) {
        const Ostra::UIMgr* ui = Ostra::UIMgr::S();
        const Ostra::UIRoot* root = ui ? ui->uiRoot() : nullptr;
        const Hostrun::Camera* scene = Hostrun::Camera::main();
        const Hostrun::Camera* camera = root ? root->uiCamera() : nullptr;
        // Both cameras are needed to carry a scene point into the UI; if either is absent, the
        // point is used as a UI world position and the hand still shows.
        if (scene && camera) {
            Ostra::CustomExtensions::ScenePosition2UIPosition(scene, camera, at, hand);
        } else {
            Ostra::Log::w("SimpleGuideHandPanel: no camera to place the hand by");
            hand->SetPosition(at);
        }
    } else {
        hand->SetPosition(at);
    }
    // Added last, because each branch above sets the position anew.
    hand->SetLocalPosition(hand->localPosition() + args[2].As<Hostrun::Vec3>());
    // With fewer arguments, an earlier follow stays in force unless the panel was closed in
    // between. Once there is one, OnAfterFrame overrides the position and offset set above.
    if (args.size() >= 4) m_TrsFollow = args[3].AsObject<Hostrun::Scenit>();
    if (args.size() >= 5) m_WorldOffset = args[4].As<Hostrun::Vec3>();
}

// Waiting until after the frame lets the hand pick up moves the scenit made during it. The
// position is copied as it is, without the camera conversion of OnPanelOpen.
void SimpleGuideHandPanel::OnAfterFrame() {
    AbstractPanel::OnAfterFrame();
    const Hostrun::Scenit* follow = m_TrsFollow.get();
    if (Hostrun::Scenit* hand = m_TrsGuide.get(); follow && hand) hand->SetPosition(follow->position() + m_WorldOffset);
}

void SimpleGuideHandPanel::OnClose() {
    AbstractPanel::OnClose();
    // Otherwise a later open with three arguments would be drawn to the scenit of the previous
    // one.
    m_TrsFollow = nullptr;
    m_WorldOffset = {};
}

// MyGuideUpgradeButtonPanel --------------------------------------------------------

void MyGuideUpgradeButtonPanel::Read(const nlohmann::json& fields) {
    GuideAnimPanel::Read(fields);
    Hostrun::Fields::Read(fields, "btnClose", m_BtnClosePath);
}

void MyGuideUpgradeButtonPanel::OnUIInit() {
    GuideAnimPanel::OnUIInit();
    Hostrun::Handle<Hostrun::Button> close;
    Hostrun::Fields::ResolveInto(close, scenit(), m_BtnClosePath);
    // The click only starts the hide animation; GuideAnimPanel closes the panel when that ends.
    if (Hostrun::Button* button = close.get())
        button->onClick.Add(Hostrun::Guarded(this, &MyGuideUpgradeButtonPanel::OnClickClose));
}

void MyGuideUpgradeButtonPanel::OnPanelOpen(std::span<const Hostrun::Boxed> args) {
    GuideAnimPanel::OnPanelOpen({});
    if (args.size() < 2) return;
    const std::string* flag = TextAt(args, 0);
    const std::string* number = TextAt(args, 1);
    // Texts go out as typed values: "true" and "7" become true and 7. An argument that isn't text
    // is sent as false or 0 and doesn't stop the event.
    Ostra::EventSystem::S().Send(EventID::OnGuideGetButtonPos,
                                 {Hostrun::Boxed(flag && Ostra::Helper::String2Bool(*flag)),
                                  Hostrun::Boxed(number ? Ostra::Helper::String2Int(*number) : 0)});
}

// GuideWordItem --------------------------------------------------------------------

void GuideWordItem::Read(const nlohmann::json& fields) { Hostrun::Fields::Read(fields, "buttonOk", m_ButtonOkPath); }

void GuideWordItem::OnCreated() { Hostrun::Fields::ResolveInto(m_ButtonOk, scenit(), m_ButtonOkPath); }

}  // namespace Tambro::Game
