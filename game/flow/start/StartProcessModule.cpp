/*
 * Drives the start as a queue of nodes, each handing control on through isFinish. The environment
 * and module nodes report the end inside OnBegin, the table node asks again at each OnExecute, and
 * the login node ends at its first one. The process itself only holds the queue back during the
 * frame it started in.
 */
#include "game/flow/start/StartProcessModule.h"

#include <memory>
#include <string>

#include "game/flow/app/GameMgr.h"
#include "framework/data/config/AppConfig.h"
#include "framework/core/log/Log.h"
#include "framework/core/math/RandomHelper.h"
#include "game/flow/modules/ColorModule.h"
#include "game/flow/modules/CommonResModule.h"
#include "game/flow/modules/InputModule.h"
#include "game/flow/modules/TableModule.h"
#include "game/flow/modules/UIDataModule.h"
#include "framework/data/resources/ResMgr.h"
#include "platform/scene/TypeName.h"
#include "platform/scene/World.h"
#include "game/flow/standins/AdsMgr.h"
#include "platform/text/DateTime.h"
#include "game/flow/tutorial/TutorialSeam.h"

namespace Tambro::Game {

namespace {

template <class Node>
void LogNode() {
    // The name comes from the template argument, so a node has to pass its own class.
    Ostra::Log::i("ExecuteNode:" + std::string(Hostrun::TypeNameOf<Node>()));
}

}  // namespace

// The steps run in the order appended: the modules of the third step are added only once the
// tables are loaded.
void StartProcessModule::InitExechuteContainer() {
    Append(std::make_unique<InitEnvironmentNode>());
    Append(std::make_unique<LoadTableNode>());
    Append(std::make_unique<InitModuleNode>());
    Append(std::make_unique<LoginNode>());
}

void StartProcessModule::OnComStart() {
    m_StartFrame = Hostrun::World::Current()->frameCount();
    AbstractStartProcess::OnComStart();
}

void StartProcessModule::OnFrame() {
    // Started in frame 7, a call still in frame 7 returns here; frame 8 is the first to reach the
    // steps.
    if (Hostrun::World::Current()->frameCount() == m_StartFrame) return;
    AbstractStartProcess::OnFrame();
}

void InitEnvironmentNode::OnBegin() {
    LogNode<InitEnvironmentNode>();
    Ostra::ResMgr::S()->InitResMgr();
    if (Ostra::AppConfig* config = Ostra::AppConfig::S()) config->InitAppConfig();
    // The local clock's ticks, cut to 32 bits.
    Ostra::RandomHelper::seed = static_cast<int32_t>(static_cast<uint32_t>(Hostrun::LocalNowTicks()));
    isFinish(true);
}

void LoadTableNode::OnBegin() {
    LogNode<LoadTableNode>();
    m_TableModule = GameMgr::S()->AddCom<TableModule>();
}

// A null module counts as not loaded, so the step waits instead of dereferencing it.
void LoadTableNode::OnExecute() { isFinish(m_TableModule && m_TableModule->isTableLoadFinish()); }

void InitModuleNode::OnBegin() {
    LogNode<InitModuleNode>();
    Ostra::AdsMgr::S().InitAllAdData();
    GameMgr* game = GameMgr::S();
    game->AddCom<UIDataModule>();
    game->AddCom<InputModule>();
    game->AddCom<CommonResModule>();
    if (ITutorialSeam* tutorial = ITutorialSeam::Installed())
        if (std::unique_ptr<Ostra::ICom> guide = tutorial->NewGuideModule()) game->AddCom(std::move(guide));
    ColorModule::S().Init();
    isFinish(true);
}

void LoginNode::OnExecute() {
    LogNode<LoginNode>();
    isFinish(true);
}

}  // namespace Tambro::Game
