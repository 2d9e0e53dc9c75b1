#pragma once
// The notice shown while the device has no network. The gameplay manager
// opens and closes it; its content is its template's.
#include "framework/ui/pages/AbstractPanel.h"

namespace Tambro::Game {

class OfflinePanel : public Ostra::AbstractPanel {};

}  // namespace Tambro::Game
