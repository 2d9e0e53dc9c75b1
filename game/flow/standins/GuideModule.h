#pragma once
// Stand-in until the tutorial subsystem builds the game guide module: the
// start's module step adds it, its creation hook does nothing and nothing
// starts it.
#include "framework/core/actors/AbstractModule.h"

namespace Tambro::Game {

class GuideModule : public Ostra::AbstractModule {
public:
    // The guide engine is not built: nothing to register or start.
    void StartGuide() {}
};

}  // namespace Tambro::Game
