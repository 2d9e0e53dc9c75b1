/*
 * Fills the global behaviour registry, directly for TipsLine and through helper functions for the
 * other types, so that templates can then create those behaviours by name.
 */
#include "game/battle/start/BattleLibrary.h"

#include "game/battle/bullets/Bullets.h"
#include "game/battle/ctrls/SoliderKinds.h"
#include "game/battle/manager/TipsLine.h"
#include "platform/render/Render.h"
#include "platform/scene/Registry.h"
#include "framework/ui/start/UiLibrary.h"

namespace Tambro::Game {

void BattleLibrary::Start() {
    Ostra::UiLibrary::Start();
    Hostrun::RegisterRenderTypes();
    Hostrun::Registry<Hostrun::Behaviour>::Global().Add<TipsLine>();
    RegisterSoliderAnimCtrls();
    RegisterBullets();
}

}  // namespace Tambro::Game
