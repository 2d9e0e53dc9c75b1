#pragma once
// Test support for the game's start-up and flow: a world that starts the game
// from the built package in a fresh persistent folder, with the framework's
// process-wide state (panel registry, tables, save record, build settings)
// set back around each test, and helpers that step frames until something
// happened. Not for the program itself.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/flow/app/GameLibrary.h"
#include "game/flow/app/GameMgr.h"
#include "framework/core/app/MonoSingleton.h"
#include "platform/assets/BuiltIns.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "framework/core/files/FileMgr.h"
#include "framework/core/files/FilePath.h"
#include "game/flow/sceneflow/SceneLogicMgr.h"
#include "game/flow/gameplay/GameplayMgr.h"
#include "game/flow/ids/UIID.h"
#include "platform/io/Paths.h"
#include "platform/log/EngineLog.h"
#include "framework/ui/panels/UIData.h"
#include "framework/ui/panels/UIMgr.h"
#include "game/battle/render/BattleViewTypes.h"
#include "game/screens/battle/BattleScreens.h"
#include "game/flow/save/PlayerInfoMgr.h"
#include "framework/data/saves/DataTestSupport.h"
#include "platform/scene/World.h"
#include "framework/core/threads/MainThreadHandler.h"
#include "platform/androidplugins/AndroidPluginsStandIn.h"
#include "framework/data/tables/TableConfig.h"
#include "game/flow/testing/GameTableTestSupport.h"
#include "game/flow/testing/RecordingBattle.h"
#include "game/flow/panels/PlaceholderPanel.h"
#include "platform/scene/Registry.h"

namespace Tambro::Game::Testing {

// The screens' panels that the package's templates name, for test programs
// that do not link the screens: placeholders under their type names. A
// program that started the screens first keeps the real ones.
struct HomePanelStandIn : PlaceholderPanel {};
struct OfflinePanelStandIn : PlaceholderPanel {};

inline void AllowScreensStandIns() {
    auto& registry = Hostrun::Registry<Hostrun::Behaviour>::Global();
    if (!registry.Contains("HomePanel")) registry.Add<HomePanelStandIn>("HomePanel");
    if (!registry.Contains("OfflinePanel")) registry.Add<OfflinePanelStandIn>("OfflinePanel");
}

// Log lines with the frame they were written in (main thread only).
class FrameLog {
public:
    struct Line {
        Hostrun::LogKind kind;
        std::string text;
        uint64_t frame;
    };
    FrameLog() {
        m_Id = Hostrun::EngineLog::AddMainThreadListener([this](const Hostrun::LogEntry& e) {
            Hostrun::World* w = Hostrun::World::Current();
            m_Lines.push_back({e.kind, e.text, w ? w->frameCount() : 0});
        });
    }
    ~FrameLog() { Hostrun::EngineLog::RemoveListener(m_Id); }
    FrameLog(const FrameLog&) = delete;

    const std::vector<Line>& lines() const { return m_Lines; }
    // The first line with exactly this text, or null.
    const Line* Find(const std::string& text) const {
        for (const Line& l : m_Lines)
            if (l.text == text) return &l;
        return nullptr;
    }
    std::vector<std::string> Texts(Hostrun::LogKind kind) const {
        std::vector<std::string> out;
        for (const Line& l : m_Lines)
            if (l.kind == kind) out.push_back(l.text);
        return out;
    }

private:
    int m_Id = 0;
    std::vector<Line> m_Lines;
};

class GameBootFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    GameBootFixture() { GameLibrary::RegisterScenes(); }

