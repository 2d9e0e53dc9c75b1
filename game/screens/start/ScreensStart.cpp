#include "game/screens/start/ScreensStart.h"

#include "game/battle/start/BattleStart.h"
#include "game/screens/battle/BattleScreens.h"

namespace Tambro::Game {

void StartScreens() {
    StartBattle();
    RegisterBattleScreens();
}

}  // namespace Tambro::Game
