#pragma once
// The battle's side of the scene flow's seam, and the battle's start: an
// application calls StartBattle once, after GameLibrary::Start and before
// templates load. It allows the battle's behaviours by name in templates and
// installs the battle into the gameplay manager and the scene flow.
//
//   Tambro::Game::GameLibrary::Start();
//   Tambro::Game::StartBattle();
namespace Tambro::Game {

// Calling it again changes nothing.
void StartBattle();

}  // namespace Tambro::Game
