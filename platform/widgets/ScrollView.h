#pragma once
// A scroll view moves its content inside its viewport (its own rectangle
// when none is set) by dragging and the scroll wheel. Elastic content may be
// pulled past its edges against a growing resistance and springs back,
// smoothed over `elasticity` seconds; Clamped content never passes them. With
// inertia, content let go keeps moving and slows down (decelerationRate is
// the share of speed kept per second). Motion runs on real time, after every
// OnFrame. The normalized position is 0..1 on each axis (0 left and bottom,
// 1 right and top); scrollbars follow it and move it.
#include <string>

#include "platform/math/Math.h"
#include "platform/pointer/PointerEvents.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Signal.h"
#include "platform/ui/RectTransform.h"
#include "platform/widgets/Slider.h"

namespace Hostrun {

class RectTransform;
class Scrollbar;

class ScrollView : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Signal<Vec2> onValueChanged;
    bool horizontal = true, vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1;

    RectTransform* content() const { return content_.get(); }
    void SetContent(RectTransform* r) { content_ = r; }
    RectTransform* viewport() const;
    void SetViewport(RectTransform* r) { viewport_ = r; }
    Scrollbar* horizontalScrollbar() const { return hBar_.get(); }
    Scrollbar* verticalScrollbar() const { return vBar_.get(); }
    void SetHorizontalScrollbar(Scrollbar* bar);
    void SetVerticalScrollbar(Scrollbar* bar);

    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vec2 p) {
        SetNormalizedPosition(p.x, 0);
        SetNormalizedPosition(p.y, 1);
    }
    float horizontalNormalizedPosition() const;
    float verticalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    void SetNormalizedPosition(float value, int axis);

    // The pull felt at `overStretching` past an edge of a view `viewSize` long.
    static float RubberDelta(float overStretching, float viewSize);

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;
    void OnAfterFrame() override;
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const CloneMap& map) override;

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
        friend bool operator==(const Bounds&, const Bounds&) = default;
    };
    void UpdateBounds();
    Bounds ContentBounds() const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 position);
    // A step in the viewport's space as a step of the content's anchored position.
    Vec2 ViewDeltaToContent(Vec2 delta) const;
    float NormalizedOnAxis(int axis) const;
    void UpdateScrollbars(Vec2 offset);
    void Listen(bool on);

    Handle<RectTransform> content_, viewport_;
    Handle<Scrollbar> hBar_, vBar_;
    std::string contentPath_, viewportPath_, hBarPath_, vBarPath_;
    // Not copied: a copy listens to its own scrollbars once enabled.
    struct Token {
        ListenerToken value = 0;
        Token() = default;
        Token(const Token&) {}
        Token& operator=(const Token&) { return *this; }
    };
    Token hToken_, vToken_;
    Bounds view_, contentBounds_, prevView_, prevContent_;
    Vec2 velocity_, prevPosition_, pointerStart_, contentStart_;
    bool dragging_ = false;
    bool hasPrev_ = false;
};

}  // namespace Hostrun
