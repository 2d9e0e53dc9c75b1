#include "start/BattleLibrary.h"

#include "manager/TipsLine.h"
#include "render/Render.h"
#include "scene/Registry.h"
#include "start/UiLibrary.h"

namespace Tambro::Game {

void BattleLibrary::Start() {
    Ostra::UiLibrary::Start();
    Hostrun::RegisterRenderTypes();
    Hostrun::Registry<Hostrun::Behaviour>::Global().Add<TipsLine>();
}

}  // namespace Tambro::Game
