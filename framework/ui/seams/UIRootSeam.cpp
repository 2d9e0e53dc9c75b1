#include "seams/UIRootSeam.h"

#include "scene/World.h"

namespace Ostra {

void UIRootSeam::Install(Source source) { s_Source = std::move(source); }

UIRootRefs UIRootSeam::Get() {
    if (s_Source) return s_Source();
    UIRootRefs refs;
    Hostrun::World* world = Hostrun::World::Current();
    if (!world) return refs;
    for (Hostrun::Canvas* canvas : world->FindBehaviours<Hostrun::Canvas>())
        if (canvas->enabled() && canvas->isRootCanvas()) {
            refs.rootCanvas = canvas;
            refs.uiCamera = canvas->renderMode == Hostrun::RenderMode::Camera ? canvas->worldCamera() : nullptr;
            break;
        }
    return refs;
}

}  // namespace Ostra
