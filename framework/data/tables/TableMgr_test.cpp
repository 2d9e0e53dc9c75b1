/*
 * Drives whole batches of tables: the fixture writes small text tables to a data folder and one to
 * a package, registers their descriptors and creates a behaviour that owns the routines. The tests
 * start batches through TableMgr or straight through TableReadThreadWork, wait by stepping the
 * world or polling, and then look at the table caches and the recorded log. Where timing matters,
 * a parse routine waits on an atomic flag, which holds the batch at a known point until the test
 * lets it go on.
 */
#include "framework/data/tables/TableMgr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Scenit.h"
#include "framework/data/tables/TDTable.h"
#include "framework/data/tables/TableConfig.h"
#include "framework/data/testing/TableTestSupport.h"
#include "platform/scene/World.h"
#include "platform/testing/ZipWriteForTests.h"

using namespace Ostra;
using Ostra::Testing::Bytes;

namespace {

// The row type shared by the test tables. Columns ties the names of the header's third line to
// members, and TableKey gives the value by which a repeated row is found.
class TDItem : public TDRow<TDItem> {
public:
    int32_t id() const { return m_Id; }
    const std::string& name() const { return m_Name; }
    int32_t TableKey() const { return m_Id; }
    static std::span<const Column> Columns() {
        static constexpr Column columns[] = {{"Id", &TDItem::m_Id}, {"Name", &TDItem::m_Name}};
        return columns;
    }

private:
    int32_t m_Id;
    std::string m_Name;
};

// Each table needs a class of its own because its cache and descriptor are reached through static
// functions of the class. Only the file name differs.
#define ITEM_TABLE(Class, file)                                     \
    class Class : public TDTable<Class, TDItem> {                   \
    public:                                                         \
        static constexpr std::string_view TableName = file;        \
    };
ITEM_TABLE(TDAlphaTable, "alpha")
ITEM_TABLE(TDBetaTable, "beta")
ITEM_TABLE(TDPackedTable, "packed")
ITEM_TABLE(TDMissingTable, "missing")
ITEM_TABLE(TDBrokenTable, "broken")
#undef ITEM_TABLE

const std::string kHeader = "id\tname\nint\tstring\nId\tName\n";

// Call it only when the batch that fills Table is done, since the cache is written on the batch's
// thread.
template <class Table>
std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& row : Table::dataList()) out.push_back(row->name());
    return out;
}

class TableMgrThreadedTest : public ::testing::Test {
protected:
    TableMgrThreadedTest() {
        folder.WriteTable("alpha", kHeader + "1\ta1\n2\ta2\n");
        // The second row repeats key 1. The first row of a key stays and the repeat is logged,
        // which leaves b1 and b3.
        folder.WriteTable("beta", kHeader + "1\tb1\n1\tb1 again\n3\tb3\n");
        // The row "2" has one cell where two columns are read. The parse stops there, so the row
        // before it stays and the row after it is not reached.
        folder.WriteTable("broken", kHeader + "1\tfine\n2\n3\tnever read\n");
        // "missing" has no file; one table comes from the installed package.
        package = Hostrun::Paths::PersistentData() + ".zip";
        Hostrun::Testing::WriteZip(package, {{"assets/config/packed.txt", kHeader + "7\tp7\n"}});
        Hostrun::Paths::SetPackageFile(package);
        // Both singletons outlive a test. Making them anew keeps out what an earlier one left,
        // such as a progress of 0.5.
        FileMgr::ResetInstance();
        TableMgr::ResetInstance();
        // One thread works through the queue in this order, so it also fixes the order of the
        // logged errors: missing, broken, then the repeated key in beta.
        TableConfig::preLoadTableArray = {TDAlphaTable::metaData(), TDMissingTable::metaData(),
                                          TDBrokenTable::metaData(), TDPackedTable::metaData(),
                                          TDBetaTable::metaData()};
        TableConfig::delayLoadTableArray.clear();
        host = Hostrun::Scenit::Create("tables")->AddBehaviour<Hostrun::Behaviour>();
    }
    ~TableMgrThreadedTest() override {
        // The arrays and the package path are static and would otherwise carry over into the next
        // test.
        TableConfig::preLoadTableArray.clear();
        TableConfig::delayLoadTableArray.clear();
        Hostrun::Paths::SetPackageFile("");
        std::filesystem::remove(package);
    }
    // Steps frames until `done` or a time limit.
    template <class F>
    void StepUntil(F done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < until) {
            world.Step(1.0 / 60);
            // The batch runs in real time, not in world time, so every frame gives its thread a
            // millisecond.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failed assertion returns from this function only; the test that called it goes on with
        // its next line.
        ASSERT_TRUE(done()) << "timed out";
    }

