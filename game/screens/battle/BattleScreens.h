#pragma once
// The battle's screens: the HUD with its cards, the soldier card, the level
// box and the two result panels, allowed in the behaviour registry so that
// their templates make them. Their UI ids and templates are registered with
// the game's other panels (game/flow/ids/UIID.h). Calling it again changes
// nothing.
namespace Tambro::Game {

void RegisterBattleScreens();

}  // namespace Tambro::Game
