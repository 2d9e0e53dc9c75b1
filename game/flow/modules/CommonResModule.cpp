/*
 * Asks the holder's loader for a synchronous load on waking, and does nothing without a loader.
 */
#include "game/flow/modules/CommonResModule.h"

#include "framework/data/resources/ResHolder.h"
#include "framework/data/resources/ResLoader.h"

namespace Tambro::Game {

void CommonResModule::OnComAwake() {
    if (Ostra::ResLoader* loader = Ostra::ResHolder::S().loader()) loader->LoadSync();
}

}  // namespace Tambro::Game
