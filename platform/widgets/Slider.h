#pragma once
// Sliders and scrollbars: a value the pointer sets along one axis.
//
// A slider's value runs from minValue to maxValue (whole numbers when asked);
// pressing or dragging in its area (the parent of its handle, else of its
// fill, else its own rectangle) moves the value to the pointer. Its fill is
// anchored from the start to the value, its handle at the value.
//
// A scrollbar's value runs from 0 to 1 and its size (0..1) is the handle's
// share of the bar; dragging the handle moves the value, in numberOfSteps
// steps when that is above 1. Scroll views set both.
#include <string>

#include "platform/math/Math.h"
#include "platform/pointer/PointerEvents.h"
#include "platform/scene/Signal.h"
#include "platform/widgets/Selectable.h"

namespace Hostrun {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler, public IInitializePotentialDragHandler {
public:
    Signal<float> onValueChanged;
    SliderDirection direction = SliderDirection::LeftToRight;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(LerpUnclamped(minValue_, maxValue_, Clamp01(n))); }
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void SetRange(float min, float max);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    RectTransform* fillRect() const { return fill_.get(); }
    RectTransform* handleRect() const { return handle_.get(); }
    void SetFillRect(RectTransform* r);
    void SetHandleRect(RectTransform* r);

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }
    void OnCreated() override;
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const CloneMap& map) override;

private:
    void Set(float v, bool notify);
    float Clamped(float v) const;
    void UpdateVisuals();
    void FollowPointer(const PointerEventData& data);
    float value_ = 0, minValue_ = 0, maxValue_ = 1;
    bool wholeNumbers_ = false;
    Handle<RectTransform> fill_, handle_;
    std::string fillPath_, handlePath_;
};

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    Signal<float> onValueChanged;
    SliderDirection direction = SliderDirection::LeftToRight;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float size() const { return size_; }
    void SetSize(float s);
    int numberOfSteps() const { return steps_; }
    void SetNumberOfSteps(int steps);
    RectTransform* handleRect() const { return handle_.get(); }
    void SetHandleRect(RectTransform* r);

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }
    void OnCreated() override;
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const CloneMap& map) override;

private:
    void Set(float v, bool notify);
    float Stepped(float v) const;
    void UpdateVisuals();
    float value_ = 0, size_ = 0.2f;
    int steps_ = 0;
    Vec2 grabOffset_;
    Handle<RectTransform> handle_;
    std::string handlePath_;
};

}  // namespace Hostrun
