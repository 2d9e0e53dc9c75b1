#pragma once
// Loads, when added, the resources the resource holder declared for the whole
// run, through the holder's own loader.
#include "framework/core/actors/AbstractModule.h"

namespace Tambro::Game {

class CommonResModule : public Ostra::AbstractModule {
public:
    void HolderCommondAudio() {}

protected:
    void OnComAwake() override;
};

}  // namespace Tambro::Game
