#pragma once
// The UI's share of the frame, one per world: at the start of a frame the root
// canvases take the screen's size and the pointer router dispatches that
// frame's pointer events; at the end (after every OnAfterFrame) the layouts
// marked for rebuild are rebuilt, so what the next frame reads or draws is
// placed.
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/World.h"

namespace Hostrun {

class Canvas;
class RectTransform;

class CanvasUpdates : public WorldService {
public:
    // The current world's, made on first use; null without a world.
    static CanvasUpdates* Get();

    void AddCanvas(Canvas* canvas);
    // Rebuilt at the end of the frame; marks made while layouts are being
    // rebuilt are dropped, since the pass is placing them already.
    void MarkLayoutRoot(RectTransform* root);
    bool rebuildingLayouts() const { return rebuilding_; }

    // While one lives, layout marks are dropped (a rebuild is running).
    struct RebuildScope {
        RebuildScope();
        ~RebuildScope();
        RebuildScope(const RebuildScope&) = delete;
        RebuildScope& operator=(const RebuildScope&) = delete;
        CanvasUpdates* updates;
        bool was;
    };

    // Root canvases take the screen's size, then the marked layouts rebuild.
    void UpdateCanvases();
    void RebuildLayouts();

    void OnFrameStart() override;
    void OnFrameEnd() override { RebuildLayouts(); }

private:
    void PlaceRootCanvases();
    std::vector<Handle<Canvas>> canvases_;
    std::vector<Handle<RectTransform>> layoutRoots_;
    bool rebuilding_ = false;
};

}  // namespace Hostrun
