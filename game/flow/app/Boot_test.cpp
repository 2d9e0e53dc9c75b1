// The game's start from its first scene: the start lines and their frames,
// the three-completion gate, the tall-screen fit, the logo's tips, the
// language gate and the way to the home scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/device/Screen.h"
#include "framework/data/i18n/I18Mgr.h"
#include "game/flow/ids/UIID.h"
#include "game/flow/panels/LogoPanel.h"
#include "framework/ui/root/UIRoot.h"
#include "platform/scene/Scenit.h"
#include "game/flow/start/StartProcessModule.h"
#include "game/flow/testing/GameBootFixture.h"
#include "platform/ui/RectTransform.h"

namespace Tambro::Game {
namespace {

using Testing::GameBootFixture;

class BootTest : public GameBootFixture {
protected:
    LogoPanel* Logo() { return dynamic_cast<LogoPanel*>(UI().FindPanel(UIID::LogoPanel)); }
    // The module is a component of the game manager only while the start runs; its absence is the
    // sign that the start has ended.
    bool StartProcessRunning() { return Game()->GetCom<StartProcessModule>() != nullptr; }
    // Frames without time until the start process has ended: the logo's
    // show time does not pass meanwhile.
    void EndStartProcess() { ASSERT_TRUE(StepUntil([this] { return !StartProcessRunning(); }, 5000, 0, 0)); }
    // One frame two seconds later: the logo's show time is over.
    void EndLogoShowTime() {
        // The logo can be the first, second or third completion, so the wait is for one more than
        // before, not for a fixed number. Three frames are too few for the start process to finish
        // meanwhile.
        const int before = Game()->gameplayInitSchedule();
        ASSERT_TRUE(StepUntil([&] { return Game()->gameplayInitSchedule() > before; }, 3, 0, 2.0));
    }
};

TEST_F(BootTest, StartLinesComeInOrderAndTheProcessEndsNoEarlierThanFourFramesAfterItsFirstStep) {
    HoldPermissionAnswers();  // the gate stays shut: only the start runs
    GameLibrary::Boot();
    world.Step(0, 0);
    // Until the module step, only the logo and the splash panels are known.
    EXPECT_TRUE(Ostra::UIDataTable::Get(UIID::SplashPanel));
    EXPECT_FALSE(Ostra::UIDataTable::Get(UIID::HomePanel));
    EndStartProcess();

    const std::vector<std::string> expected = {"Init[ApplicationMgr]",
                                               "Init[GameMgr]",
                                               "ExecuteNode:InitEnvironmentNode",
                                               "ExecuteNode:LoadTableNode",
                                               "ExecuteNode:InitModuleNode",
                                               "ExecuteNode:LoginNode",
                                               "#BaseStartProcess: OnAllExecuteNodeEnd"};
    std::vector<std::string> order;
    // Other lines in between are ignored, but a start line logged twice would be collected twice
    // and fail the comparison.
    for (const auto& line : log.lines())
        if (std::find(expected.begin(), expected.end(), line.text) != expected.end()) order.push_back(line.text);
    ASSERT_EQ(order, expected);
    std::vector<uint64_t> frames;
    for (const std::string& text : expected) frames.push_back(log.Find(text)->frame);
    // At most one step passes per frame, the first not in the frame it began.
    for (size_t i = 3; i < 6; ++i) EXPECT_GT(frames[i], frames[i - 1]) << expected[i];
    // Four steps at one per frame take frames f to f + 3 at best, and the end may come no earlier
    // than the frame after, f + 4.
    EXPECT_GE(frames[6], frames[2] + 4);

    EXPECT_TRUE(Ostra::UIDataTable::Get(UIID::HomePanel));
    // The one completion is the start process: no time has passed for the logo, and the permission
    // answers are held.
    EXPECT_EQ(Game()->gameplayInitSchedule(), 1);
    EXPECT_FALSE(Gameplay()) << "one completion of three";
    // Every start-up table and asset loaded without a complaint.
    EXPECT_EQ(log.Texts(Hostrun::LogKind::Error), std::vector<std::string>{});
    EXPECT_EQ(log.Texts(Hostrun::LogKind::Warning), std::vector<std::string>{});
}

enum class Completion { Logo, Process, Permission };
using Order = std::array<Completion, 3>;

std::vector<Order> AllOrders() {
    // next_permutation only walks upwards and stops after the highest order, so it must start from
    // the lowest. The enum's declaration order makes this array the lowest, and all 3 * 2 * 1 = 6
    // orders come out; reordering the enumerators without reordering this array would lose some.
    Order order = {Completion::Logo, Completion::Process, Completion::Permission};
    std::vector<Order> all;
    do all.push_back(order);
    while (std::next_permutation(order.begin(), order.end()));
    return all;
}

class GateTest : public BootTest, public ::testing::WithParamInterface<Order> {};

TEST_P(GateTest, OpensAtTheThirdCompletion) {
    HoldPermissionAnswers();
    GameLibrary::Boot();
    world.Step(0, 0);
    const Order& order = GetParam();
    // Each pass makes one completion happen and checks that the counter went up by exactly one,
    // whatever the order. Gameplay is looked for before each completion, the last time after two
    // of them, so it must be the third that makes it.
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_FALSE(Gameplay()) << "after " << i << " completions";
        switch (order[i]) {
            case Completion::Logo: EndLogoShowTime(); break;
            case Completion::Process: EndStartProcess(); break;
            case Completion::Permission: AnswerPermissions(); break;
        }
        EXPECT_EQ(Game()->gameplayInitSchedule(), static_cast<int>(i) + 1);
    }
    ASSERT_TRUE(Gameplay());
    EXPECT_TRUE(Gameplay()->gameplayStarted());
    EXPECT_FALSE(IsOpen(UIID::LogoPanel));
    EXPECT_TRUE(IsOpen(UIID::LoadingPanel)) << "the way to the home scene began";
}

INSTANTIATE_TEST_SUITE_P(SixOrders, GateTest, ::testing::ValuesIn(AllOrders()));

struct ScreenCase {
    int width, height;
    float top;
};

class LongScreenTest : public BootTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(LongScreenTest, OnlyAScreenTallerThanTwiceItsWidthMovesThePanelRootsTop) {
    // The size must be set before the boot, because the panel root has been fitted to it by the
    // end of the first frame.
    Hostrun::Screen::SetSize(GetParam().width, GetParam().height);
    GameLibrary::Boot();
    world.Step(0, 0);
    auto* rect = Hostrun::RectTransform::Of(UI().uiRoot()->panelRoot());
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->offsetMax().y, GetParam().top);
    EXPECT_EQ(rect->offsetMax().x, 0);
}

