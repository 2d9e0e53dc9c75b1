#include "start/StartProcessModule.h"

#include <memory>
#include <string>

#include "app/GameMgr.h"
#include "config/AppConfig.h"
#include "log/Log.h"
#include "math/RandomHelper.h"
#include "modules/ColorModule.h"
#include "modules/CommonResModule.h"
#include "modules/InputModule.h"
#include "modules/TableModule.h"
#include "modules/UIDataModule.h"
#include "resources/ResMgr.h"
#include "scene/TypeName.h"
#include "scene/World.h"
#include "standins/AdsMgr.h"
#include "standins/GuideModule.h"
#include "text/DateTime.h"

namespace Tambro::Game {

namespace {

template <class Node>
void LogNode() {
    Ostra::Log::i("ExecuteNode:" + std::string(Hostrun::TypeNameOf<Node>()));
}

}  // namespace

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

void LoadTableNode::OnExecute() { isFinish(m_TableModule && m_TableModule->isTableLoadFinish()); }

void InitModuleNode::OnBegin() {
    LogNode<InitModuleNode>();
    Ostra::AdsMgr::S().InitAllAdData();
    GameMgr* game = GameMgr::S();
    game->AddCom<UIDataModule>();
    game->AddCom<InputModule>();
    game->AddCom<CommonResModule>();
    game->AddCom<GuideModule>();
    ColorModule::S().Init();
    isFinish(true);
}

void LoginNode::OnExecute() {
    LogNode<LoginNode>();
    isFinish(true);
}

}  // namespace Tambro::Game
