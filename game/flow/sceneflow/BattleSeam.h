#pragma once
// The battle is built on this library, so the gameplay manager and the scene
// flow reach it through this seam, which the battle installs at its start.
// With none installed the battle scene still opens and closes its panels,
// with no battle to start or end. Main thread only.
namespace Tambro::Game {

class IBattleSeam {
public:
    virtual ~IBattleSeam() = default;
    // The effect root and its loader, made once at the gameplay manager's start.
    virtual void InitEffectControl() = 0;
    // The battle scene's controller was created: the battle camera fits the
    // screen.
    virtual void OnBattleSceneCreated() = 0;
    // The battle scene loaded with its arguments.
    virtual void StartBattle(bool isEndless) = 0;
    // Leaving the battle scene, before the next one loads: the battle cleans
    // up and its manager's scenit goes.
    virtual void EndBattle() = 0;

    static void Install(IBattleSeam* seam) { s_Installed = seam; }
    static IBattleSeam* Installed() { return s_Installed; }

private:
    static inline IBattleSeam* s_Installed = nullptr;
};

}  // namespace Tambro::Game
