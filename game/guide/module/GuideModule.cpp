/*
 * Connects the game to the table-driven guide engine: when guides are switched on, it registers
 * the trigger and command classes that guide tables may name, then starts tracking. The
 * registrations go to the one shared guide manager, and tracking must come last.
 */
#include "game/guide/module/GuideModule.h"

#include "framework/data/config/AppConfig.h"
#include "framework/guide/commands/PanelCommands.h"
#include "framework/guide/engine/GuideMgr.h"
#include "framework/guide/triggers/FrameworkTriggers.h"
#include "game/guide/commands/HighlightUIsCommand.h"
#include "game/guide/commands/InputCommands.h"
#include "game/guide/commands/StepCommands.h"
#include "game/guide/commands/WordsCommands.h"
#include "game/guide/triggers/GameTriggers.h"

namespace Tambro::Game {

void GuideModule::StartGuide() {
    const Ostra::AppConfig* config = Ostra::AppConfig::S();
    // Checked before anything asks for the guide manager, since asking creates it. No
    // configuration counts as switched off.
    if (!config || !config->isGuideActive()) return;
    // A guide whose trigger class is unknown when tracking starts logs an error and is stored as
    // finished, so every class must be registered by then.
    InitCustomTrigger();
    InitCustomCommand();
    Ostra::GuideMgr::S()->StartGuideTrack();
}

void GuideModule::InitCustomTrigger() {
    Ostra::GuideMgr& mgr = *Ostra::GuideMgr::S();
    mgr.RegisterGuideTrigger<Ostra::UINodeInvisibleTrigger>();
    mgr.RegisterGuideTrigger<ExpMaxTrigger>();
    mgr.RegisterGuideTrigger<TaskCompleteTrigger>();
    mgr.RegisterGuideTrigger<GuidePropertyCompleteTrigger>();
    mgr.RegisterGuideTrigger<UICloseTrigger>();
    mgr.RegisterGuideTrigger<LevelBeginTrigger>();
    mgr.RegisterGuideTrigger<EnterSceneTrigger>();
    mgr.RegisterGuideTrigger<BoosterTrigger>();
}

// A command class missing from this list cannot be created from a table by its name.
void GuideModule::InitCustomCommand() {
    Ostra::GuideMgr& mgr = *Ostra::GuideMgr::S();
    mgr.RegisterGuideCommand<ScreenTouchCommand>();
    mgr.RegisterGuideCommand<WaitCommand>();
    mgr.RegisterGuideCommand<HighlightUIsCommand>();
    mgr.RegisterGuideCommand<ButtonDragCommand>();
    mgr.RegisterGuideCommand<CharaWordsCommand>();
    mgr.RegisterGuideCommand<FloatWordsCommand>();
    mgr.RegisterGuideCommand<Ostra::OpenTopPanelCommand>();
    mgr.RegisterGuideCommand<MyGuideWordsCommand>();
    mgr.RegisterGuideCommand<MyButtonHackCommand>();
    mgr.RegisterGuideCommand<MyButtonClickHackCommand>();
    mgr.RegisterGuideCommand<FinishGuideStageCommand>();
    mgr.RegisterGuideCommand<GuideBoosterCommand>();
    mgr.RegisterGuideCommand<FinishStepCommand>();
}

}  // namespace Tambro::Game
