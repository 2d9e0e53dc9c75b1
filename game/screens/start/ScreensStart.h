#pragma once
// The game's screens' start for an application: the whole battle's start
// (StartBattle), then the screens' behaviour types and the seams the screens
// install below them. Called once, after GameLibrary::Start and before
// templates load.
//
//   Tambro::Game::GameLibrary::Start();
//   Tambro::Game::StartScreens();
namespace Tambro::Game {

// Calling it again changes nothing.
void StartScreens();

}  // namespace Tambro::Game
