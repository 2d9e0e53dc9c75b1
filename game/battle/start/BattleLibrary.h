#pragma once
// The battle library's start sequence: the game calls it once before its
// first frame (it runs the UI library's start first).
//
//   Tambro::Game::BattleLibrary::Start();
//
// Without it, the battle's templates cannot create their behaviours by name
// (the lane marker's TipsLine, the unit view controllers, the projectiles,
// sprites, particles, skeletal animators).
namespace Tambro::Game {

class BattleLibrary {
public:
    BattleLibrary() = delete;

    // Runs Ostra::UiLibrary::Start; allows the engine's render types,
    // TipsLine, the controllers and the projectiles in the behaviour
    // registry. Calling it again changes nothing.
    static void Start();
};

}  // namespace Tambro::Game
