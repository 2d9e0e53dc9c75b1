/*
 * Slides menu parts with tweens and keeps track of whether they are out or in. An unfolding menu
 * resolves its paths, wires its controller button and folds itself; each click then runs Pull or
 * Pop, which go through Fold or Unfold. Both walk the container from its last child, move the
 * first m_ButtonCount children and hide the rest, so that count decides what a menu shows.
 * PopupMenu raises it as code claims buttons, CustomPopopMeau takes every child, and PopupAction
 * moves a list of separate parts under one shared state.
 */
#include "framework/ui/menu/PopupMenus.h"

#include <nlohmann/json.hpp>

#include "framework/ui/helpers/UIFinder.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"

namespace Ostra {

using Hostrun::Scenit;
using Hostrun::Tweens;
using Hostrun::Vec3;

namespace {

// Seconds to cover `distance`; at once for a speed that is not positive.
float MoveTime(float distance, float speed) { return speed > 0 ? distance / speed : 0.0f; }

// Does not stop an earlier move of the part, so callers kill its tweens first.
Hostrun::Tween MoveTo(Scenit* part, Vec3 to, float duration) {
    return Tweens::LocalMove(part, to, duration).SetUpdate(Hostrun::UpdateClock::Game);
}

void TurnArrow(Hostrun::Image* arrow, Vec3 angles, float duration) {
    if (!arrow) return;
    Scenit* s = arrow->scenit();
    Tweens::Kill(s);
    Tweens::LocalRotate(s, angles, duration, Hostrun::RotateMode::Shortest).SetUpdate(Hostrun::UpdateClock::Game);
}

}  // namespace

// The unfolding menus ----------------------------------------------------------

namespace detail {

// The order matters: OnResolved needs the container, and the fold needs the count and arrow that
// OnResolved may set. The closing Pull is virtual, so a PopupMenu turns its arrow too, and it
// leaves the state at kPull, so the first click unfolds.
void UnfoldingMenu::OnCreated() {
    Hostrun::Fields::ResolveInto(m_ContextRoot, scenit(), m_ContextRootPath);
    Hostrun::Fields::ResolveInto(m_ControllerButton, scenit(), m_ControllerButtonPath);
    OnResolved();
    if (Hostrun::Button* button = m_ControllerButton.get()) {
        button->onClick.Add(Hostrun::Guarded(this, &UnfoldingMenu::OnClickSelf));
    }
    Pull();
}

void UnfoldingMenu::Pull(bool) { Fold(); }
void UnfoldingMenu::Pop(bool) { Unfold(); }

void UnfoldingMenu::OnClickSelf() {
    if (m_CurrentState == PopupState::kPop)
        Pull();
    else
        Pop();
}

// Returns before touching the state when there is no container, so a menu without one stays at
// kNone.
float UnfoldingMenu::Fold() {
    Scenit* root = m_ContextRoot.get();
    if (!root) return -1;
    m_CurrentState = PopupState::kPull;
    float duration = 0;
    const size_t n = root->childCount();
    for (size_t i = 0; i < n; ++i) {
        // Counts from the last child backwards, the order in which TakeSubButton hands children
        // out; the two must agree or the wrong children would be shown.
        Scenit* child = root->child(n - 1 - i);
        Tweens::Kill(child);
        if (static_cast<int32_t>(i) < m_ButtonCount) {
            // Overwritten on every pass, so the result is the time of the last child moved,
            // normally the farthest one. For a child at y 85 and speed 200 that is 0.425 seconds,
            // and PopupMenu turns its arrow in the same time.
            duration = MoveTime(child->localPosition().Length(), m_AnimSpeed);
            Hostrun::Handle<Scenit> moved(child);
            // The child stays visible while it slides back and is hidden on arrival. The callback
            // holds a handle, not the pointer, because the child may be destroyed before the tween
            // ends.
            MoveTo(child, {}, duration).OnComplete([moved] {
                if (Scenit* s = moved.get()) s->SetActive(false);
            });
        } else {
            child->SetActive(false);
        }
    }
    return duration;
}

float UnfoldingMenu::Unfold() {
    Scenit* root = m_ContextRoot.get();
    if (!root) return -1;
    m_CurrentState = PopupState::kPop;
    // The gap is added once, before the first child, and not between children. With direction (0,
    // 1, 0), a gap of 5 and children 40 high, the targets are y 45, 85, 125 and so on.
    float x = m_Direction.x * gap(), y = m_Direction.y * gap();
    float duration = 0;
    const size_t n = root->childCount();
    for (size_t i = 0; i < n; ++i) {
        Scenit* child = root->child(n - 1 - i);
        // A fold may still be running, and its completion would hide the child that is being
        // unfolded here.
        Tweens::Kill(child);
        if (static_cast<int32_t>(i) < m_ButtonCount) {
            const auto* rect = Hostrun::RectTransform::Of(child);
            // A child without a RectTransform counts as having no size and lands on the spot of
            // the one before it.
            const Hostrun::Rect r = rect ? rect->rect() : Hostrun::Rect{};
            x += r.width * m_Direction.x;
            y += r.height * m_Direction.y;
            const Vec3 to{x, y, 0};
            // Measured from where the child is now, so a menu reversed halfway through keeps its
            // speed and takes less time.
            duration = MoveTime((to - child->localPosition()).Length(), m_AnimSpeed);
            MoveTo(child, to, duration);
            child->SetActive(true);
        } else {
            child->SetActive(false);
        }
    }
    return duration;
}

void UnfoldingMenu::Read(const nlohmann::json& fields) {
    Hostrun::Fields::Read(fields, "direction", m_Direction);
    Hostrun::Fields::Read(fields, "contextRoot", m_ContextRootPath);
    Hostrun::Fields::Read(fields, "animSpeed", m_AnimSpeed);
    Hostrun::Fields::Read(fields, "controllerButton", m_ControllerButtonPath);
}

void UnfoldingMenu::RemapReferences(const Hostrun::CloneMap& map) {
    Hostrun::RemapHandle(m_ContextRoot, map);
    Hostrun::RemapHandle(m_ControllerButton, map);
}

}  // namespace detail

// PopupMenu ------------------------------------------------------------------------

void PopupMenu::OnResolved() { Hostrun::Fields::ResolveInto(m_DirImage, scenit(), m_DirImagePath); }

void PopupMenu::controllerButtonText(std::string_view text) {
    Hostrun::Button* button = m_ControllerButton.get();
    if (!button) return;
    if (auto* label = UIFinder::Find<Hostrun::UiText>(button->scenit(), "Text")) label->SetText(text);
}

// Claims a child without showing it: one taken while the menu is unfolded appears only at the next
// Pop. Returns null when the container is absent or all its children are taken.
Scenit* PopupMenu::TakeSubButton(std::function<void()> listener) {
    Scenit* root = m_ContextRoot.get();
    const int32_t n = root ? static_cast<int32_t>(root->childCount()) : 0;
    if (m_ButtonCount >= n) return nullptr;
    ++m_ButtonCount;
    // The count is already raised here, so with 4 children the first call takes index 3 and the
    // second index 2.
    Scenit* child = root->child(static_cast<size_t>(n - m_ButtonCount));
    if (auto* button = child->GetBehaviour<Hostrun::Button>()) {
        // Listeners outlive ResetSubButtons, so a reused button would otherwise still run its
        // former action. A null listener leaves the button with none.
        button->onClick.RemoveAll();
        if (listener) button->onClick.Add(std::move(listener));
    }
    return child;
}

bool PopupMenu::AddSubButton(std::string_view name, std::function<void()> listener) {
    Scenit* child = TakeSubButton(std::move(listener));
    if (!child) return false;
    if (auto* label = UIFinder::Find<Hostrun::UiText>(child, "Text")) label->SetText(name);
    return true;
}

Scenit* PopupMenu::AddCustomSubButton(std::function<void()> listener) { return TakeSubButton(std::move(listener)); }

void PopupMenu::Pull(bool) {
    const float duration = Fold();
    // Zero is a valid duration, given when no button had to move, and still turns the arrow; only
    // the -1 of an absent container skips it.
    if (duration >= 0) RotateDirImage({0, 0, 0}, duration);
}

void PopupMenu::Pop(bool) {
    const float duration = Unfold();
    if (duration >= 0) RotateDirImage({0, 0, 180}, duration);
}

void PopupMenu::RotateDirImage(Vec3 angles, float duration) { TurnArrow(m_DirImage.get(), angles, duration); }

void PopupMenu::Read(const nlohmann::json& fields) {
    UnfoldingMenu::Read(fields);
    Hostrun::Fields::Read(fields, "dirImage", m_DirImagePath);
}

void PopupMenu::RemapReferences(const Hostrun::CloneMap& map) {
    UnfoldingMenu::RemapReferences(map);
    Hostrun::RemapHandle(m_DirImage, map);
}

// CustomPopopMeau ------------------------------------------------------------------

void CustomPopopMeau::OnResolved() {
    Scenit* root = m_ContextRoot.get();
    // Counted once, at creation. If a fifth child joined four later, child 0 would stay hidden,
    // since only the last four count as in use.
    m_ButtonCount = root ? static_cast<int32_t>(root->childCount()) : 0;
}


// PopupAction ----------------------------------------------------------------------

float PopupAction::PopItem::Pull() {
    Scenit* part = m_ContextRoot.get();
    if (!part) return 0;
    Tweens::Kill(part);
    // The part and its arrow share this time: 300 units at speed 600 take 0.5 seconds. Unlike a
    // folded sub-button, the part stays active at the end.
    const float duration = MoveTime((m_EndPos - part->localPosition()).Length(), m_AnimSpeed);
    MoveTo(part, m_EndPos, duration);
    RotateDirImage({0, 0, 0}, duration);
    return duration;
}

float PopupAction::PopItem::Pop() {
    Scenit* part = m_ContextRoot.get();
    if (!part) return 0;
    Tweens::Kill(part);
    const float duration = MoveTime((m_StartPos - part->localPosition()).Length(), m_AnimSpeed);
    MoveTo(part, m_StartPos, duration);
    RotateDirImage({0, 0, 180}, duration);
    return duration;
}

void PopupAction::PopItem::RotateDirImage(Vec3 angles, float duration) { TurnArrow(m_DirImage.get(), angles, duration); }

void PopupAction::Pull(bool) {
    // All items share one state, so a repeated call does not restart their moves. With no items
    // the state is left as it was.
    if (m_PopItemArray.empty() || m_CurrentState == PopupState::kPull) return;
    m_CurrentState = PopupState::kPull;
    for (PopItem& item : m_PopItemArray) item.Pull();
}

void PopupAction::Pop(bool) {
    if (m_PopItemArray.empty() || m_CurrentState == PopupState::kPop) return;
    m_CurrentState = PopupState::kPop;
    for (PopItem& item : m_PopItemArray) item.Pop();
}

void PopupAction::OnClickControlButton() {
    if (m_CurrentState == PopupState::kPop)
        Pull();
    else
        Pop();
}

void PopupAction::OnCreated() {
    for (PopItem& item : m_PopItemArray) {
        Hostrun::Fields::ResolveInto(item.m_ContextRoot, scenit(), item.m_ContextRootPath);
        Hostrun::Fields::ResolveInto(item.m_DirImage, scenit(), item.m_DirImagePath);
    }
    Hostrun::Fields::ResolveInto(m_ControlButton, scenit(), m_ControlButtonPath);
    if (Hostrun::Button* button = m_ControlButton.get()) {
        button->onClick.Add(Hostrun::Guarded(this, &PopupAction::OnClickControlButton));
    }
    // The state is still kNone, so this passes the check in Pop and slides each part from where
    // the template put it to its start position. The first click then pulls.
    Pop();
}

void PopupAction::Read(const nlohmann::json& fields) {
    Hostrun::Fields::Read(fields, "controlButton", m_ControlButtonPath);
    auto it = fields.find("popItems");
    if (it == fields.end()) return;
    if (!it->is_array()) throw std::runtime_error("\"popItems\": expected a list");
    // Filled apart and moved in at the end, so a malformed entry throws without leaving a
    // half-read list behind.
    std::vector<PopItem> items;
    for (size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& j = (*it)[i];
        if (!j.is_object()) throw std::runtime_error("\"popItems[" + std::to_string(i) + "]\": expected an object");
        PopItem item;
        Hostrun::Fields::Read(j, "startPos", item.m_StartPos);
        Hostrun::Fields::Read(j, "endPos", item.m_EndPos);
        Hostrun::Fields::Read(j, "contextRoot", item.m_ContextRootPath);
        Hostrun::Fields::Read(j, "animSpeed", item.m_AnimSpeed);
        Hostrun::Fields::Read(j, "dirImage", item.m_DirImagePath);
        items.push_back(std::move(item));
    }
    m_PopItemArray = std::move(items);
}

void PopupAction::RemapReferences(const Hostrun::CloneMap& map) {
    for (PopItem& item : m_PopItemArray) {
        Hostrun::RemapHandle(item.m_ContextRoot, map);
        Hostrun::RemapHandle(item.m_DirImage, map);
    }
    Hostrun::RemapHandle(m_ControlButton, map);
}

// PopButton ------------------------------------------------------------------------

void PopButton::OnPointerDown(Hostrun::PointerEventData&) { scenit()->SetLocalScale(m_ClickDownScale); }
// Sets the configured scale, not the one from before the press: with the default, an object scaled
// to 2 ends at 1 after its first click.
void PopButton::OnPointerUp(Hostrun::PointerEventData&) { scenit()->SetLocalScale(m_NormalScale); }

void PopButton::Read(const nlohmann::json& fields) {
    Hostrun::Fields::Read(fields, "clickDownScale", m_ClickDownScale);
    Hostrun::Fields::Read(fields, "normalScale", m_NormalScale);
}

}  // namespace Ostra