    // Frames of `dt` (game and real) until `done`, at most `frames`; the
    // table reader's thread gets wall-clock time between frames. True when
    // done came.
    bool StepUntil(const std::function<bool()>& done, int frames = 100000, double dt = kFrame) {
        return StepUntil(done, frames, dt, dt);
    }
    bool StepUntil(const std::function<bool()>& done, int frames, double gameDt, double realDt) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            world.Step(gameDt, realDt);
            if (std::chrono::steady_clock::now() > deadline) break;
            std::this_thread::yield();
        }
        return done();
    }
    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) world.Step(dt);
    }
    // The Android plugins' Java side, installed by the game's start: it
    // grants every permission, at once, unless the test holds its answers.
    static Hostrun::AndroidPluginsStandIn& Plugins() { return Hostrun::AndroidPluginsStandIn::Current(); }
    // Requests wait for AnswerPermissions.
    static void HoldPermissionAnswers() { Plugins().HoldAnswers(true); }
    // The held requests answered on the plugin's thread, and the answers
    // handed over in the main-thread queue run now, without a frame.
    static void AnswerPermissions() {
        Plugins().AnswerHeld();
        RunMainThreadQueue();
    }
    static void RunMainThreadQueue() { Ostra::MainThreadHandler::S()->taskLoop()->OnceLoop(); }

    static GameMgr* Game() { return GameMgr::S(); }
    GameplayMgr* Gameplay() const { return world.FindBehaviour<GameplayMgr>(); }
    SceneLogicMgr* Scenes() const { return world.FindBehaviour<SceneLogicMgr>(); }
    static Ostra::UIMgr& UI() { return *Ostra::UIMgr::S(); }
    static bool IsOpen(UIID id) { return Ostra::UIMgr::S()->FindPanel(id) != nullptr; }
    bool AtHome() const {
        SceneLogicMgr* s = Scenes();
        return s && !s->loading() && s->CurSceneEnum() == SceneEnum::Home && world.activeScene() == "Home";
    }
    // The whole start, up to the home scene with its screen open.
    bool BootToHome() {
        GameLibrary::Boot();
        return StepUntil([this] { return AtHome(); });
    }
    // Save files in the persistent folder's "cache/".
    std::vector<std::string> SaveFiles() const {
        std::vector<std::string> out;
        const std::filesystem::path cache = std::filesystem::path(folder.path()) / "cache";
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(cache, ec)) out.push_back(e.path().filename());
        return out;
    }

private:
    // Process-wide state set before the world is made and set back after it
    // has gone (its table reader's thread with it).
    struct ProcessState {
        ProcessState() {
            Hostrun::EngineLog::SetEcho(false);
            Hostrun::Paths::SetPackageFile(TAMBRO_TEST_PACKAGE);
            Hostrun::BuiltIns::SetFolder("");
            Ostra::FilePath::ForgetCachedPaths();
            Ostra::FileMgr::ResetInstance();
            Ostra::MonoSingleton::isApplicationQuit(false);
            Hostrun::Device::SetSystemLanguage(Hostrun::SystemLanguage::English);
            Hostrun::Device::SetInternetReachability(Hostrun::NetworkReachability::ReachableViaLocalAreaNetwork);
            GameLibrary::Start();
            RegisterBattleViewTypes();  // the home scene opens the battle's world UI panel
            RegisterBattleScreens();    // and the battle scene the HUD
            AllowScreensStandIns();
            Reset();
        }
        ~ProcessState() {
            Reset();
            Hostrun::Paths::SetPackageFile("");
            Hostrun::BuiltIns::SetFolder("");
            Ostra::FileMgr::ResetInstance();
            Hostrun::Device::SetSystemLanguage(std::nullopt);
            Hostrun::Device::SetInternetReachability(Hostrun::NetworkReachability::ReachableViaLocalAreaNetwork);
            Hostrun::EngineLog::SetEcho(true);
        }
    };

protected:
    Ostra::Testing::TempPersistentFolder folder;
    ProcessState state;
    FrameLog log;
    RecordingBattle battle;
    Hostrun::World world;

private:
    static void Reset() {
        Ostra::UIDataTable::Reset();
        Ostra::PanelData::PREFIX_PATH.clear();
        Ostra::PageData::PREFIX_PATH.clear();
        PlayerInfoMgr::ForgetForTests();
        PlayerInfoMgr::SetGameplay(nullptr);
        PlayerInfoMgr::dataDirtyRecorder.SetIsDirty(false);
        ClearGameTables();
        Ostra::TableConfig::preLoadTableArray.clear();
        Ostra::TableConfig::delayLoadTableArray.clear();
        GameplayMgr::buildSettings = {};
    }
};

}  // namespace Tambro::Game::Testing
