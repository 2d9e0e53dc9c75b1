#pragma once
// The game's application manager on "[App]/ApplicationMgr": at its first
// frame it runs the framework's start order, whose three steps here set up
// the engine and the libraries, make the game manager (which shows the logo)
// and start the SDKs; keep the screen awake; and start the game manager.
#include "framework/core/app/AbstractApplicationMgr.h"

namespace Tambro::Game {

class ApplicationMgr : public Ostra::AbstractApplicationMgr<ApplicationMgr> {
public:
    static constexpr Ostra::TMonoSingletonAttribute kSingletonAttribute{Ostra::SingletonPath::ApplicationMgr};
    static constexpr int kTargetFrameRate = 60;

protected:
    void InitThirdLibConfig() override;
    void InitAppEnvironment() override;
    void StartGame() override;
};

// The first scene's loader: makes the application manager and goes.
class AppLoader : public Hostrun::Behaviour {
public:
    void OnCreated() override;
    void OnFirstRun() override;
};

}  // namespace Tambro::Game
