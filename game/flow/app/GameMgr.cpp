/*
 * Runs the start of play through a single counter. Creation hooks the permission event on the bus,
 * waking opens the logo panel, and the actor's start adds the start process; each of these later
 * reports through its own callback, which adds one and tries the gate. The tall-screen fit stands
 * apart from that counter and changes only the UI root's panel rect.
 */
#include "game/flow/app/GameMgr.h"

#include "platform/device/Screen.h"
#include "framework/core/events/EventSystem.h"
#include "game/flow/gameplay/GameplayMgr.h"
#include "game/flow/ids/UIID.h"
#include "framework/core/log/Log.h"
#include "game/flow/modules/UIDataModule.h"
#include "framework/ui/panels/UIMgr.h"
#include "framework/ui/root/UIRoot.h"
#include "game/flow/start/StartProcessModule.h"
#include "game/flow/tables/Define.h"
#include "platform/ui/RectTransform.h"

namespace Tambro::Game {

namespace {
// Registration and removal both build their listener here, so they name the same method on the
// same object.
Ostra::OnEvent PermissionListener(GameMgr* mgr) {
    return Ostra::OnEvent::Bind<&GameMgr::OnPemissionCallBack>(mgr);
}
}  // namespace

GameMgr* GameMgr::S() {
    if (GameMgr* mgr = s_Instance.get()) return mgr;
    return Ostra::MonoSingleton::CreateMonoSingleton<GameMgr>(&s_Instance);
}

void GameMgr::OnSingletonInit() {
    Ostra::EventSystem::S().Register(Ostra::SDKEventID::OnPemissionCallBack, PermissionListener(this));
    m_PermissionRegistered = true;
}

void GameMgr::OnActorAwake() { ShowLogoPanel(); }

void GameMgr::OnActorStart() {
    auto* process = AddMonoCom<StartProcessModule>();
    process->SetFinishListener(Ostra::Run<>(this, &GameMgr::OnStartProcessFinish));
}

// The flag limits removal to a listener that was registered, and clearing it makes a repeated call
// harmless.
void GameMgr::OnActorDestroy() {
    // For the whole run in the game; a test's world ends before the bus does.
    if (m_PermissionRegistered)
        Ostra::EventSystem::S().UnRegister(Ostra::SDKEventID::OnPemissionCallBack, PermissionListener(this));
    m_PermissionRegistered = false;
}

void GameMgr::InitGameMgr() {
    Ostra::Log::i("Init[GameMgr]");
    AppropriateLongScreen();
}

void GameMgr::AppropriateLongScreen() {
    // Divided as floats: 1080 by 2400 gives 2.22 and is fitted, 1080 by 2160 gives exactly 2 and
    // is left alone.
    const float ratio = static_cast<float>(Hostrun::Screen::height()) / static_cast<float>(Hostrun::Screen::width());
    if (ratio <= 2) return;
    Ostra::UIRoot* root = Ostra::UIMgr::S()->uiRoot();
    Hostrun::RectTransform* rect = root ? Hostrun::RectTransform::Of(root->panelRoot()) : nullptr;
    if (!rect) return;
    // Sets the top offset instead of subtracting from it, so repeated calls do not add up.
    rect->SetOffsetMax({rect->offsetMax().x, -static_cast<float>(Define::LONG_SCREEN_OFFSET_TOP)});
}

void GameMgr::ShowLogoPanel() {
    UIDataModule::RegisterStaticPanel();
    const Ostra::Run<> done(Hostrun::Guarded(this, &GameMgr::OnLogoPanelFinish));
    Ostra::UIMgr::S()->OpenTopPanel(UIID::LogoPanel, nullptr, {Hostrun::Boxed::Of(done)});
}

void GameMgr::OnLogoPanelFinish() {
    ++m_GameplayInitSchedule;
    TryStartGameplay();
}

void GameMgr::OnStartProcessFinish() {
    ++m_GameplayInitSchedule;
    TryStartGameplay();
}

void GameMgr::OnPemissionCallBack(int32_t /*key*/, std::span<const Hostrun::Boxed> /*args*/) {
    ++m_GameplayInitSchedule;
    TryStartGameplay();
}

void GameMgr::TryStartGameplay() {
    // The count does not tell the sources apart, so the gate relies on each completing once: 1 and
    // 2 return, 3 goes on.
    if (m_GameplayInitSchedule < kGateCompletions) return;
    if (GameplayMgr* gameplay = GameplayMgr::S()) gameplay->InitGameplay();
}

}  // namespace Tambro::Game
