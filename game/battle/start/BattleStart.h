#pragma once
// The whole battle's start for an application: BattleLibrary::Start, the
// behaviour types of the battle's looks, and the battle installed where the
// game reaches it: the gameplay manager and the scene flow (IBattleSeam),
// and the battle's own seams to the toasts, the effects and the HP bars.
// Called once, after GameLibrary::Start and before templates load.
//
//   Tambro::Game::GameLibrary::Start();
//   Tambro::Game::StartBattle();
namespace Tambro::Game {

// Calling it again changes nothing.
void StartBattle();

}  // namespace Tambro::Game
