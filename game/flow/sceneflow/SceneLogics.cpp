/*
 * Gives the scenes their names and decides what happens when each is entered or left. The boot
 * logic passes straight on to home; the home and battle logics register their controller's events,
 * handle their panels and close the loading panel last, and their OnSceneClean undoes the event
 * registration. The battle is reached only through the installed seam.
 */
#include "game/flow/sceneflow/SceneLogics.h"

#include "framework/core/events/EventSystem.h"
#include "framework/core/extensions/CustomExtensionsText.h"
#include "game/flow/sceneflow/BattleSeam.h"
#include "game/flow/sceneflow/SceneLogicMgr.h"
#include "game/flow/ids/EventID.h"
#include "game/flow/ids/UIID.h"
#include "framework/ui/panels/UIMgr.h"

namespace Tambro::Game {

std::string_view SceneName(SceneEnum scene) {
    switch (scene) {
        case SceneEnum::Boots: return "Boots";
        case SceneEnum::Home: return "Home";
        case SceneEnum::Game: return "Game";
    }
    // Reached only by a value outside the three enumerators, which gets an empty name.
    return {};
}

std::span<const Ostra::CustomExtensions::EnumMember<SceneEnum>> EnumMembers(SceneEnum) {
    // Static, since the returned span only points at the array, which must outlive the call.
    static constexpr Ostra::CustomExtensions::EnumMember<SceneEnum> members[] = {
        {SceneEnum::Boots, "Boots"}, {SceneEnum::Home, "Home"}, {SceneEnum::Game, "Game"}};
    return members;
}

void SceneBoots::OnSceneLoaded(std::span<const Hostrun::Boxed> /*args*/) {
    Ostra::EventSystem::S().Send(EventID::OnSceneLoaded);
    SceneLogicMgr::S()->ChangeScene(SceneEnum::Home);
}

void SceneHome::OnSceneLoaded(std::span<const Hostrun::Boxed> /*args*/) {
    if (SceneHomeCtrller* c = ctrller()) c->RegisterEvts();
    Ostra::UIMgr* ui = Ostra::UIMgr::S();
    ui->OpenPanel(UIID::WorldUIPanel);
    ui->OpenPanel(UIID::HomePanel);
    ui->ClosePanelAsUIID(UIID::LoadingPanel);
}

void SceneHome::OnSceneClean() {
    if (SceneHomeCtrller* c = ctrller()) c->UnRegisterEvts();
}

void SceneGame::OnSceneLoaded(std::span<const Hostrun::Boxed> args) {
    // The controller is already known here, as it registers while the scene is being built.
    if (SceneGameCtrller* c = ctrller()) c->RegisterEvts();
    Ostra::UIMgr* ui = Ostra::UIMgr::S();
    if (!args.empty()) {
        const bool isEndless = args[0].As<bool>(false);
        if (IBattleSeam* battle = IBattleSeam::Installed()) battle->StartBattle(isEndless);
        ui->OpenPanel(UIID::GamingPanel, Ostra::UIMgr::Args{Hostrun::Boxed(isEndless)});
    }
    ui->ClosePanelAsUIID(UIID::HomePanel);
    ui->ClosePanelAsUIID(UIID::LoadingPanel);
}

// Runs while the battle scene is still loaded, and closes the HUD before the battle ends.
void SceneGame::OnSceneClean() {
    Ostra::UIMgr::S()->ClosePanelAsUIID(UIID::GamingPanel);
    if (IBattleSeam* battle = IBattleSeam::Installed()) battle->EndBattle();
    if (SceneGameCtrller* c = ctrller()) c->UnRegisterEvts();
}

}  // namespace Tambro::Game
