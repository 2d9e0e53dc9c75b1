/*
 * Wakes a table module on an actor in a live world and steps frames until its reads are done. The
 * tables are small text files in a data folder, and the fixture renews the singletons that events,
 * tables and language go through. How many frames a read takes is not fixed, so the tests wait for
 * a condition under a time limit instead of counting steps.
 */
#include "framework/data/tables/AbstractTableModule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "framework/core/actors/AbstractActor.h"
#include "framework/core/events/EventSystem.h"
#include "framework/data/i18n/I18Mgr.h"
#include "platform/scene/Scenit.h"
#include "framework/data/i18n/TDLanguage.h"
#include "framework/data/tables/TDRemoteConfig.h"
#include "framework/data/tables/TableConfig.h"
#include "framework/data/tables/TableMgr.h"
#include "framework/data/testing/TableTestSupport.h"
#include "platform/scene/World.h"

using namespace Ostra;

namespace {

// Records what the hook sees at the moment it runs. The starting values, true and -1, are the
// opposite of what the test expects, so a hook that never ran cannot pass for one that did.
class GameTables : public AbstractTableModule {
public:
    void InitPreLoadTableMetaData() override { TableConfig::preLoadTableArray = {TDRemoteConfigTable::metaData()}; }
    void OnTableLoadFinish() override {
        ++finishes;
        flagAtFinish = isTableLoadFinish();
        rowsAtFinish = TDRemoteConfigTable::count();
    }
    int finishes = 0;
    bool flagAtFinish = true;
    int32_t rowsAtFinish = -1;
};

class TableModuleThreadedTest : public ::testing::Test {
protected:
    TableModuleThreadedTest() {
        // Three heading lines come before the data, so this table has two rows, a and b.
        folder.WriteTable("remote_config", "i\tv\nstring\tstring\nId\tValue\na\t1\nb\t2\n");
        folder.WriteTable("language_fr", "k\tt\nstring\tstring\nId\tText\ntitle\tBonjour\n");
        EventSystem::ResetInstance();
        TableMgr::ResetInstance();
        // Chosen before any module wakes, so the language table read later is language_fr.
        I18Mgr::ResetInstance().SetLang("fr");
        actor = Hostrun::Scenit::Create("[Game]")->AddBehaviour<AbstractActor>();
    }
    // The list is static and would otherwise still name this test's table in the next one.
    ~TableModuleThreadedTest() override { TableConfig::preLoadTableArray.clear(); }

    // Steps the world until `done` holds, for at most 20 seconds; the short sleep gives the
    // loading threads time between frames. A failed ASSERT leaves only this helper, and the
    // calling test goes on to its own checks.
    template <class F>
    void StepUntil(F done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < until) {
            world.Step(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done()) << "timed out";
    }

    Testing::DataFolder folder;
    Testing::LogRecorder log;
    Hostrun::World world;
    AbstractActor* actor = nullptr;
};

}  // namespace

TEST_F(TableModuleThreadedTest, LoadsItsTablesWhenItWakes) {
    auto* module = actor->AddCom<GameTables>();
    ASSERT_NE(module, nullptr);
    // No check of the flag here: a fast batch may already be done at the
    // routine's first step, which then finishes at once.
    StepUntil([&] { return module->isTableLoadFinish(); });
    EXPECT_EQ(module->finishes, 1);
    EXPECT_FALSE(module->flagAtFinish);  // the hook runs before the flag is set
    EXPECT_EQ(module->rowsAtFinish, 2);
}

TEST_F(TableModuleThreadedTest, LanguageChangeReadsTheLanguageTableAgain) {
    auto* module = actor->AddCom<GameTables>();
    StepUntil([&] { return module->isTableLoadFinish(); });
    int switched = 0;
    const OnEvent onSwitched([&](int32_t, std::span<const Hostrun::Boxed>) { ++switched; });
    EventSystem::S().Register(EngineEventID::OnLanguageTableSwitchFinish, onSwitched);

    EventSystem::S().Send(EngineEventID::OnLanguageChange);
    // Relies on Send having cleared the flag before it returned; otherwise the flag left by the
    // start-up load would end this wait at once.
    StepUntil([&] { return module->isTableLoadFinish(); });
    EXPECT_EQ(switched, 1);
    EXPECT_EQ(TDLanguageTable::Get("title"), "Bonjour");
    const auto infos = log.Infos();
    EXPECT_NE(std::find(infos.begin(), infos.end(), "OnLanguageSwitchLoadFinish."), infos.end());
    EXPECT_EQ(module->finishes, 1);  // the start-up hook is not run again
}

TEST_F(TableModuleThreadedTest, RemovedModuleNoLongerHearsLanguageChanges) {
    auto* module = actor->AddCom<GameTables>();
    StepUntil([&] { return module->isTableLoadFinish(); });
    // The flag is set by the routine's callback, possibly before the routine itself has ended.
    // Waiting for zero routines makes the zero after Send mean that no new read was started.
    StepUntil([&] { return world.routineCount() == 0; });
    actor->RemoveCom(module);
    EventSystem::S().Send(EngineEventID::OnLanguageChange);
    EXPECT_EQ(world.routineCount(), 0u);
    EXPECT_TRUE(module->isTableLoadFinish());
}

TEST_F(TableModuleThreadedTest, ReloadTableRunsTheGivenTablesOnTheActor) {
    auto* module = actor->AddCom<GameTables>();
    StepUntil([&] { return module->isTableLoadFinish(); });
    // Replaces the file's two rows with one. The count of 1 below, not 3, shows that a reload
    // replaces the rows in memory and does not add to them.
    folder.WriteTable("remote_config", "i\tv\nstring\tstring\nId\tValue\nc\t3\n");
    bool done = false;
    module->ReloadTable({TDRemoteConfigTable::metaData()}, [&] { done = true; });
    StepUntil([&] { return done; });
    EXPECT_EQ(TDRemoteConfigTable::count(), 1);
    EXPECT_EQ(AbstractTableModule::FormatTableName("language", "fr"), "language_fr");
}
