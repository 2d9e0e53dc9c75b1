#pragma once
// Test support of the screens' tests: the game started from the built
// package with the real battle and screens, a battle started through the
// scene flow, the scripted pointer tapping what the screens show, and
// screenshots drawn by the software renderer. Not for the program itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "framework/ui/panels/UIMgr.h"
#include "framework/ui/root/UIRoot.h"
#include "framework/ui/toast/FloatMessage.h"
#include "game/battle/manager/BattleMgr.h"
#include "game/battle/rules/BattleData.h"
#include "game/battle/units/Basement.h"
#include "game/battle/units/EnemySolider.h"
#include "game/battle/units/PlayerSolider.h"
#include "game/flow/standins/AdsMgr.h"
#include "game/flow/standins/LaterSubsystems.h"
#include "game/flow/testing/GameBootFixture.h"
#include "game/screens/battle/GamingPanel.h"
#include "game/screens/start/ScreensStart.h"
#include "platform/render/SceneRenderer.h"
#include "platform/testing/AssetTestSupport.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"

namespace Tambro::Game::Testing {

class ScreensFixture : public GameBootFixture {
protected:
    ScreensFixture() {
        StartScreens();
        Ostra::AdsMgr& ads = Ostra::AdsMgr::S();
        ads.rewardAnswer = Ostra::AdsMgr::RewardAnswer::Shown;
        ads.rewardRequests.clear();
        ads.interRequests.clear();
        TestGuideMgr::S().requests.clear();
    }

    static GameData& Record() { return *PlayerInfoMgr::data(); }
    // The battle being played, or null.
    BattleData* Battle() const {
        BattleMgr* mgr = world.FindBehaviour<BattleMgr>();
        return mgr ? mgr->data() : nullptr;
    }
    template <class P>
    static P* Panel(UIID id) {
        return dynamic_cast<P*>(UI().FindPanel(id));
    }
    static GamingPanel* Hud() { return Panel<GamingPanel>(UIID::GamingPanel); }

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

    // The scripted pointer: a press and a release over the scenit's place
    // on the screen, each in a frame of its own.
    void Tap(const Hostrun::Scenit* target) {
        ASSERT_TRUE(target);
        const Hostrun::Vec2 at =
            Hostrun::RectUtility::WorldToScreenPoint(UI().uiRoot()->uiCamera(), target->position());
        world.input().MouseDown(at);
        Frames(1);
        world.input().MouseUp(at);
        Frames(1);
    }
    template <class B>
    void Tap(const Hostrun::Handle<B>& part) {
        ASSERT_TRUE(part.get());
        Tap(part->scenit());
    }
    // Frames of real and game time until the time scale is `scale` (a
    // panel's show or hide has played), at most 2 s.
    bool UntilTimeScale(float scale) {
        return StepUntil([scale] { return Hostrun::Clock::TimeScale() == scale; }, 120);
    }
    static std::string TextOf(const Hostrun::Handle<Hostrun::UiText>& text) { return text ? text->text() : ""; }
    // The number after the "x" of a text such as "x12".
    static int32_t Amount(const Hostrun::Handle<Hostrun::UiText>& text) {
        const std::string t = TextOf(text);
        return t.size() > 1 ? std::atoi(t.c_str() + 1) : 0;
    }
    // The texts of the toasts on screen.
    static std::set<std::string> Toasts() {
        std::set<std::string> out;
        if (Ostra::AbstractPanel* panel = UI().FindPanel(Ostra::EngineUI::FloatMessagePanel))
            for (Hostrun::UiText* t : panel->scenit()->GetBehavioursInChildren<Hostrun::UiText>())
                if (!t->text().empty()) out.insert(t->text());
        return out;
    }

    // The frame drawn off screen as a PNG, into $TAMBRO_SCREENSHOTS when set
    // (to be looked at), else into the test's own folder; answers how many
    // colours it holds (up to 256).
    size_t Screenshot(const std::string& name) {
        std::string error;
        auto renderer = Hostrun::SceneRenderer::Offscreen(Hostrun::Screen::width(), Hostrun::Screen::height(), &error);
        EXPECT_TRUE(renderer) << error;
        if (!renderer) return 0;
        renderer->Render(world);
        const char* dir = std::getenv("TAMBRO_SCREENSHOTS");
        const std::string path = (dir && *dir ? std::string(dir) : shots.path()) + "/" + name + ".png";
        EXPECT_TRUE(renderer->SavePng(path, &error)) << error;
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(renderer->ReadPixels(rgba, &error)) << error;
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 3 < rgba.size() && colours.size() < 256; i += 4)
            colours.insert(uint32_t(rgba[i]) << 16 | uint32_t(rgba[i + 1]) << 8 | rgba[i + 2]);
        return colours.size();
    }

    Hostrun::Testing::TempFolder shots;
};

}  // namespace Tambro::Game::Testing
