#include "layout/Layout.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "scene/Scenit.h"
#include "ui/CanvasUpdates.h"
#include "ui/RectTransform.h"

namespace Hostrun {

namespace {

template <class I>
std::vector<I*> Enabled(const Scenit& s) {
    std::vector<I*> out;
    for (auto& b : s.behaviours())
        if (b->enabled() && !b->destroyPending())
            if (auto* i = dynamic_cast<I*>(b.get())) out.push_back(i);
    return out;
}

bool HasGroup(const Scenit* s) {
    if (!s || !s->activeInHierarchy() || !RectTransform::Of(s)) return false;
    return !Enabled<ILayoutGroup>(*s).empty();
}

template <class Getter>
float Property(const RectTransform& rect, Getter get, float fallback) {
    const Scenit* s = rect.scenit();
    if (!s) return fallback;
    float value = fallback;
    int best = INT_MIN;
    for (ILayoutElement* e : Enabled<ILayoutElement>(*s)) {
        float v = get(*e);
        if (v < 0) continue;
        int p = e->layoutPriority();
        if (p > best) {
            best = p;
            value = v;
        } else if (p == best && v > value) {
            value = v;
        }
    }
    return value;
}

// Children's wishes first: a group's wish is made of them.
void Calculate(Scenit& s, bool vertical) {
    if (!s.activeInHierarchy() || !RectTransform::Of(&s)) return;
    if (HasGroup(&s))
        for (size_t i = 0; i < s.childCount(); ++i) Calculate(*s.child(i), vertical);
    for (ILayoutElement* e : Enabled<ILayoutElement>(s)) {
        if (vertical)
            e->CalculateLayoutInputVertical();
        else
            e->CalculateLayoutInputHorizontal();
    }
}

// Parents first: a child's wish may depend on the size its parent gave it.
void Control(Scenit& s, bool vertical) {
    if (!s.activeInHierarchy() || !RectTransform::Of(&s)) return;
    std::vector<ILayoutController*> controllers = Enabled<ILayoutController>(s);
    if (controllers.empty()) return;
    std::stable_partition(controllers.begin(), controllers.end(),
                          [](ILayoutController* c) { return dynamic_cast<ILayoutSelfController*>(c) != nullptr; });
    for (ILayoutController* c : controllers) {
        if (vertical)
            c->SetLayoutVertical();
        else
            c->SetLayoutHorizontal();
    }
    for (size_t i = 0; i < s.childCount(); ++i) Control(*s.child(i), vertical);
}

}  // namespace

void Layout::MarkForRebuild(RectTransform* rect) {
    if (!rect || !rect->scenit()) return;
    RectTransform* root = rect;
    for (Scenit* p = rect->scenit()->parent(); HasGroup(p); p = p->parent()) root = RectTransform::Of(p);
    if (CanvasUpdates* u = CanvasUpdates::Get()) u->MarkLayoutRoot(root);
}

void Layout::Rebuild(RectTransform& root) {
    Scenit* s = root.scenit();
    if (!s) return;
    Calculate(*s, false);
    Control(*s, false);
    Calculate(*s, true);
    Control(*s, true);
}

float Layout::MinSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                     : Property(rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

float Layout::PreferredSize(const RectTransform& rect, int axis) {
    float pref = axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0)
                           : Property(rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0);
    return std::max(MinSize(rect, axis), pref);
}

float Layout::FlexibleSize(const RectTransform& rect, int axis) {
    return axis == 0 ? Property(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                     : Property(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

}  // namespace Hostrun
