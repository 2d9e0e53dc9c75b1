#include "modules/CommonResModule.h"

#include "resources/ResHolder.h"
#include "resources/ResLoader.h"

namespace Tambro::Game {

void CommonResModule::OnComAwake() {
    if (Ostra::ResLoader* loader = Ostra::ResHolder::S().loader()) loader->LoadSync();
}

}  // namespace Tambro::Game
