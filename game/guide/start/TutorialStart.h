#pragma once
// The tutorial's start for an application: the guide library's start, the
// behaviour types of the hint and guide panels, the game's event and panel
// ids and callable methods for the guide tables, and the seam through which
// the flow and the screens reach the popup hints, the guide module and the
// tutorial's tables. Called once after GameLibrary::Start and before the
// first scene loads.
//
//   Tambro::Game::GameLibrary::Start();
//   Tambro::Game::StartScreens();
//   Tambro::Game::StartTutorial();
//
// It does not start the guide engine: GuideModule::StartGuide does, and the
// game never calls it.
namespace Tambro::Game {

// Calling it again changes nothing.
void StartTutorial();

}  // namespace Tambro::Game
