/*
 * Copies the panel lists of GamePanels into the shared UI data table in two stages, a small static
 * set first and the full set when the module awakes. Both stages set the bundle mode before they
 * register anything, and the path prefix is static state shared by all panels and pages.
 */
#include "game/flow/modules/UIDataModule.h"

#include <span>

#include "game/flow/ids/UIID.h"
#include "framework/ui/panels/UIData.h"

namespace Tambro::Game {

namespace {

// Templates come from the package by path; there are no panel bundles.
constexpr bool kPanelsFromBundles = false;

void Register(std::span<const PanelRegistration> panels) {
    for (const PanelRegistration& p : panels)
        Ostra::UIDataTable::AddPanelData(p.uiId, nullptr, std::string(p.resourceName), p.singleton, p.cacheCount);
}

}  // namespace

void UIDataModule::InitUIPath() {
    Ostra::PanelData::PREFIX_PATH = GamePanels::PREFIX_PATH;
    Ostra::PageData::PREFIX_PATH = GamePanels::PREFIX_PATH;
}

void UIDataModule::RegisterStaticPanel() {
    InitUIPath();
    Ostra::UIDataTable::SetABMode(false);
    Register(GamePanels::StaticPanels());
}

// Unlike RegisterStaticPanel, this does not set the path prefix; OnComAwake calls InitUIPath
// first, and another caller would have to do the same.
void UIDataModule::RegisterAllPanel() {
    Ostra::UIDataTable::SetABMode(kPanelsFromBundles);
    Register(GamePanels::AllPanels());
}

void UIDataModule::OnComAwake() {
    InitUIPath();
    RegisterAllPanel();
}

}  // namespace Tambro::Game
