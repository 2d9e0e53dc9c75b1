/*
 * Answers which canvas and camera the UI uses. An installed source is asked on every call; without
 * one, a scan of the current world is kept for the frame by FrameCache, with IsRoot both choosing
 * the canvas and checking that it still qualifies.
 */
#include "framework/ui/seams/UIRootSeam.h"

#include "platform/scene/World.h"
#include "framework/ui/seams/FrameCache.h"

namespace Ostra {

void UIRootSeam::Install(Source source) { s_Source = std::move(source); }

namespace {
bool IsRoot(const Hostrun::Canvas& c) { return c.isActiveAndEnabled() && c.isRootCanvas(); }

// The scan over every behaviour is done once a frame, not once per element.
FrameCache<Hostrun::Canvas> s_RootCanvas;
}  // namespace

UIRootRefs UIRootSeam::Get() {
    if (s_Source) return s_Source();
    UIRootRefs refs;
    refs.rootCanvas = s_RootCanvas.Get(
        []() -> Hostrun::Canvas* {
            // Not null here: FrameCache::Get returns before calling this when there is no current
            // world.
            Hostrun::World* world = Hostrun::World::Current();
            for (Hostrun::Canvas* canvas : world->FindBehaviours<Hostrun::Canvas>())
                if (IsRoot(*canvas)) return canvas;
            return nullptr;
        },
        IsRoot);
    if (refs.rootCanvas && refs.rootCanvas->renderMode == Hostrun::RenderMode::Camera)
        refs.uiCamera = refs.rootCanvas->worldCamera();
    return refs;
}

}  // namespace Ostra