    // Members are destroyed in reverse order, so the world goes before the log and the folder that
    // a batch may still be using.
    Ostra::Testing::DataFolder folder;
    Ostra::Testing::LogRecorder log;
    std::string package;
    Hostrun::World world;
    Hostrun::Behaviour* host = nullptr;
};

}  // namespace

TEST_F(TableMgrThreadedTest, PreReadAllLoadsEveryTableItCanAndCallsBack) {
    int calls = 0;
    std::vector<std::string> seenInCallback;
    host->StartRoutine(TableMgr::S().PreReadAll([&] {
        ++calls;
        // The callback may read the caches: the batch is done.
        seenInCallback = Names<TDAlphaTable>();
    }));
    StepUntil([&] { return calls > 0; });
    EXPECT_EQ(seenInCallback, (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(Names<TDBetaTable>(), (std::vector<std::string>{"b1", "b3"}));
    EXPECT_EQ(Names<TDPackedTable>(), (std::vector<std::string>{"p7"}));
    EXPECT_EQ(Names<TDBrokenTable>(), (std::vector<std::string>{"fine"}));
    EXPECT_EQ(TDMissingTable::count(), 0);

    const auto errors = log.Errors();
    // The missing file gives three entries: one from looking for the file, then the heading and
    // the description logged by ReadTable. The broken table gives two and the repeated key one, so
    // 3 + 2 + 1 = 6.
    ASSERT_EQ(errors.size(), 6u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0], "Can't Find File config/missing.txt");
    EXPECT_EQ(errors[1], "Parse table error TDmissing");
    EXPECT_TRUE(errors[2].starts_with("config/missing.txt: no data")) << errors[2];
    EXPECT_NE(errors[2].find("0#"), std::string::npos) << "no stack: " << errors[2];
    EXPECT_EQ(errors[3], "Parse table error TDbroken");
    EXPECT_TRUE(errors[4].starts_with("config/broken.txt: line 5 has 1 cells, no cell for column Name (cell 2)"))
        << errors[4];
    EXPECT_EQ(errors[5], "Invaild,  TDBetaTable Id already exists 1");

    // The routine ends one frame after the callback.
    EXPECT_EQ(world.routineCount(), 1u);
    world.Step(1.0 / 60);
    EXPECT_EQ(world.routineCount(), 0u);
    EXPECT_EQ(calls, 1);
}

TEST_F(TableMgrThreadedTest, BatchOfNoTablesStillCallsBack) {
    // With an empty queue the thread sets the done flag at once, so the routine takes its usual
    // path to the callback.
    TableConfig::preLoadTableArray.clear();
    int calls = 0;
    host->StartRoutine(TableMgr::S().PreReadAll([&] { ++calls; }));
    StepUntil([&] { return calls > 0; });
    StepUntil([&] { return world.routineCount() == 0; });
    EXPECT_EQ(calls, 1);
    // An absent callback is fine too.
    host->StartRoutine(TableMgr::S().PreReadAll({}));
    StepUntil([&] { return world.routineCount() == 0; });
}

TEST_F(TableMgrThreadedTest, ReadAllReportsProgressAndLoading) {
    // The second table's parse waits for the test, so the batch stands at 1 of 2.
    std::atomic<bool> release{false};
    std::atomic<bool> parsing{false};
    TDTableMetaData gated(DTableOnParse([&](const TableBytes& bytes) {
                              parsing = true;
                              while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                              TDBetaTable::Parse(bytes);
                          }),
                          "beta");
    int calls = 0;
    bool loadingAtCallback = true;
    host->StartRoutine(TableMgr::S().ReadAll({TDAlphaTable::metaData(), gated}, [&] {
        ++calls;
        loadingAtCallback = TableMgr::S().isLoading();
    }));
    // True without a single frame stepped: StartRoutine runs the routine up to its first wait.
    EXPECT_TRUE(TableMgr::S().isLoading());
    // Jobs run in order, so once the gated parse has begun the first table is already counted. The
    // next wait gives the routine a frame in which to store 1 / 2, which a float holds exactly.
    StepUntil([&] { return parsing.load(); });
    StepUntil([&] { return TableMgr::S().tableReadProgress() == 0.5f; });
    EXPECT_TRUE(TableMgr::S().isLoading());
    EXPECT_EQ(calls, 0);
    release = true;
    StepUntil([&] { return calls > 0; });
    EXPECT_FALSE(loadingAtCallback);
    EXPECT_FALSE(TableMgr::S().isLoading());
    EXPECT_EQ(TableMgr::S().tableReadProgress(), 0.5f);  // never set to 1
    EXPECT_EQ(Names<TDBetaTable>(), (std::vector<std::string>{"b1", "b3"}));
}

TEST_F(TableMgrThreadedTest, ParseRoutineThatThrowsIsLoggedAndTheBatchGoesOn) {
    // The name is that of a file that exists, so that the read succeeds and only the parse routine
    // fails.
    TDTableMetaData throwing(DTableOnParse([](const TableBytes&) { throw std::runtime_error("boom"); }), "alpha");
    int calls = 0;
    host->StartRoutine(TableMgr::S().ReadAll({throwing, TDPackedTable::metaData()}, [&] { ++calls; }));
    StepUntil([&] { return calls > 0; });
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Parse table error TDalpha");
    // Only the start is compared, because the stack follows the exception's text in the same
    // entry.
    EXPECT_TRUE(errors[1].starts_with("boom")) << errors[1];
    EXPECT_EQ(Names<TDPackedTable>(), (std::vector<std::string>{"p7"}));
}

TEST_F(TableMgrThreadedTest, ReloadAllBlocksUntilBothArraysAreParsed) {
    TableConfig::preLoadTableArray = {TDAlphaTable::metaData()};
    TableConfig::delayLoadTableArray = {TDPackedTable::metaData()};
    // No frame is stepped here: ReloadAll destroys its batch before it returns, and that joins the
    // thread.
    TableMgr::S().ReloadAll();
    EXPECT_EQ(Names<TDAlphaTable>(), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(Names<TDPackedTable>(), (std::vector<std::string>{"p7"}));
}

TEST_F(TableMgrThreadedTest, WorkCountsTablesAndSetsTheDoneFlag) {
    auto work = TableMgr::S().CreateTableReadJobs(&TableConfig::preLoadTableArray, nullptr);
    work->AddJob("ignored", {});  // no parse routine: not queued
    work->Start();
    EXPECT_EQ(work->readMaxCount(), 5);
    while (!work->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // A table whose parse failed (the missing and the broken one) counts too.
    EXPECT_EQ(work->finishedCount(), 5);
    EXPECT_EQ(Names<TDAlphaTable>(), (std::vector<std::string>{"a1", "a2"}));
}

TEST_F(TableMgrThreadedTest, ReadSyncParsesOnTheCallingThread) {
    TableReadThreadWork::ReadSync(TDAlphaTable::metaData().onParse(), "alpha");
    EXPECT_EQ(Names<TDAlphaTable>(), (std::vector<std::string>{"a1", "a2"}));
    TableReadThreadWork::ReadSync(TDMissingTable::metaData().onParse(), "missing");
    // Entry 0 is the message about the file that was not found; the heading from ReadTable comes
    // after it.
    EXPECT_EQ(log.Errors().at(1), "Parse table error TDmissing");
}

TEST_F(TableMgrThreadedTest, OwnerDestroyedMidBatchWaitsForTheThreadAndNeverCallsBack) {
    std::atomic<bool> release{false};
    std::atomic<bool> parsing{false};
    TDTableMetaData gated(DTableOnParse([&](const TableBytes& bytes) {
                              parsing = true;
                              while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                              TDAlphaTable::Parse(bytes);
                          }),
                          "alpha");
    int calls = 0;
    host->StartRoutine(TableMgr::S().ReadAll({gated}, [&] { ++calls; }));
    StepUntil([&] { return parsing.load(); });
    // The step below blocks the main thread in the batch's destructor until the parse ends, so the
    // flag has to be set from another thread. The delay makes it likely that the wait has begun by
    // then.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
    });
    Hostrun::Scenit::Destroy(host->scenit());
    world.Step(1.0 / 60);  // the routine goes with its owner and waits for the batch
    releaser.join();
    EXPECT_EQ(world.routineCount(), 0u);
    EXPECT_EQ(Names<TDAlphaTable>(), (std::vector<std::string>{"a1", "a2"}));
    world.Step(1.0 / 60);
    EXPECT_EQ(calls, 0);
    // The routine never reached the line that clears the flag; its ClearLoading guard did so when
    // the frame was destroyed.
    EXPECT_FALSE(TableMgr::S().isLoading()) << "no batch runs any more";
}
