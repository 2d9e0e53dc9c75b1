#include "screen/CustomExtensionsOrientation.h"

#include "device/Screen.h"
#include "log/Log.h"
#include "panels/UIMgr.h"
#include "root/UIRoot.h"
#include "scene/Scenit.h"
#include "ui/Canvas.h"

namespace Ostra::CustomExtensions {

void SetGameOrientatio(bool isPortrait) {
    using Hostrun::Screen;
    using Hostrun::ScreenOrientation;
    if (isPortrait) {
        Screen::SetOrientation(ScreenOrientation::Portrait);
    } else {
        Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
        Screen::SetAutoRotation({.toPortrait = false,
                                 .toPortraitUpsideDown = false,
                                 .toLandscapeLeft = true,
                                 .toLandscapeRight = true});
        Screen::SetOrientation(ScreenOrientation::AutoRotation);
    }
    UIMgr* mgr = UIMgr::S();
    UIRoot* root = mgr ? mgr->uiRoot() : nullptr;
    Hostrun::Canvas* canvas = root ? root->rootCanvas() : nullptr;
    auto* scaler = canvas ? canvas->scenit()->GetBehaviour<Hostrun::CanvasScaler>() : nullptr;
    if (!scaler) {
        Log::e("SetGameOrientatio: the UI root canvas has no scaler");
        return;
    }
    scaler->referenceResolution = isPortrait ? Hostrun::Vec2{750, 1334} : Hostrun::Vec2{1334, 750};
}

}  // namespace Ostra::CustomExtensions
