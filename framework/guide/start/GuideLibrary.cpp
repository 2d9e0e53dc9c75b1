/*
 * Fills the behaviour registry with the guide's panel components so that templates can create them
 * by type name, after the UI library and the renderer types have been set up.
 */
#include "framework/guide/start/GuideLibrary.h"

#include "framework/guide/panels/GuideHandPanel.h"
#include "framework/guide/panels/GuideHighlightMask.h"
#include "framework/guide/panels/HighlightMaskPanel.h"
#include "platform/render/Render.h"
#include "platform/scene/Registry.h"
#include "framework/ui/start/UiLibrary.h"

namespace Ostra {

void GuideLibrary::Start() {
    UiLibrary::Start();
    // The mask panel's template names its cut-out material.
    Hostrun::RegisterRenderTypes();
    auto& r = Hostrun::Registry<Hostrun::Behaviour>::Global();
    r.Add<GuideHandPanel>();
    r.Add<HighlightMaskPanel>();
    r.Add<GuideHighlightMask>();
}

}  // namespace Ostra
