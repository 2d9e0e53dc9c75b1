#include "game/screens/start/ScreensStart.h"

#include "game/battle/start/BattleStart.h"

namespace Tambro::Game {

void StartScreens() {
    StartBattle();
}

}  // namespace Tambro::Game