// 2160 is exactly twice 1080 and still counts as not tall; 2400 is beyond it and lowers the top
// edge by 60.
INSTANTIATE_TEST_SUITE_P(Sizes, LongScreenTest,
                         ::testing::Values(ScreenCase{1080, 2400, -60}, ScreenCase{1080, 2160, 0},
                                           ScreenCase{1080, 1920, 0}));

TEST_F(BootTest, TheLogosTipsAppearTwentySecondsAfterItsShowTimeWhileItStaysOpen) {
    // Chinese stops the start behind the loading panel: the logo stays.
    GameplayMgr::buildSettings.customLanguage = GameplayMgr::kChinese;
    GameLibrary::Boot();
    world.Step(0, 0);
    LogoPanel* logo = Logo();
    ASSERT_TRUE(logo && logo->objTips());
    EXPECT_FALSE(logo->objTips()->activeSelf());
    // The id changes when the show-time timer ends and the one for the tips takes over, so the
    // moment is found without knowing how long the show time is. It is -1 when no timer is left.
    const int32_t showTimer = logo->timeID();
    ASSERT_GT(showTimer, 0);
    ASSERT_TRUE(StepUntil([&] { return logo->timeID() != showTimer; }, 20, 0.25));
    const double showTimeOver = world.realTime();
    EXPECT_GT(logo->timeID(), 0) << "the tips wait";
    // The rest of the start, without time passing: the gate opens and stops.
    ASSERT_TRUE(StepUntil([&] { return Gameplay() != nullptr; }, 100000, 0, 0));
    EXPECT_TRUE(IsOpen(UIID::LoadingPanel));
    // In steps of 0.25 s the loop runs up to the full delay and finds the tips hidden even in the
    // frame that reaches it; they appear in the next one.
    while (world.realTime() < showTimeOver + LogoPanel::kTipsDelay) {
        world.Step(0.25);
        ASSERT_FALSE(logo->objTips()->activeSelf()) << world.realTime() - showTimeOver;
    }
    world.Step(0.25);
    EXPECT_TRUE(logo->objTips()->activeSelf());
    EXPECT_EQ(logo->timeID(), -1);
    EXPECT_TRUE(IsOpen(UIID::LogoPanel));
}

