#pragma once
// Automatic layout: elements say how large they would like to be, groups and
// fitters set rectangles from that. A rebuild runs over one layout root (the
// topmost of a chain of layout groups above what changed), in four passes:
// sizes wanted across (children before parents), widths set (parents before
// children), then the same for heights, so heights can depend on widths.
//
// What changes an element's wish (a text, a sprite, a child switched on or
// off, a group's fields) marks its layout for rebuild; the rebuild runs at
// the end of the frame, or at once through Rebuild. Moving scenits in or out
// of a group is not noticed: call the group's SetDirty.
#include "platform/math/Math.h"

namespace Hostrun {

class RectTransform;

// Sizes an element would like: -1 for "no opinion" (another element on the
// scenit decides, or the default). Among the elements of one scenit the
// highest priority with an opinion wins; at equal priority the largest value.
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    virtual int layoutPriority() const { return 0; }
};

// Sets rectangles: its own (a self controller, which runs first) or its
// children's (a group).
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};
class ILayoutSelfController : public ILayoutController {};
class ILayoutGroup : public ILayoutController {};

struct Layout {
    // Marks the layout root above `rect` for the end-of-frame rebuild.
    static void MarkForRebuild(RectTransform* rect);
    // Rebuilds the layout under `root` now.
    static void Rebuild(RectTransform& root);

    // What the scenit's elements want on an axis (0 across, 1 up): min 0 and
    // flexible 0 by default, preferred at least min.
    struct Sizes {
        float min, preferred, flexible;
    };
    static Sizes SizesOf(const RectTransform& rect, int axis);
    static float MinSize(const RectTransform& rect, int axis) { return SizesOf(rect, axis).min; }
    static float PreferredSize(const RectTransform& rect, int axis) { return SizesOf(rect, axis).preferred; }
    static float FlexibleSize(const RectTransform& rect, int axis) { return SizesOf(rect, axis).flexible; }
    static float PreferredWidth(const RectTransform& rect) { return PreferredSize(rect, 0); }
    static float PreferredHeight(const RectTransform& rect) { return PreferredSize(rect, 1); }
};

}  // namespace Hostrun
