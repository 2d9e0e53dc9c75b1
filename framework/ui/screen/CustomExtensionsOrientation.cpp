/*
 * Turns the screen and then swaps the UI root canvas's reference resolution to match, reaching the
 * scaler through the panel manager's root.
 */
#include "framework/ui/screen/CustomExtensionsOrientation.h"

#include "platform/device/Screen.h"
#include "framework/core/log/Log.h"
#include "framework/ui/panels/UIMgr.h"
#include "framework/ui/root/UIRoot.h"
#include "platform/scene/Scenit.h"
#include "platform/ui/Canvas.h"

namespace Ostra::CustomExtensions {

void SetGameOrientatio(bool isPortrait) {
    using Hostrun::Screen;
    using Hostrun::ScreenOrientation;
    if (isPortrait) {
        Screen::SetOrientation(ScreenOrientation::Portrait);
    } else {
        Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
        // The portrait directions are barred before automatic rotation is requested, so it starts
        // with only the two landscape ones to choose from.
        Screen::SetAutoRotation({.toPortrait = false,
                                 .toPortraitUpsideDown = false,
                                 .toLandscapeLeft = true,
                                 .toLandscapeRight = true});
        Screen::SetOrientation(ScreenOrientation::AutoRotation);
    }
    UIMgr* mgr = UIMgr::S();
    // A missing link passes null down the chain, so the single check on the scaler covers the
    // manager, the root, the canvas and the scaler itself.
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