TEST_F(BootTest, ALogoClosedByTheStartOfPlayShowsNoTips) {
    GameLibrary::Boot();
    world.Step(0, 0);
    // A handle turns false when its object is destroyed, while a plain pointer could no longer be
    // tested after the close.
    Hostrun::Handle<LogoPanel> logo(Logo());
    ASSERT_TRUE(logo);
    ASSERT_TRUE(StepUntil([&] { return Gameplay() != nullptr; }, 100000, 0.25));
    world.Step(0.25);
    EXPECT_FALSE(logo) << "closed and gone";
    // 120 steps of 0.25 s are 30 s, long enough for a tips timer that survived the close to fire
    // and leave its error in the log.
    Frames(120, 0.25);  // past the show time plus 20 s
    EXPECT_EQ(log.Texts(Hostrun::LogKind::Error), std::vector<std::string>{});
}

TEST_F(BootTest, TheStartGoesFromTheLogoThroughTheLoadingPanelToTheHomeScene) {
    GameLibrary::Boot();
    uint64_t gateFrame = 0, changeFrame = 0;
    double changeTime = 0;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Both frames are noted in one look after each step, the gate first, so a scene change
            // begun in the gate's own frame gives equal numbers. Each is written once, at first
            // sight.
            if (!gateFrame && Gameplay()) gateFrame = world.frameCount();
            if (!changeFrame && Scenes() && Scenes()->loading()) {
                changeFrame = world.frameCount();
                changeTime = world.time();
            }
            return AtHome();
        }));
    ASSERT_GT(gateFrame, 0u);
    EXPECT_EQ(changeFrame, gateFrame) << "the boot scene goes on to the home scene at once";
    // Half a second of game time, then at least 52 frames of loading.
    const uint64_t afterWait = changeFrame + static_cast<uint64_t>(SceneLogicMgr::kCleanDelay / kFrame);
    EXPECT_GE(world.frameCount(), afterWait + 52);
    EXPECT_GE(world.time() - changeTime, SceneLogicMgr::kCleanDelay + 52 * kFrame - 1e-9);
    EXPECT_TRUE(IsOpen(UIID::HomePanel));
    EXPECT_TRUE(IsOpen(UIID::WorldUIPanel));
    EXPECT_FALSE(IsOpen(UIID::LoadingPanel));
    EXPECT_FALSE(IsOpen(UIID::LogoPanel));
    EXPECT_EQ(Scenes()->LastSceneEnum(), SceneEnum::Boots);
    EXPECT_TRUE(PlayerInfoMgr::data());
    EXPECT_EQ(log.Texts(Hostrun::LogKind::Error), std::vector<std::string>{});
}

struct LanguageCase {
    int32_t language;
    bool starts;
};

class LanguageGateTest : public BootTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageGateTest, ChineseAndChineseSimplifiedStopAtTheLoadingPanelWithoutTouchingTheSave) {
    GameplayMgr::buildSettings.customLanguage = GetParam().language;
    GameLibrary::Boot();
    // The gameplay manager appears for every language here; what differs is whether it starts. The
    // 600 frames afterwards give the allowed languages time to reach home and show that the
    // stopped ones stay where they are.
    ASSERT_TRUE(StepUntil([&] { return Gameplay() != nullptr; }));
    Frames(600);
    EXPECT_EQ(Ostra::I18Mgr::S().language(), GetParam().language);
    if (GetParam().starts) {
        EXPECT_TRUE(AtHome());
        EXPECT_TRUE(PlayerInfoMgr::data());
        return;
    }
    EXPECT_TRUE(IsOpen(UIID::LoadingPanel));
    EXPECT_TRUE(IsOpen(UIID::LogoPanel)) << "under the loading panel, for good";
    EXPECT_FALSE(Gameplay()->gameplayStarted());
    EXPECT_FALSE(PlayerInfoMgr::data());
    EXPECT_EQ(SaveFiles(), std::vector<std::string>{});
    EXPECT_FALSE(Scenes()) << "no scene flow";
    EXPECT_EQ(world.activeScene(), "Boots");
}

// 6 and 40 stop, while 10 between them and 41 right after them go on, so the gate must compare
// single values, not a range.
INSTANTIATE_TEST_SUITE_P(Languages, LanguageGateTest,
                         ::testing::Values(LanguageCase{6, false}, LanguageCase{40, false}, LanguageCase{41, true},
                                           LanguageCase{10, true}));

}  // namespace
}  // namespace Tambro::Game
