/*
 * Adds the battle's panel and card behaviours to the global behaviour registry by type, which has
 * to happen before a template holding one of them is made.
 */
#include "game/screens/battle/BattleScreens.h"

#include "game/screens/battle/GamingPanel.h"
#include "game/screens/battle/LevelBoxPanel.h"
#include "game/screens/battle/ResultPanels.h"
#include "game/screens/battle/SoliderTipsPanel.h"
#include "platform/scene/Registry.h"

namespace Tambro::Game {

void RegisterBattleScreens() {
    auto& r = Hostrun::Registry<Hostrun::Behaviour>::Global();
    r.Add<GamingPanel>();
    r.Add<ChooseSoliderItem>();
    r.Add<SoliderTipsPanel>();
    r.Add<LevelBoxPanel>();
    r.Add<ResultPanel>();
    r.Add<ResultEndlessPanel>();
}

}  // namespace Tambro::Game
