#pragma once
// Test support for the screens: the game started from the built package as
// the executable starts it (the game's and the screens' start sequences),
// with a save record written beforehand, a scripted pointer that taps
// scenits where they are on the screen, and screenshots. The network-time
// server is a closed loopback port unless a test points it elsewhere, and the
// rewarded-video stand-in and the recorded hint requests start empty. RealBattleFixture
// plays the real battle instead of the recording one, with battles started
// through the scene flow. Not for the program.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/data/saves/SerializeHelper.h"
#include "framework/ui/panels/UIMgr.h"
#include "framework/ui/toast/FloatMessage.h"
#include "game/battle/manager/BattleMgr.h"
#include "game/battle/rules/BattleData.h"
#include "game/battle/units/Basement.h"
#include "game/battle/units/EnemySolider.h"
#include "game/battle/units/PlayerSolider.h"
#include "game/battle/seams/BattleSeams.h"
#include "game/battle/start/BattleStart.h"
#include "game/flow/sceneflow/BattleSeam.h"
#include "framework/ui/root/UIRoot.h"
#include "game/flow/app/GameLibrary.h"
#include "game/flow/net/TimeUtil.h"
#include "game/flow/save/GameData.h"
#include "game/flow/save/PlayerInfoMgr.h"
#include "game/flow/standins/AdsMgr.h"
#include "game/flow/testing/GameBootFixture.h"
#include "game/flow/testing/RecordingHints.h"
#include "game/screens/battle/GamingPanel.h"
#include "game/screens/start/ScreensStart.h"
#include "platform/pointer/PointerRouter.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"

namespace Tambro::Game::Testing {

// Before the game's test fixture: the real screens, so that it adds no
// stand-ins for them.
struct ScreensStarted {
    ScreensStarted() {
        GameLibrary::Start();
        StartScreens();
    }
};

// A loopback port that nothing listens on: connections are refused at once.
inline uint16_t ClosedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// A time server that accepts and says nothing, holding each connection until
// Release; it notices when a client gives up and closes its end.
class HoldingServer {
public:
    HoldingServer() {
        m_Listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
        if (::bind(m_Listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_Listen, 8) != 0)
            throw std::runtime_error("holding server");
        socklen_t len = sizeof a;
        ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&a), &len);
        m_Port = ntohs(a.sin_port);
        m_Thread = std::thread([this] { Serve(); });
    }
    ~HoldingServer() {
        m_Stop = true;
        m_Thread.join();
        Release();
        ::close(m_Listen);
    }
    HoldingServer(const HoldingServer&) = delete;
    HoldingServer& operator=(const HoldingServer&) = delete;

    uint16_t port() const { return m_Port; }
    int accepted() const { return m_Accepted; }
    bool clientGaveUp() const { return m_ClientGaveUp; }
    // Closes the held connections: their clients read an empty reply.
    void Release() {
        std::lock_guard lock(m_Lock);
        for (int fd : m_Held) ::close(fd);
        m_Held.clear();
    }

