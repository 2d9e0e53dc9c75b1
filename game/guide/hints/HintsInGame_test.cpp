// The popup hints in the real game, from a fresh install: the screens ask,
// the shipped table decides, and the player answers with the scripted
// pointer only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "framework/core/files/FilePath.h"
#include "game/battle/manager/BattleMgr.h"
#include "game/battle/rules/BattleData.h"
#include "game/flow/tables/TDSoldiersConfig.h"
#include "game/guide/hints/TestGuideMgr.h"
#include "game/guide/hints/TestGuidePanel.h"
#include "game/guide/start/TutorialStart.h"
#include "game/screens/battle/GamingPanel.h"
#include "game/screens/testing/ScreensFixture.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/io/StoredSettings.h"

namespace Tambro::Game {
namespace {

using Ints = std::vector<int32_t>;

// The hint ids the screens ask for, in order, on their way to the tutorial.
class RequestLog : public ITutorialSeam {
public:
    RequestLog() : m_Tutorial(ITutorialSeam::Installed()) { ITutorialSeam::Install(this); }
    ~RequestLog() override { ITutorialSeam::Install(m_Tutorial); }
    RequestLog(const RequestLog&) = delete;
    RequestLog& operator=(const RequestLog&) = delete;

    void InitTestGuide() override { m_Tutorial->InitTestGuide(); }
    void TriggerTestGuide(Ostra::Run<> callback, std::vector<Hostrun::Boxed> args) override {
        if (!args.empty()) asked.push_back(args[0].As<int32_t>(-1));
        m_Tutorial->TriggerTestGuide(std::move(callback), std::move(args));
    }
    std::unique_ptr<Ostra::ICom> NewGuideModule() override { return m_Tutorial->NewGuideModule(); }
    std::vector<Ostra::TDTableMetaData> Tables() override { return m_Tutorial->Tables(); }

    Ints asked;

private:
    ITutorialSeam* m_Tutorial;
};

// Set in the runs that the restart test starts: their persistent folder.
constexpr const char* kRunFolder = "TAMBRO_HINT_RUN_FOLDER";

class HintsInGameTest : public Testing::RealBattleFixture {
protected:
    // The real tutorial in place of the screens' recording seam; a run
    // started by the restart test keeps its data in the folder it was given.
    HintsInGameTest() {
        StartTutorial();
        if (const char* folder = std::getenv(kRunFolder)) {
            Hostrun::Paths::SetPersistentData(folder);
            Ostra::FilePath::ForgetCachedPaths();
            Hostrun::StoredSettings::Reload();
        }
    }

    static TestGuidePanel* Hint() { return Open<TestGuidePanel>(UIID::TestGuidePanel); }
    static int32_t OpenHint() {
        TestGuidePanel* hint = Hint();
        return hint && hint->config() ? hint->config()->iD() : -1;
    }
    // The soldier of the card a hint copied, or -1 when the copy is no card.
    static int32_t CopiedSoldier() {
        TestGuidePanel* hint = Hint();
        const auto* card = hint && hint->target() ? hint->target()->GetBehaviour<ChooseSoliderItem>() : nullptr;
        return card ? card->id() : -1;
    }
    // Answers every hint of the first-play battle with the pointer, as it
    // opens: a card hint once the power allows the card (deploying it), any
    // other at once. The ids shown, in order; `atHint4` runs before hint 4's
    // tap.
    Ints PlayFirstPlayHints(const std::function<void()>& atHint4 = nullptr) {
        Ints shown;
        for (int frame = 0; frame < 60 * 40 && Record().isNewPlayer; ++frame) {
            const int32_t id = OpenHint();
            if (id < 0 || (!shown.empty() && shown.back() == id)) {
                Frames(1);
                continue;
            }
            shown.push_back(id);
            const int32_t soldier = CopiedSoldier();
            if (soldier < 0) {
                Tap(Hint()->target() ? Hint()->target() : Hint()->scenit());
                continue;
            }
            // A player reads the hint while the power grows: the card hints
            // leave the battle running.
            const int32_t cost = TDSoldiersConfigTable::GetData(soldier)->power();
            EXPECT_TRUE(StepUntil([&] { return Battle()->power() >= cost; }, 600)) << "hint " << id;
            if (id == 4 && atHint4) atHint4();
            const size_t units = Battle()->lstPlayerSolier().size();
            Tap(Hint()->target());
            EXPECT_GT(Battle()->lstPlayerSolier().size(), units) << "the tap on hint " << id << " deployed the card";
            EXPECT_NE(OpenHint(), id);
        }
        return shown;
    }
    // After the first-play battle and its comic: the home screen, with the
    // hint it shows open.
    bool HomeWithItsHint() {
        return StepUntil([this] { return AtHome() && IsOpen(UIID::HomePanel) && OpenHint() >= 0; }, 60 * 60);
    }

