#pragma once
// The game's start sequence. An application calls Start once before its first
// frame, then, with its world made, Boot to enter the first scene:
//
//   Tambro::Game::GameLibrary::Start();
//   Hostrun::World world;
//   Tambro::Game::GameLibrary::Boot();
//   world.Run(60, frames);
//
// Start runs the UI library's start, makes the cloud text store the source
// of cloud language texts, installs the device services (permissions,
// vibration) over the stand-in Java side of the Android plugins, which
// grants every permission, starts the analytics and social libraries (the
// SDK start-up brings up the mobile backend, the analytics adapters and the
// social manager), makes sharing the game reach the analytics hub and the
// social manager, and lets templates and scenes create the game's
// behaviours by type name. Boot registers the scenes "Boots", "Home" and
// "Game" (scene data in the package, Resources/Scenes/) with the live world
// and loads "Boots", whose loader starts the game.
#include <string>

namespace Tambro::Game {

class GameLibrary {
public:
    GameLibrary() = delete;

    static constexpr const char* kFirstScene = "Boots";

    // Calling it again changes nothing.
    static void Start();
    // Registers the scenes with the live world; needs a world.
    static void RegisterScenes();
    // RegisterScenes, then loads the first scene.
    static void Boot();
    // Whether the package can start the game: it opens and its first scene
    // reads whole; false with the reason, naming the package, in `why`. A
    // later resource that is damaged is that resource's error alone.
    static bool CheckPackage(std::string* why);
};

}  // namespace Tambro::Game
