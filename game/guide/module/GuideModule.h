#pragma once
// The game's side of the table-driven guide engine: the start's module step
// adds it to the game manager; StartGuide, when the application configuration
// switches guides on (AppConfig::isGuideActive), registers the framework's
// UINodeInvisibleTrigger and OpenTopPanelCommand and the game's triggers and
// commands with the guide engine, by class name, and starts tracking guides.
// The first registration makes the guide manager, which registers the
// framework's own classes first. With the switch off nothing happens and no
// guide manager is made.
//
// What a caller must know: the game never calls StartGuide; a game that
// wants table-driven guides calls it once. Main thread only.
#include "framework/core/actors/AbstractModule.h"

namespace Tambro::Game {

class GuideModule : public Ostra::AbstractModule {
public:
    void StartGuide();
    // The two registration lists, in their order.
    static void InitCustomTrigger();
    static void InitCustomCommand();

protected:
    // Does nothing.
    void OnComAwake() override {}
};

}  // namespace Tambro::Game
