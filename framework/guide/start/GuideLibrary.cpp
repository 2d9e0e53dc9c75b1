#include "start/GuideLibrary.h"

#include "panels/GuideHandPanel.h"
#include "panels/GuideHighlightMask.h"
#include "panels/HighlightMaskPanel.h"
#include "scene/Registry.h"
#include "start/UiLibrary.h"

namespace Ostra {

void GuideLibrary::Start() {
    UiLibrary::Start();
    auto& r = Hostrun::Registry<Hostrun::Behaviour>::Global();
    r.Add<GuideHandPanel>();
    r.Add<HighlightMaskPanel>();
    r.Add<GuideHighlightMask>();
}

}  // namespace Ostra
