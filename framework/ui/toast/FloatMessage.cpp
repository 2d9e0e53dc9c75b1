/*
 * Turns requests for a short text into pooled items that slide and then fade. A request either
 * starts an item at once or joins a stack that the per-frame step drains; both ways meet in the
 * ShowMsg that takes a record, which places the item and starts its tweens. Their completion leads
 * to Finish, which gives the item back and lowers the running count. That count and the stack
 * together decide when the panel closes itself. The pool must exist before an item is taken, so
 * the show step runs the set-up itself if it has not happened yet.
 */
#include "framework/ui/toast/FloatMessage.h"

#include "framework/core/app/MonoSingleton.h"
#include "platform/device/Screen.h"
#include "framework/ui/panels/UIMgr.h"
#include "framework/core/pools/ScenitPoolMgr.h"
#include "framework/ui/root/UIPoolStrategy.h"
#include "framework/ui/root/UIRoot.h"
#include "platform/scene/Fields.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"

namespace Ostra {

using Hostrun::Scenit;
using Hostrun::Tweens;
using Hostrun::UpdateClock;

// FloatMessageItem -------------------------------------------------------------

void FloatMessageItem::SetFloatMsg(const FloatMsg* record, Hostrun::Vec2) {
    if (!record) return;
    if (Hostrun::UiText* text = m_Text.get()) text->SetText(record->message());
}

void FloatMessageItem::OnCreated() { Hostrun::Fields::ResolveInto(m_Text, scenit(), m_TextPath); }

void FloatMessageItem::RemapReferences(const Hostrun::CloneMap& map) { Hostrun::RemapHandle(m_Text, map); }

// Only stores the path; OnCreated turns it into the handle, so the fields have to be read before
// then.
void FloatMessageItem::Read(const nlohmann::json& fields) { Hostrun::Fields::Read(fields, "text", m_TextPath); }

// FloatMessagePanel ------------------------------------------------------------

FloatMessagePanel::FloatMessagePanel(const FloatMessagePanel& other)
    : AbstractPanel(other),
      m_Prefab(other.m_Prefab),
      m_Root(other.m_Root),
      m_StartPos(other.m_StartPos),
      m_EndPos(other.m_EndPos),
      m_AnimTime(other.m_AnimTime),
      m_SendOffsetTime(other.m_SendOffsetTime),
      m_PrefabPath(other.m_PrefabPath),
      m_RootPath(other.m_RootPath) {}

int32_t FloatMessagePanel::sortIndex() const { return UIRoot::FLOAT_PANEL_INDEX; }

void FloatMessagePanel::OnUIInit() { InitFloatMessage(); }

void FloatMessagePanel::InitFloatMessage() {
    // A toast shown before the panel's first activation set it up already.
    if (m_IsInit) return;
    // Both handles come first: the pool below is built from the resolved prefab.
    Hostrun::Fields::ResolveInto(m_Prefab, scenit(), m_PrefabPath);
    Hostrun::Fields::ResolveInto(m_Root, scenit(), m_RootPath);
    m_MsgList.clear();
    if (ScenitPoolMgr* pools = ScenitPoolMgr::S())
        m_ScenitPool = pools->CreatePool(kPoolName, m_Prefab.get(), -1, kPoolInitCount, &UIPoolStrategy::S());
    if (Scenit* prefab = m_Prefab.get()) {
        // The template itself must not show up as a toast; the show step activates each item it
        // takes. The colour is read here, before any fade, so that a reused item can be given it
        // back.
        prefab->SetActive(false);
        if (auto* text = prefab->GetBehaviourInChildren<Hostrun::UiText>(true)) m_InitColor = text->color();
    }
    m_IsInit = true;
}

void FloatMessagePanel::ShowMsg(const std::optional<std::string>& text) {
    if (text) PlayFloatMessage(*text);
}

void FloatMessagePanel::PlayFloatMessage(const std::string& text) { PlayFloatMessage(text, {}, {}); }

void FloatMessagePanel::PlayFloatMessage(const std::string& text, Hostrun::Vec3, Hostrun::Vec3) {
    // The text overloads both pass through here, so a toast asked for while the program quits is
    // dropped before it touches the pool or the tweens.
    if (MonoSingleton::isApplicationQuit()) return;
    ShowMsg(FloatMsg{text}, true);
}

// The last start is minus infinity at first, so the difference is infinite and the first toast
// passes without waiting.
bool FloatMessagePanel::CheckIsShowAble() const {
    // As a float, the spacing's own type: 0.1 s of frames is then exactly the
    // spacing, which is not more than it.
    return static_cast<float>(Hostrun::Clock::RealTime() - m_LastSendTime) > m_SendOffsetTime;
}

// OnFrame passes false for `check` because it has tested the spacing already; a record it took off
// the stack is then never pushed back.
void FloatMessagePanel::ShowMsg(FloatMsg record, bool check) {
    if (!m_IsInit) InitFloatMessage();
    if (check && !CheckIsShowAble()) {
        m_MsgList.push_back(std::move(record));
        return;
    }
    Scenit* item = m_ScenitPool ? m_ScenitPool->Allocate() : nullptr;
    // Leaves before the count and the start time change, so a dropped toast neither keeps the
    // panel open nor delays the next one.
    if (!item) return;
    item->SetActive(true);
    // Paired with the decrement in Finish.
    ++m_AnimItemCount;
    item->SetParent(m_Root.get(), true);
    // Position and scale are local to the parent, so they are set after it.
    item->SetLocalPosition(m_StartPos);

    if (auto* rect = Hostrun::RectTransform::Of(item)) {
        const auto width = static_cast<float>(Hostrun::Screen::width());
        const bool landscape = Hostrun::Screen::width() > Hostrun::Screen::height();
        rect->SetSizeWithCurrentAnchors(Hostrun::RectAxis::Horizontal, width);
        // A width of 1920 on a 1920 x 1080 screen gives a height of 192. Landscape means strictly
        // wider than high, so a square screen takes the 0.21 factor.
        rect->SetSizeWithCurrentAnchors(Hostrun::RectAxis::Vertical, width * (landscape ? 0.1f : 0.21f));
    }
    item->SetLocalScale({1, 1, 1});
    if (auto* view = item->GetBehaviour<FloatMessageItem>())
        if (Hostrun::UiText* label = view->m_Text.get()) label->SetText(record.message());

    // Inactive ones too: a toast can start on the panel while it is loaded
    // but not yet shown.
    Hostrun::Image* background = item->GetBehaviourInChildren<Hostrun::Image>(true);
    Hostrun::UiText* text = item->GetBehaviourInChildren<Hostrun::UiText>(true);
    // A reused item comes back with its background faded to 0; this brings it up again in 0.05 s.
    if (background) Tweens::Fade(*background, 1, 0.05f).SetUpdate(UpdateClock::Real);
    // Gives back the alpha an earlier fade took from a reused item.
    if (text) text->SetColor(m_InitColor);

    // The callbacks run long after this method has returned, when the panel or the item may be
    // gone. They hold handles and test each one instead of keeping raw pointers.
    Hostrun::Handle<FloatMessagePanel> self(this);
    Hostrun::Handle<Scenit> moving(item);
    Hostrun::Handle<Hostrun::Image> bg(background);
    Hostrun::Handle<Hostrun::UiText> label(text);
    Tweens::LocalMove(item, m_EndPos, m_AnimTime)
        .SetEase(Hostrun::Ease::Linear)
        .SetUpdate(UpdateClock::Real)
        .OnComplete([self, moving, bg, label] {
            FloatMessagePanel* panel = self.get();
            if (!panel) return;
            // The fade takes as long as the slide: with an `animTime` of 1 the item is in use for
            // about two seconds.
            const float time = panel->m_AnimTime;
            auto done = [self, moving] {
                if (FloatMessagePanel* p = self.get()) p->Finish(moving.get());
            };
            Hostrun::Tween fading;
            if (Hostrun::Image* b = bg.get()) fading = Tweens::Fade(*b, 0, time).SetUpdate(UpdateClock::Real);
            // Overwrites the background's tween, so with both present `done` hangs on the text's
            // fade alone and runs once.
            if (Hostrun::UiText* t = label.get()) fading = Tweens::Fade(*t, 0, time).SetUpdate(UpdateClock::Real);
            // The item goes back when its text has faded (or whatever faded last).
            if (fading)
                fading.OnComplete(done);
            else
                done();
        });
    // Spacing is measured from start to start; a toast that was only pushed on the stack does not
    // move it.
    m_LastSendTime = Hostrun::Clock::RealTime();
}

void FloatMessagePanel::Finish(Scenit* item) {
    // The count goes down even when the item or the pool is gone; otherwise it would stay above
    // zero and the panel would not close.
    if (item && m_ScenitPool) m_ScenitPool->Recycle(item);
    --m_AnimItemCount;
}

void FloatMessagePanel::OnFrame() {
    // Before it is opened the panel may have nothing running or waiting, which would look like the
    // idle state that closes it.
    if (!m_IsOpen) return;
    if (!m_MsgList.empty()) {
        if (!CheckIsShowAble()) return;
        // Off the stack before it is shown. One start a frame is the limit, since there is no loop
        // here and the start renews the spacing.
        FloatMsg record = std::move(m_MsgList.back());
        m_MsgList.pop_back();
        ShowMsg(std::move(record), false);
    } else if (m_AnimItemCount == 0) {
        if (UIMgr* mgr = UIMgr::Live()) mgr->ClosePanel(this);
    }
}

void FloatMessagePanel::OnPanelOpen(std::span<const Hostrun::Boxed> args) {
    // Only the first argument counts, and only if it is a string. FloatMessage::Show passes no
    // arguments and uses its callback instead, so its text is not shown twice.
    if (args.empty()) return;
    if (const std::string* text = args[0].TryGet<std::string>()) PlayFloatMessage(*text);
}

void FloatMessagePanel::BeforDestroy() {
    // The items are removed while the pool still exists. A Finish that comes later finds no pool
    // and only lowers the count.
    if (m_ScenitPool) m_ScenitPool->RemoveAllObject(true, false);
    m_ScenitPool.reset();
    AbstractPanel::BeforDestroy();
}

void FloatMessagePanel::Read(const nlohmann::json& fields) {
    AbstractPanel::Read(fields);
    Hostrun::Fields::Read(fields, "prefab", m_PrefabPath);
    Hostrun::Fields::Read(fields, "root", m_RootPath);
    Hostrun::Fields::Read(fields, "startPos", m_StartPos);
    Hostrun::Fields::Read(fields, "endPos", m_EndPos);
    Hostrun::Fields::Read(fields, "animTime", m_AnimTime);
    Hostrun::Fields::Read(fields, "sendOffsetTime", m_SendOffsetTime);
}

void FloatMessagePanel::RemapReferences(const Hostrun::CloneMap& map) {
    Hostrun::RemapHandle(m_Prefab, map);
    Hostrun::RemapHandle(m_Root, map);
}

// FloatMessage -----------------------------------------------------------------

void FloatMessage::ShowMsg(const std::optional<std::string>& text) { Show(static_cast<int32_t>(EngineUI::FloatMessagePanel), text); }

void FloatMessage::ShowLightMsg(const std::optional<std::string>& text) {
    Show(static_cast<int32_t>(EngineUI::LightMessagePanel), text);
}

void FloatMessage::Show(int32_t uiID, const std::optional<std::string>& text) {
    UIMgr* mgr = UIMgr::S();
    if (!mgr) return;
    // Also finds a panel that is loaded but not yet shown, so several toasts in one frame share
    // it. Without a text there is nothing to do for it.
    if (auto* open = dynamic_cast<FloatMessagePanel*>(mgr->FindPanel(uiID))) {
        if (text) open->PlayFloatMessage(*text);
        return;
    }
    mgr->OpenPanel(uiID, UIMgr::OpenCallback([text](AbstractPanel* panel) {
                       // The text is captured by value because the panel may arrive after Show has
                       // returned. A panel of another type, or none, fails the cast and shows
                       // nothing.
                       if (auto* toasts = dynamic_cast<FloatMessagePanel*>(panel)) toasts->ShowMsg(text);
                   }),
                   UIMgr::Args{});
}

}  // namespace Ostra
