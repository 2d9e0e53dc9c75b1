#pragma once
// Rect transforms: the rectangle of a UI scenit, placed against its parent's
// rectangle. The anchors (min, max) are fractions of the parent's rectangle;
// where they meet, the anchored position places the pivot; where they are
// apart, the size delta is what the rectangle adds to the span between them.
// A parent without a rect transform counts as an empty rectangle at its origin.
//
// The scenit's local position is the truth: the anchored position is read
// from it, so moving the scenit moves the rectangle. When a rectangle changes
// (size, anchors, pivot), the rect transforms below it keep their anchored
// positions and size deltas, and so stretch and move with it; so do they
// when it moves under another parent. A copy made by Instantiate places what
// lies below its top by the original's anchored positions.
#include <array>
#include <optional>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Hostrun {

class Camera;
class Scenit;

// A behaviour beside a rect transform that wants to know when its rectangle
// changed size or place within its own space.
class IRectChangeListener {
public:
    virtual ~IRectChangeListener() = default;
    virtual void OnRectChanged() = 0;
};

enum class RectAxis { Horizontal = 0, Vertical = 1 };

class RectTransform final : public Behaviour {
public:
    RectTransform() = default;
    // The fields, not what was measured: a copy measures under its own parent.
    RectTransform(const RectTransform& other);

    // The scenit's rect transform, or null (one being destroyed counts as gone).
    static RectTransform* Of(const Scenit* scenit);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    Vec2 anchoredPosition() const;
    // The lower-left and upper-right corners relative to their anchors.
    Vec2 offsetMin() const { return anchoredPosition() - Vec2::Scale(sizeDelta_, pivot_); }
    Vec2 offsetMax() const { return anchoredPosition() + Vec2::Scale(sizeDelta_, Vec2{1, 1} - pivot_); }

    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Makes the rectangle `size` long on `axis` with the anchors it has.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // The rectangle in the scenit's own space (the pivot at the origin).
    Rect rect() const;
    // The parent's rectangle in the parent's space.
    Rect ParentRect() const;
    // Corners in the scenit's own space and in the world: lower left, upper
    // left, upper right, lower right.
    std::array<Vec3, 4> LocalCorners() const;
    std::array<Vec3, 4> WorldCorners() const;

    // Switched on or off, it joins or leaves its parent's layout.
    void OnEnabled() override;
    void OnDisabled() override;
    void OnParentChanged() override;
    void RemapReferences(const CloneMap& map) override;
    void Read(const nlohmann::json& fields) override;

private:
    Rect RectIn(const Rect& parent) const;
    Vec2 AnchorReference(const Rect& parent) const;
    // Runs `change`, keeping the anchored position, and then tells what lies
    // below when the rectangle changed.
    template <class F>
    void Change(F&& change);
    void ParentChanged(const Rect& oldParent);
    void Changed(const Rect& before);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    // Kept while nothing it depends on changed: its fields, and the parent
    // (a change of the parent's rectangle reaches it through ParentChanged,
    // a move under another parent through OnParentChanged).
    mutable const Scenit* parentSeen_ = nullptr;
    mutable Handle<RectTransform> parentRect_;
    // The rectangle last measured, which what lies below was placed against,
    // kept when it is no longer current.
    mutable Rect rect_;
    mutable bool measured_ = false;
    mutable bool rectValid_ = false;
    // A copy's: the original's parent and anchored position, until the copied
    // tree is complete.
    const Scenit* originalParent_ = nullptr;
    std::optional<Vec2> originalAnchored_;
};

// Screen points and rectangles. `camera` is the camera that shows the
// rectangle's canvas; null for a canvas drawn over the screen, where world
// x and y are screen pixels.
struct RectUtility {
    // Where the screen point's ray meets the rectangle's plane, in world
    // space. Fails when the ray runs along the plane or meets it behind the
    // camera.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* camera,
                                                   Vec3& world);
    // The same in the rectangle's own space (x and y).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* camera,
                                                   Vec2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen, const Camera* camera);
    static Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world);
};

}  // namespace Hostrun