    // A fresh install's start: the home screen sends the new player straight
    // into the first-play battle.
    bool StartFirstPlay() {
        GameLibrary::Boot();
        return StepUntil([this] {
            return Scenes() && Scenes()->CurSceneEnum() == SceneEnum::Game && !Scenes()->loading() && Battle() &&
                   Hud();
        }) && Record().isNewPlayer;
    }
};

TEST_F(HintsInGameTest, TheFirstPlayBattleShowsItsHintsInOrderAndEachTapOnTheCardDeploysIt) {
    ASSERT_TRUE(StartFirstPlay());
    bool shot = false;
    const Ints shown = PlayFirstPlayHints([&] {
        shot = true;
        EXPECT_GT(Screenshot(Shot("hint_over_hud.png")), 40u) << "the battle, the HUD, the mask, the copy, hand and tip";
    });
    EXPECT_EQ(shown, (Ints{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(shot);
    for (int32_t id : {0, 1, 2, 3, 4, 5, 6}) EXPECT_EQ(TestGuideMgr::Counter(id), 1) << id;
    EXPECT_EQ(TestGuideMgr::Counter(8), 0) << "the second power hint waits for level 1";
}

TEST_F(HintsInGameTest, AfterTheFirstBattleHomeAsksForTheHintsOfLevelOneAndShowsTheFirstThatIsDue) {
    ASSERT_TRUE(StartFirstPlay());
    PlayFirstPlayHints();
    RequestLog requests;
    ASSERT_TRUE(HomeWithItsHint());
    EXPECT_EQ(Record().currentLevel, 1);
    EXPECT_EQ(requests.asked, (Ints{23, 12}));
    EXPECT_EQ(OpenHint(), 23);
    EXPECT_EQ(Hint()->target()->position(), Find(UIID::HomePanel, "BtnStart")->position()) << "over the start button";
    Tap(Hint()->target());
    EXPECT_EQ(OpenHint(), -1);
    EXPECT_TRUE(StepUntil([this] { return Scenes()->CurSceneEnum() == SceneEnum::Game && !Scenes()->loading() && Hud(); }))
        << "the hint's tap starts level 1";
    EXPECT_EQ(TestGuideMgr::Counter(23), 1);
}

// The two runs of the restart test, started by it as processes of their own.
TEST_F(HintsInGameTest, DISABLED_FirstRunUpToLevelOne) {
    ASSERT_TRUE(std::getenv(kRunFolder));
    ASSERT_TRUE(StartFirstPlay());
    PlayFirstPlayHints();
    ASSERT_TRUE(HomeWithItsHint());
    ASSERT_EQ(OpenHint(), 23);
    Tap(Hint()->target());
    world.SendQuit();
}

TEST_F(HintsInGameTest, DISABLED_SecondRun) {
    ASSERT_TRUE(std::getenv(kRunFolder));
    for (int32_t id : {-1, 0, 1, 2, 3, 4, 5, 6, 23}) EXPECT_EQ(TestGuideMgr::Counter(id), 1) << id;
    RequestLog requests;
    ASSERT_TRUE(BootToHome());
    EXPECT_TRUE(StepUntil([&] { return IsOpen(UIID::HomePanel) && !requests.asked.empty(); }, 60));
    Frames(30);
    EXPECT_EQ(requests.asked, (Ints{23, 12}));
    EXPECT_EQ(OpenHint(), -1) << "23 was shown in the first run; 12 waits for the barracks";
}

TEST_F(HintsInGameTest, TheHintCountersSurviveARestartOfTheProcess) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe");
    for (const char* run : {"FirstRunUpToLevelOne", "SecondRun"}) {
        SCOPED_TRACE(run);
        const std::string command = std::string(kRunFolder) + "='" + folder.path() + "' '" + self +
                                    "' --gtest_also_run_disabled_tests --gtest_filter=HintsInGameTest.DISABLED_" +
                                    run + " > '" + folder.path() + "/" + run + ".log' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << Hostrun::Files::Read(folder.path() + "/" + run + ".log").value_or("");
    }
}

}  // namespace
}  // namespace Tambro::Game