private:
    void Serve() {
        while (!m_Stop) {
            std::vector<pollfd> fds{{m_Listen, POLLIN, 0}};
            {
                std::lock_guard lock(m_Lock);
                for (int fd : m_Held) fds.push_back({fd, POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), 10) <= 0) continue;
            if (fds[0].revents & POLLIN) {
                const int fd = ::accept4(m_Listen, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) {
                    std::lock_guard lock(m_Lock);
                    m_Held.push_back(fd);
                    ++m_Accepted;
                }
            }
            std::lock_guard lock(m_Lock);
            for (size_t i = 1; i < fds.size(); ++i) {
                char byte;
                if ((fds[i].revents & (POLLIN | POLLHUP)) &&
                    std::find(m_Held.begin(), m_Held.end(), fds[i].fd) != m_Held.end() &&
                    ::recv(fds[i].fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
                    m_ClientGaveUp = true;
            }
        }
    }

    int m_Listen = -1;
    uint16_t m_Port = 0;
    std::mutex m_Lock;
    std::vector<int> m_Held;  // under m_Lock
    std::atomic<int> m_Accepted{0};
    std::atomic<bool> m_ClientGaveUp{false};
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
};

class ScreensFixture : protected ScreensStarted, public GameBootFixture {
protected:
    ScreensFixture() {
        PointTimeServerAt(ClosedLoopbackPort());
        Ostra::AdsMgr::S().ResetForTests();
    }
    ~ScreensFixture() override {
        TimeUtil::ResetServer();
        Ostra::AdsMgr::S().ResetForTests();
    }

    static void PointTimeServerAt(uint16_t port, int timeoutMs = 300) {
        TimeUtil::SetServer({.host = "127.0.0.1", .port = port, .connectTimeoutMs = timeoutMs,
                             .readTimeoutMs = timeoutMs});
    }

    // A player past the first battle: stage 1, level 1, soldier 0 in slot 1,
    // the UTC offset known, nothing signed.
    static GameData ReturningPlayer() {
        GameData record;
        record.strCoins = "0";
        record.isNewPlayer = false;
        record.savedUtcOffset = 0;
        record.solidersDatas.chooseSoliders = {0};
        return record;
    }
    // The record the start will load, as an earlier run left it.
    static void WriteRecord(const GameData& record) {
        ASSERT_TRUE(Ostra::SerializeHelper::SerializeJson(PlayerInfoMgr::dataFilePath(), &record, true));
    }
    static GameData& Record() { return *PlayerInfoMgr::data(); }

    // The whole start with `record`, up to the home scene with its screen
    // and coin bar open.
    bool BootWith(const GameData& record) {
        WriteRecord(record);
        return BootToHome() && StepUntil([] { return IsOpen(UIID::HomePanel) && IsOpen(UIID::TopBasePanel); }, 30);
    }

    template <class T>
    static T* Open(UIID id) {
        return dynamic_cast<T*>(UI().FindPanel(id));
    }
    static GamingPanel* Hud() { return Open<GamingPanel>(UIID::GamingPanel); }
    // The scenit at `path` under the open panel of `id`, or null.
    static Hostrun::Scenit* Find(UIID id, const std::string& path) {
        Ostra::AbstractPanel* panel = UI().FindPanel(id);
        return panel ? panel->scenit()->FindPath(path) : nullptr;
    }

    // Where a scenit's rectangle has its centre on the screen, in pixels.
    static Hostrun::Vec2 ScreenPoint(const Hostrun::Scenit& s) {
        const auto corners = Hostrun::RectTransform::Of(&s)->WorldCorners();
        const Hostrun::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
        return Hostrun::RectUtility::WorldToScreenPoint(UI().uiRoot()->uiCamera(), centre);
    }
    // A press and a release over the scenit, each in its own frame.
    void Tap(const Hostrun::Scenit* s) {
        ASSERT_TRUE(s);
        const Hostrun::Vec2 at = ScreenPoint(*s);
        world.input().MouseDown(at);
        world.Step(kFrame);
        world.input().MouseUp(at);
        world.Step(kFrame);
    }
    void Tap(UIID id, const std::string& path) { Tap(Find(id, path)); }
    template <class B>
    void Tap(const Hostrun::Handle<B>& part) {
        ASSERT_TRUE(part.get());
        Tap(part->scenit());
    }
    // A drag over a few frames that moves what it drags from `from` to `to`:
    // the press comes a little before `from`, so that the drag has begun
    // there (past the router's threshold).
    void Drag(Hostrun::Vec2 from, Hostrun::Vec2 to, int steps = 6) {
        const Hostrun::Vec2 way = to - from;
        const float length = std::sqrt(way.x * way.x + way.y * way.y);
        const float lead = static_cast<float>(Hostrun::PointerRouter::current()->pixelDragThreshold + 1);
        world.input().MouseDown(length > 0 ? from - way * (lead / length) : from);
        world.Step(kFrame);
        world.input().MouseMove(from);
        world.Step(kFrame);
        for (int i = 1; i <= steps; ++i) {
            world.input().MouseMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            world.Step(kFrame);
        }
        world.input().MouseUp(to);
        world.Step(kFrame);
    }

    // The texts of the toasts on the screen now.
    static std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        if (Ostra::AbstractPanel* panel = UI().FindPanel(Ostra::EngineUI::FloatMessagePanel))
            for (Hostrun::UiText* text : panel->scenit()->GetBehavioursInChildren<Hostrun::UiText>())
                if (!text->text().empty()) out.push_back(text->text());
        return out;
    }
    // Whether a toast with that text showed within a few frames.
    bool Toasted(const std::string& text) {
        return StepUntil([&] {
            for (const std::string& t : Toasts())
                if (t == text) return true;
            return false;
        }, 20);
    }
    static bool Active(const Hostrun::Scenit* s) { return s && s->activeInHierarchy(); }
    static std::string TextOf(const Hostrun::Handle<Hostrun::UiText>& text) { return text ? text->text() : ""; }
    // The number after the "x" of a text such as "x12".
    static int32_t Amount(const Hostrun::Handle<Hostrun::UiText>& text) {
        const std::string t = TextOf(text);
        return t.size() > 1 ? std::atoi(t.c_str() + 1) : 0;
    }

    // Lets the panels' show animations end.
    void Settle(double seconds = 0.5) {
        for (double t = 0; t < seconds; t += kFrame) world.Step(kFrame);
    }

    // Where a screenshot named `name` goes: $TAMBRO_SCREENSHOTS when set,
    // else the build folder's screenshots/, to be looked at.
    static std::string Shot(const std::string& name) {
        const char* env = std::getenv("TAMBRO_SCREENSHOTS");
        const std::string dir = env && *env ? env : TAMBRO_SCREENSHOT_DIR;
        std::filesystem::create_directories(dir);
        return dir + "/" + name;
    }
    // The frame drawn off screen into `path`; the number of colours it holds
    // (up to 100).
    size_t Screenshot(const std::string& path) {
        std::string error;
        // One renderer for the test, so that pictures are prepared once.
        if (!m_Renderer)
            m_Renderer = Hostrun::SceneRenderer::Offscreen(Hostrun::Screen::width(), Hostrun::Screen::height(), &error);
        Hostrun::SceneRenderer* renderer = m_Renderer.get();
        EXPECT_TRUE(renderer) << error;
        if (!renderer) return 0;
        renderer->Render(world);
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(renderer->ReadPixels(rgba, &error)) << error;
        EXPECT_TRUE(renderer->SavePng(path, &error)) << error;
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 3 < rgba.size() && colours.size() < 100; i += 4)
            colours.insert(uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
        return colours.size();
    }

    // The screens' hint requests, kept in place of the tutorial.
    RecordingHints hints;

private:
    std::unique_ptr<Hostrun::SceneRenderer> m_Renderer;
};

