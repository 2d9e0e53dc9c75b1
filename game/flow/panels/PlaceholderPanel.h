#pragma once
// A panel that stands where a screen of a later subsystem will be (the home
// screen, the world UI layer, the battle HUD, the offline notice): its
// template shows what it stands for, and it does nothing else.
#include "framework/ui/pages/AbstractPanel.h"

namespace Tambro::Game {

class PlaceholderPanel : public Ostra::AbstractPanel {};

}  // namespace Tambro::Game
