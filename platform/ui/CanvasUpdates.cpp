/*
 * Keeps the current world's list of canvases and of layout roots waiting for a rebuild. Canvases
 * are placed before layouts are rebuilt, so layouts work from up-to-date root sizes. A frame's
 * start places canvases and then runs the pointer router, leaving marked layouts alone.
 */
#include "platform/ui/CanvasUpdates.h"

#include <algorithm>

#include "platform/layout/Layout.h"
#include "platform/pointer/PointerRouter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace Hostrun {

CanvasUpdates* CanvasUpdates::Get() {
    World* w = World::Current();
    return w ? &w->Service<CanvasUpdates>() : nullptr;
}

void CanvasUpdates::AddCanvas(Canvas* canvas) {
    Handle<Canvas> h(canvas);
    if (std::find(canvases_.begin(), canvases_.end(), h) == canvases_.end()) canvases_.push_back(std::move(h));
}

// Marks made while a RebuildScope is open are dropped, and a root already waiting is not added
// twice.
void CanvasUpdates::MarkLayoutRoot(RectTransform* root) {
    if (rebuilding_ || !root) return;
    Handle<RectTransform> h(root);
    if (std::find(layoutRoots_.begin(), layoutRoots_.end(), h) == layoutRoots_.end())
        layoutRoots_.push_back(std::move(h));
}

void CanvasUpdates::PlaceRootCanvases() {
    std::erase_if(canvases_, [](const Handle<Canvas>& c) { return !c; });
    for (size_t i = 0; i < canvases_.size(); ++i)
        if (Canvas* c = canvases_[i].get(); c && c->isActiveAndEnabled()) c->UpdateRootPlacement();
}

void CanvasUpdates::UpdateCanvases() {
    PlaceRootCanvases();
    RebuildLayouts();
}

// Remembers the earlier flag, so an inner scope's end does not clear it for the outer one.
CanvasUpdates::RebuildScope::RebuildScope() : updates(Get()), was(updates && updates->rebuilding_) {
    if (updates) updates->rebuilding_ = true;
}

CanvasUpdates::RebuildScope::~RebuildScope() {
    if (updates) updates->rebuilding_ = was;
}

void CanvasUpdates::RebuildLayouts() {
    if (rebuilding_ || layoutRoots_.empty()) return;
    std::vector<Handle<RectTransform>> roots;
    // Emptying the member first keeps this loop's list fixed; roots marked meanwhile wait for the
    // next call.
    roots.swap(layoutRoots_);
    for (auto& h : roots)
        if (RectTransform* r = h.get(); r && r->isActiveAndEnabled()) Layout::Rebuild(*r);
}

void CanvasUpdates::OnFrameStart() {
    PlaceRootCanvases();
    PointerRouter::ProcessCurrent();
}

}  // namespace Hostrun
