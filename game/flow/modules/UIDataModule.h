#pragma once
// Fills the panel registry: the logo and splash panels when the logo is shown
// (RegisterStaticPanel), every other panel when the module is added at the
// start's module step. Before that step only the logo and splash panels are
// known.
//
// Every panel is registered by template path ("Resources/UI/Panels/<name>"):
// the package holds templates, not asset bundles, so bundle mode stays off.
#include "framework/core/actors/AbstractModule.h"

namespace Tambro::Game {

class UIDataModule : public Ostra::AbstractModule {
public:
    // The path format of panel and page templates.
    static void InitUIPath();
    static void RegisterStaticPanel();
    static void RegisterAllPanel();

protected:
    void OnComAwake() override;
};

}  // namespace Tambro::Game