// The screens over the real battle, which the scene flow starts.
class RealBattleFixture : public ScreensFixture {
protected:
    RealBattleFixture() { StartBattle(); }
    ~RealBattleFixture() override {
        IBattleSeam::Install(nullptr);
        BattleSeams::InstallScreens(nullptr);
        BattleSeams::InstallEffects(nullptr);
        BattleSeams::InstallHpBars(nullptr);
    }

    // The battle being played, or null.
    BattleData* Battle() const {
        BattleMgr* mgr = world.FindBehaviour<BattleMgr>();
        return mgr ? mgr->data() : nullptr;
    }

    // From a fresh start to `level` of a player who is not new, with the
    // deployment slots `slots`, through the home scene and the scene flow.
    bool StartLevel(int32_t level, std::vector<int32_t> slots = {0}, bool endless = false) {
        if (!BootToHome()) return false;
        GameData& record = Record();
        record.isNewPlayer = false;
        record.currentLevel = level;
        record.solidersDatas.chooseSoliders = std::move(slots);
        Scenes()->ChangeScene(SceneEnum::Game, false, {Hostrun::Boxed(endless)});
        return StepUntil([this] {
            return !Scenes()->loading() && Scenes()->CurSceneEnum() == SceneEnum::Game && Battle() && Hud() &&
                   !IsOpen(UIID::LoadingPanel);
        });
    }
    // Frames of real and game time until the time scale is `scale` (a
    // panel's show or hide has played), at most 2 s.
    bool UntilTimeScale(float scale) {
        return StepUntil([scale] { return Hostrun::Clock::TimeScale() == scale; }, 120);
    }
};

}  // namespace Tambro::Game::Testing
