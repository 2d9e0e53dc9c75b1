/*
 * Keeps the toggles of a group exclusive and shows a toggle's state by enabling or disabling its
 * graphic. A toggle joins its group when enabled and leaves when disabled, so the group counts
 * enabled ones only. Turning one on goes through Toggle::Set, which stores the state, then has the
 * group switch the others off through the same Set.
 */
#include "platform/widgets/Toggle.h"

#include <algorithm>

#include "platform/ui/Graphic.h"

namespace Hostrun {

// ToggleGroup ---------------------------------------------------------------------

void ToggleGroup::Join(Toggle* t) {
    Handle<Toggle> h(t);
    // Dead handles go too, and a toggle joining twice is listed once, at the end.
    std::erase_if(toggles_, [&](const Handle<Toggle>& x) { return !x || x == h; });
    toggles_.push_back(std::move(h));
}

void ToggleGroup::Leave(Toggle* t) {
    Handle<Toggle> h(t);
    std::erase_if(toggles_, [&](const Handle<Toggle>& x) { return !x || x == h; });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& h : toggles_)
        if (Toggle* t = h.get(); t && t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (auto& h : toggles_)
        if (Toggle* t = h.get(); t && t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Otherwise Set would refuse to turn off the last one on. The loop runs over a copy because
    // listeners may make toggles join or leave meanwhile.
    allowSwitchOff = true;
    auto copy = toggles_;
    for (auto& h : copy)
        if (Toggle* t = h.get()) t->Set(false, sendCallback);
    allowSwitchOff = old;
}

void ToggleGroup::TurnedOn(Toggle* on, bool sendCallback) {
    auto copy = toggles_;
    for (auto& h : copy)
        if (Toggle* t = h.get(); t && t != on && t->isOn()) t->Set(false, sendCallback);
}

void ToggleGroup::Read(const nlohmann::json& j) { Fields::Read(j, "allowSwitchOff", allowSwitchOff); }

// Toggle ----------------------------------------------------------------------------

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->Leave(this);
    group_ = group;
    // A disabled toggle joins later, in OnEnabled.
    if (group && isActiveAndEnabled()) {
        group->Join(this);
        if (isOn_) group->TurnedOn(this, true);
    }
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = graphic_.get()) g->SetEnabled(isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group_.get();
    // The one on in a group that must keep one on stays on.
    if (!on && g && !g->allowSwitchOff && isActiveAndEnabled() && g->ActiveToggles().size() == 1 &&
        g->GetFirstActiveToggle() == this)
        return;
    // Stored before the group is told: with both toggles on for a moment, the old one is no longer
    // the only one on and may go off.
    isOn_ = on;
    ShowState();
    if (on && g && isActiveAndEnabled()) g->TurnedOn(this, notify);
    // The toggles this one switched off have told their listeners by now.
    if (notify) onValueChanged(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerButton::Left || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnCreated() {
    Selectable::OnCreated();
    Fields::ResolveInto(group_, scenit(), groupPath_);
    Fields::ResolveInto(graphic_, scenit(), graphicPath_);
    ShowState();
}

void Toggle::OnEnabled() {
    if (ToggleGroup* g = group_.get()) {
        g->Join(this);
        // Read sets isOn_ without asking the group, so a toggle loaded as on takes over from the
        // others here.
        if (isOn_) g->TurnedOn(this, true);
    }
}

void Toggle::OnDisabled() {
    // isOn_ is kept, so a toggle disabled while on takes over again when enabled.
    if (ToggleGroup* g = group_.get()) g->Leave(this);
}

void Toggle::Read(const nlohmann::json& j) {
    Selectable::Read(j);
    Fields::Read(j, "isOn", isOn_);
    Fields::Read(j, "group", groupPath_);
    Fields::Read(j, "graphic", graphicPath_);
}

void Toggle::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    RemapHandle(group_, map);
    RemapHandle(graphic_, map);
}

}  // namespace Hostrun
