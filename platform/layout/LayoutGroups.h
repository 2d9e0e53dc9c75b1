#pragma once
// Layout groups place the active children of their scenit that have rect
// transforms (a child whose LayoutElement ignores layout is left alone):
// in a row, in a column, or in a grid of equal cells. They anchor each child
// at their upper left and set its position (and size, where they control it).
// After changing a field, call SetDirty.
#include <vector>

#include "platform/layout/Layout.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Alignment.h"
#include "platform/ui/RectTransform.h"

namespace Hostrun {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

// Overrides the sizes the other elements of its scenit ask for (-1: no
// opinion), or takes the scenit out of its group's layout.
class LayoutElement : public Behaviour, public ILayoutElement {
public:
    bool ignoreLayout = false;
    float minWidthValue = -1, minHeightValue = -1;
    float preferredWidthValue = -1, preferredHeightValue = -1;
    float flexibleWidthValue = -1, flexibleHeightValue = -1;
    int priority = 1;

    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return priority; }

    void SetDirty();
    void OnEnabled() override { SetDirty(); }
    void OnDisabled() override { SetDirty(); }
    void Read(const nlohmann::json& fields) override;
};

class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutGroup, public IRectChangeListener {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void SetDirty();
    RectTransform* rectTransform() const { return RectTransform::Of(scenit()); }

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

    void OnEnabled() override { SetDirty(); }
    void OnDisabled() override { SetDirty(); }
    void OnRectChanged() override { SetDirty(); }
    void Read(const nlohmann::json& fields) override;

protected:
    const std::vector<RectTransform*>& rectChildren() const { return children_; }
    void SetTotals(int axis, float min, float preferred, float flexible);
    // Where content `requiredSpace` long (padding not included) starts on
    // `axis`, from the left or the top, by the child alignment.
    float StartOffset(int axis, float requiredSpace) const;
    float AlignmentOnAxis(int axis) const;
    // Places `child` `pos` from the left (axis 0) or top (axis 1); sets its
    // size too when `size` is not negative.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size = -1);

private:
    std::vector<RectTransform*> children_;
    float totalMin_[2] = {}, totalPreferred_[2] = {}, totalFlexible_[2] = {};
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // Children get the sizes they ask for (else they keep their own).
    bool childControlWidth = true, childControlHeight = true;
    // Children share the room left over (as if each were flexible).
    bool childForceExpandWidth = false, childForceExpandHeight = false;

    void Read(const nlohmann::json& fields) override;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void ChildSizes(const RectTransform& child, int axis, bool control, bool expand, float& min, float& pref,
                    float& flex) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing;
    Corner startCorner = Corner::UpperLeft;
    // Horizontal fills rows first.
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }
    void Read(const nlohmann::json& fields) override;

private:
    void SetCellsAlongAxis(int axis);
};

// Sizes its own rectangle to what its scenit's elements ask for.
class ContentSizeFitter : public Behaviour, public ILayoutSelfController, public IRectChangeListener {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetDirty();
    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    void OnEnabled() override { SetDirty(); }
    void OnDisabled() override { SetDirty(); }
    void OnRectChanged() override { SetDirty(); }
    void Read(const nlohmann::json& fields) override;

private:
    void Fit(int axis);
};

}  // namespace Hostrun
