/*
 * Reads the UI root canvas's size anew at each call; a missing canvas or rect transform falls back
 * to the screen's size.
 */
#include "game/battle/manager/Battlefield.h"

#include "platform/device/Screen.h"
#include "framework/ui/seams/UIRootSeam.h"
#include "platform/ui/RectTransform.h"

namespace Tambro::Game {

Hostrun::Vec2 Battlefield::CanvasSize() {
    if (Hostrun::Canvas* canvas = Ostra::UIRootSeam::rootCanvas())
        if (Hostrun::RectTransform* rect = canvas->rectTransform()) return rect->rect().size();
    return Hostrun::Screen::size();
}

}  // namespace Tambro::Game
