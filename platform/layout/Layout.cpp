#include "platform/layout/Layout.h"

#include <algorithm>
#include <climits>

#include "platform/scene/BehaviourCast.h"
#include "platform/scene/Scenit.h"
#include "platform/ui/CanvasUpdates.h"
#include "platform/ui/RectTransform.h"

namespace Hostrun {

namespace {

// Calls `f` on each enabled, live behaviour of `s` that is an I; by index,
// since a call may add behaviours.
template <class I, class F>
void ForEachEnabled(const Scenit& s, F&& f) {
    for (size_t i = 0; i < s.behaviours().size(); ++i) {
        Behaviour* b = s.behaviours()[i].get();
        if (!b->enabled() || b->destroyPending()) continue;
        if (I* x = BehaviourCast<I>(b)) f(*x);
    }
}

template <class I>
bool HasEnabled(const Scenit& s) {
    bool any = false;
    ForEachEnabled<I>(s, [&](I&) { any = true; });
    return any;
}

bool HasGroup(const Scenit* s) {
    return s && s->activeInHierarchy() && RectTransform::Of(s) && HasEnabled<ILayoutGroup>(*s);
}

// One value by the rule in Layout.h: highest priority with an opinion, then largest.
struct Pick {
    float value;
    int best = INT_MIN;
    explicit Pick(float fallback) : value(fallback) {}
    void Offer(float v, int priority) {
        if (v < 0) return;
        if (priority > best) {
            best = priority;
            value = v;
        } else if (priority == best && v > value) {
            value = v;
        }
    }
};

// Children's wishes first: a group's wish is made of them.
void Calculate(Scenit& s, bool vertical) {
    if (!s.activeInHierarchy() || !RectTransform::Of(&s)) return;
    if (HasEnabled<ILayoutGroup>(s))
        for (size_t i = 0; i < s.childCount(); ++i) Calculate(*s.child(i), vertical);
    ForEachEnabled<ILayoutElement>(s, [&](ILayoutElement& e) {
        if (vertical)
            e.CalculateLayoutInputVertical();
        else
            e.CalculateLayoutInputHorizontal();
    });
}

// Parents first: a child's wish may depend on the size its parent gave it.
// Self controllers before groups.
void Control(Scenit& s, bool vertical) {
    if (!s.activeInHierarchy() || !RectTransform::Of(&s)) return;
    bool any = false;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < s.behaviours().size(); ++i) {
            Behaviour* b = s.behaviours()[i].get();
            if (!b->enabled() || b->destroyPending()) continue;
            ILayoutController* c = BehaviourCast<ILayoutController>(b);
            if (!c || (BehaviourCast<ILayoutSelfController>(b) != nullptr) != (pass == 0)) continue;
            any = true;
            if (vertical)
                c->SetLayoutVertical();
            else
                c->SetLayoutHorizontal();
        }
    }
    if (!any) return;
    for (size_t i = 0; i < s.childCount(); ++i) Control(*s.child(i), vertical);
}

}  // namespace

void Layout::MarkForRebuild(RectTransform* rect) {
    CanvasUpdates* u = CanvasUpdates::Get();
    if (!u || u->rebuildingLayouts() || !rect || !rect->scenit()) return;
    RectTransform* root = rect;
    for (Scenit* p = rect->scenit()->parent(); HasGroup(p); p = p->parent()) root = RectTransform::Of(p);
    u->MarkLayoutRoot(root);
}

void Layout::Rebuild(RectTransform& root) {
    Scenit* s = root.scenit();
    if (!s) return;
    // What the passes change marks nothing: they are placing it already.
    CanvasUpdates::RebuildScope scope;
    Calculate(*s, false);
    Control(*s, false);
    Calculate(*s, true);
    Control(*s, true);
}

Layout::Sizes Layout::SizesOf(const RectTransform& rect, int axis) {
    Pick min(0), pref(0), flex(0);
    if (const Scenit* s = rect.scenit())
        ForEachEnabled<ILayoutElement>(*s, [&](ILayoutElement& e) {
            int p = e.layoutPriority();
            min.Offer(axis == 0 ? e.minWidth() : e.minHeight(), p);
            pref.Offer(axis == 0 ? e.preferredWidth() : e.preferredHeight(), p);
            flex.Offer(axis == 0 ? e.flexibleWidth() : e.flexibleHeight(), p);
        });
    return {min.value, std::max(min.value, pref.value), flex.value};
}

}  // namespace Hostrun
