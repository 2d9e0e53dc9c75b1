/*
 * Turns a value into anchors and a pointer position back into a value, for sliders and scrollbars
 * alike. Setters and pointer change the value through Set, which limits it, stops if nothing
 * changed, stores it, moves the visuals and only then tells the listeners. Read stores values and
 * paths without any of that; OnCreated then resolves the paths and shows the result.
 */
#include "platform/widgets/Slider.h"

#include <cmath>

#include "platform/scene/Scenit.h"
#include "platform/text/Text.h"
#include "platform/ui/RectTransform.h"

namespace Hostrun {

namespace {
int AxisOf(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }

void ReadDirection(const nlohmann::json& j, SliderDirection& d) {
    Fields::ReadEnum(j, "direction", d,
                     {{"LeftToRight", SliderDirection::LeftToRight},
                      {"RightToLeft", SliderDirection::RightToLeft},
                      {"BottomToTop", SliderDirection::BottomToTop},
                      {"TopToBottom", SliderDirection::TopToBottom}});
}

// The pointer in `rect`'s own space, seen through the press's camera.
bool LocalPoint(const RectTransform& rect, const PointerEventData& data, Vec2& local) {
    return RectUtility::ScreenPointToLocalPointInRectangle(rect, data.position, data.pressEventCamera(), local);
}

void SetAlong(RectTransform& r, int axis, float min, float max) {
    Vec2 lo = r.anchorMin(), hi = r.anchorMax();
    lo[axis] = min;
    hi[axis] = max;
    r.SetAnchors(lo, hi);
}
}  // namespace

// Slider ------------------------------------------------------------------------------

float Slider::Clamped(float v) const {
    // The bounds are sorted first, so a range set backwards, such as 10 to 0, still holds the
    // value between them.
    v = Clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    return wholeNumbers_ ? Text::RoundHalfEven(v) : v;
}

float Slider::normalizedValue() const {
    return minValue_ == maxValue_ ? 0 : InverseLerp(minValue_, maxValue_, value_);
}

void Slider::Set(float v, bool notify) {
    v = Clamped(v);
    // No change, no event: a listener that sets the same value again ends here instead of looping.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged(value_);
}

void Slider::SetRange(float min, float max) {
    minValue_ = min;
    maxValue_ = max;
    Set(value_, true);
    // Set does nothing when the value still fits, yet its share has changed: 0.5 is halfway in
    // 0..1 but a quarter in 0..2.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

void Slider::SetFillRect(RectTransform* r) {
    fill_ = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handle_ = r;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = AxisOf(direction);
    const bool reverse = Reversed(direction);
    const float n = normalizedValue();
    // A value of 0.25 in 0..1 from top to bottom gives a fill from 0.75 to 1 and a handle at 0.75,
    // since anchors count from the bottom.
    if (RectTransform* f = fill_.get()) SetAlong(*f, axis, reverse ? 1 - n : 0, reverse ? 1 : n);
    if (RectTransform* h = handle_.get()) SetAlong(*h, axis, reverse ? 1 - n : n, reverse ? 1 - n : n);
}

void Slider::FollowPointer(const PointerEventData& data) {
    RectTransform* area = nullptr;
    // The handle's anchors are shares of its parent, so measuring the pointer in that parent
    // brings the handle to it.
    if (RectTransform* h = handle_.get()) area = RectTransform::Of(h->scenit()->parent());
    if (!area)
        if (RectTransform* f = fill_.get()) area = RectTransform::Of(f->scenit()->parent());
    if (!area) area = rectTransform();
    Vec2 local;
    if (!area || !LocalPoint(*area, data, local)) return;
    const int axis = AxisOf(direction);
    Rect r = area->rect();
    // Corners and pointer are in the same space, so the pivot drops out. In an area spanning
    // 340..740 on screen, a press at 440 gives 0.25, or 0.75 when reversed.
    float n = InverseLerp(r.min()[axis], r.max()[axis], local[axis]);
    SetNormalizedValue(Reversed(direction) ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    if (data.button == PointerButton::Left && IsInteractable()) FollowPointer(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (data.button == PointerButton::Left && IsInteractable()) FollowPointer(data);
}

void Slider::OnCreated() {
    Selectable::OnCreated();
    Fields::ResolveInto(fill_, scenit(), fillPath_);
    Fields::ResolveInto(handle_, scenit(), handlePath_);
    UpdateVisuals();
}

void Slider::Read(const nlohmann::json& j) {
    Selectable::Read(j);
    ReadDirection(j, direction);
    Fields::Read(j, "minValue", minValue_);
    Fields::Read(j, "maxValue", maxValue_);
    Fields::Read(j, "wholeNumbers", wholeNumbers_);
    float v = value_;
    Fields::Read(j, "value", v);
    // Comes after the range and wholeNumbers, which Clamped uses. Written directly, so loading
    // tells no listener.
    value_ = Clamped(v);
    Fields::Read(j, "fillRect", fillPath_);
    Fields::Read(j, "handleRect", handlePath_);
}

void Slider::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    RemapHandle(fill_, map);
    RemapHandle(handle_, map);
}

// Scrollbar ------------------------------------------------------------------------------

float Scrollbar::Stepped(float v) const {
    v = Clamp01(v);
    // Five steps give 0, 0.25, 0.5, 0.75 and 1: 0.3 x 4 = 1.2 rounds to 1, so 0.25. Asking for
    // more than one step also keeps the divisor above zero.
    if (steps_ > 1) v = std::round(v * float(steps_ - 1)) / float(steps_ - 1);
    return v;
}

void Scrollbar::Set(float v, bool notify) {
    v = Stepped(v);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged(value_);
}

void Scrollbar::SetSize(float s) {
    size_ = Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int steps) {
    steps_ = steps;
    Set(value_, true);
}

void Scrollbar::SetHandleRect(RectTransform* r) {
    handle_ = r;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handle_.get();
    if (!h) return;
    // The handle travels only the part of the bar it does not cover. With value 0.25 and size 0.2
    // it moves 0.25 x 0.8 = 0.2 and spans 0.2..0.4, or 0.6..0.8 when reversed.
    const float movement = value_ * (1 - size_);
    if (Reversed(direction))
        SetAlong(*h, AxisOf(direction), 1 - movement - size_, 1 - movement);
    else
        SetAlong(*h, AxisOf(direction), movement, movement + size_);
}

void Scrollbar::OnBeginDrag(PointerEventData& data) {
    // Cleared first, so a drag begun beside the handle brings the handle's centre to the pointer.
    grabOffset_ = {};
    RectTransform* h = handle_.get();
    if (!h || data.button != PointerButton::Left || !IsInteractable()) return;
    Vec2 local;
    // Grabbed off the handle's centre, the handle keeps that offset.
    if (LocalPoint(*h, data, local) && h->rect().Contains(local)) grabOffset_ = local - h->rect().center();
}

void Scrollbar::OnDrag(PointerEventData& data) {
    RectTransform* h = handle_.get();
    if (!h || data.button != PointerButton::Left || !IsInteractable()) return;
    RectTransform* bar = RectTransform::Of(h->scenit()->parent());
    Vec2 local;
    if (!bar || !LocalPoint(*bar, data, local)) return;
    const int axis = AxisOf(direction);
    Rect r = bar->rect();
    float length = r.size()[axis];
    float room = length * (1 - size_);
    // A handle as long as the bar has nowhere to go, and the division below needs room.
    if (room <= 0) return;
    float centre = local[axis] - grabOffset_[axis] - r.min()[axis];
    // Undoes UpdateVisuals: a bar 400 long with size 0.25 has room 300, so a centre at 200 gives
    // (200 - 50) / 300 = 0.5.
    float v = Clamp01((centre - length * size_ / 2) / room);
    SetValue(Reversed(direction) ? 1 - v : v);
}

void Scrollbar::OnCreated() {
    Selectable::OnCreated();
    Fields::ResolveInto(handle_, scenit(), handlePath_);
    UpdateVisuals();
}

void Scrollbar::Read(const nlohmann::json& j) {
    Selectable::Read(j);
    ReadDirection(j, direction);
    float v = value_, s = size_;
    Fields::Read(j, "value", v);
    Fields::Read(j, "size", s);
    Fields::Read(j, "numberOfSteps", steps_);
    size_ = Clamp01(s);
    // The steps are already read here, so the stored value lies on one of them.
    value_ = Stepped(v);
    Fields::Read(j, "handleRect", handlePath_);
}

void Scrollbar::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    RemapHandle(handle_, map);
}

}  // namespace Hostrun
