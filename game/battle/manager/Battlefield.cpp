#include "manager/Battlefield.h"

#include "device/Screen.h"
#include "seams/UIRootSeam.h"
#include "ui/RectTransform.h"

namespace Tambro::Game {

Hostrun::Vec2 Battlefield::CanvasSize() {
    if (Hostrun::Canvas* canvas = Ostra::UIRootSeam::rootCanvas())
        if (Hostrun::RectTransform* rect = canvas->rectTransform()) return rect->rect().size();
    return Hostrun::Screen::size();
}

}  // namespace Tambro::Game
