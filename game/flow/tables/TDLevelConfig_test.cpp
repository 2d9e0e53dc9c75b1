/*
 * Checks the configuration tables from raw text to lookup: cells are parsed, faulty rows reported,
 * and missing or repeated keys logged. Most tests build a small table with TableText, parse it
 * into the table's static store and then query that store, so each Parse sets the state for the
 * lookups after it. LogRecorder captures messages where silence or an exact text is part of the
 * behaviour. The weighted pick is tested both through level boxes and directly, with the shared
 * random seed set by hand.
 */
#include "game/flow/tables/TDLevelConfig.h"

#include <gtest/gtest.h>

#include "framework/core/math/RandomHelper.h"
#include "platform/device/ProcessMemory.h"
#include "game/flow/util/GameExtensions.h"
#include "game/flow/testing/GameTableTestSupport.h"
#include "framework/data/testing/TableTestSupport.h"

namespace Tambro::Game {
namespace {

using Testing::TableText;
using Info = LevelEnemyInfo;
using Rounds = std::vector<std::vector<LevelEnemyInfo>>;

TEST(LevelEnemiesTest, CellsGiveRoundsOfGroupRecords) {
    struct Case {
        const char* what;
        const char* cell;
        Rounds rounds;
    };
    // Expected records are in member order: id, lv, round, shape. The cell order differs, with the
    // count third: "103,2,2,2" in the second round becomes two copies of {103, 2, 1, 2}.
    const Case cases[] = {
        {"an empty cell has no rounds", "", {}},
        {"counts expand, rounds number from 0",
         "101,1,3,2|102,1,1,1;103,2,2,2",
         {{{101, 1, 0, 2}, {101, 1, 0, 2}, {101, 1, 0, 2}, {102, 1, 0, 1}}, {{103, 2, 1, 2}, {103, 2, 1, 2}}}},
        {"a count of 0 leaves an empty round", "1,1,0,1", {{}}},
        {"empty groups are skipped", "1,1,2,1||", {{{1, 1, 0, 1}, {1, 1, 0, 1}}}},
        {"a trailing comma reads shape 0", "1,1,2,", {{{1, 1, 0, 0}, {1, 1, 0, 0}}}},
        {"two separators make an empty round between", "1,1,1,1;;2,1,1,1",
         {{{1, 1, 0, 1}}, {}, {{2, 1, 2, 1}}}},
        {"a trailing separator adds an empty last round", "1,1,1,1;", {{{1, 1, 0, 1}}, {}}},
        {"three numbers do with a count of 0 or less", "1,1,0|2,1,-3", {{}}},
        {"a part that is no number reads 0", "x,1,1,1", {{{0, 1, 0, 1}}}},
    };
    // The level id 7 only goes into error texts, so it has no effect on these rounds.
    for (const Case& c : cases) EXPECT_EQ(TDLevelConfig::ParseEnemies(c.cell, 7), c.rounds) << c.what;
}

// "1,1" fails for having two numbers, "5,1,2" for having a count of 2 without a shape. Row 3 is
// well formed, so its absence shows that parsing stopped at row 2.
TEST(LevelEnemiesTest, AMalformedGroupStopsTheParseAndKeepsEarlierRows) {
    for (const char* bad : {"1,1", "5,1,2"}) {
        EXPECT_THROW(TDLevelConfigTable::Parse(TableText("ID\tEnemies", "int\tstring",
                                                         {"1\t1,1,1,1", std::string("2\t") + bad, "3\t1,1,1,1"})),
                     Ostra::TableReadError)
            << bad;
        // The faulty row is counted too: it joins the list before its Enemies cell is parsed. The
        // size is 2 on the second pass as well, so a Parse does not add to the rows of the one
        // before.
        ASSERT_EQ(TDLevelConfigTable::dataList().size(), 2u) << "rows 1 and 2 were added before the failure";
        EXPECT_EQ(TDLevelConfigTable::dataList()[0]->lstEnemy().size(), 1u);
        EXPECT_EQ(TDLevelConfigTable::GetData(3), nullptr);
    }
}

// The error names the file, the line and the column; a hostile count is
// refused before anything is queued for it.
TEST(LevelEnemiesTest, AFaultyCellIsNamedByItsPlaceAndCountsAreBounded) {
    struct Case {
        const char* cell;
        const char* error;  // after the place; none when the cell is read
    };
    // The bound is exact and covers the level: after 6000, a count of 4001 exceeds the remaining
    // 4000, while 4000 just fits. In the accepted cell the groups with counts 0 and -5 come when
    // nothing remains, and still pass because they queue nothing.
    const Case cases[] = {
        {"1,1", R"(level 2: enemy group "1,1" is not id,level,count,shape)"},
        {"1,1,100000000,1", R"(level 2: enemy group "1,1,100000000,1" takes the level past 10000 groups)"},
        {"1,1,2147483647,1", R"(level 2: enemy group "1,1,2147483647,1" takes the level past 10000 groups)"},
        {"1,1,6000,1;2,1,4001,1", R"(level 2: enemy group "2,1,4001,1" takes the level past 10000 groups)"},
        {"1,1,6000,1;2,1,4000,1|3,1,0,1|4,1,-5", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        // Taken before the parse, so the growth check at the end covers the refused counts. A
        // record is four int32 values, 16 bytes, so queueing 100000000 of them would need about
        // 1.6 GB against the 200 MiB allowed.
        const uint64_t before = Hostrun::ProcessMemory::Read().residentBytes;
        try {
            TDLevelConfigTable::Parse(TableText("ID\tEnemies", "int\tstring", {"1\t1,1,1,1", std::string("2\t") + c.cell}));
            // Reached only when nothing was thrown, so it fails for a case that expected an error.
            EXPECT_EQ(c.error, nullptr) << "read";
            size_t groups = 0;
            for (const auto& round : TDLevelConfigTable::GetData(2)->lstEnemy()) groups += round.size();
            // Fits the one accepted cell; another accepted case would also have to total 10000.
            EXPECT_EQ(groups, 10000u);
        } catch (const Ostra::TableReadError& e) {
            // Must be fatal: the next line builds a std::string from c.error, which is undefined
            // for a null pointer.
            ASSERT_NE(c.error, nullptr) << e.what();
            EXPECT_EQ(e.what(), "config/LevelConfig.txt: line 5 column Enemies: " + std::string(c.error));
        }
        EXPECT_LT(Hostrun::ProcessMemory::Read().residentBytes, before + (uint64_t{200} << 20));
    }
}

TEST(LevelConfigTableTest, GetDataBySaveDataPastTheEndGivesTheLastRowInFileOrder) {
    Ostra::Testing::LogRecorder log;
    // The ids are out of order so that the last row (2) differs from the one with the highest id
    // (3).
    TDLevelConfigTable::Parse(TableText("ID\tRefreshTime", "int\tfloat", {"3\t3", "1\t1", "2\t2"}));
    EXPECT_EQ(TDLevelConfigTable::GetDataBySaveData(1)->iD(), 1);
    EXPECT_EQ(TDLevelConfigTable::GetDataBySaveData(99)->iD(), 2);
    EXPECT_EQ(TDLevelConfigTable::GetDataBySaveData(-1)->iD(), 2);
    EXPECT_TRUE(log.Warnings().empty());

    TDLevelConfigTable::Parse(TableText("ID", "int", {}));
    // Drops whatever the parse logged, so that the count below is the lookup's own error.
    log.Clear();
    EXPECT_EQ(TDLevelConfigTable::GetDataBySaveData(0), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(LevelConfigTableTest, ColumnsAreMatchedByName) {
    Ostra::Testing::LogRecorder log;
    // The columns are shuffled against TDLevelConfig::Columns() and one of them, Extra, has no
    // member there.
    TDLevelConfigTable::Parse(TableText("BoxInfo\tExtra\tRefreshTime\tID\tEnemies", "string\tint\tfloat\tint\tstring",
                                        {"0\t9\t4.5\t1\t7,2,1,3"}));
    const TDLevelConfig* row = TDLevelConfigTable::GetData(1);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->refreshTime(), 4.5f);
    EXPECT_EQ(row->reward(), 0) << "the file has no Reward column";
    EXPECT_EQ(row->lstEnemy(), (Rounds{{{7, 2, 0, 3}}}));
}

// Every configuration table: a repeated key keeps the first row with the
// table's own clash text, a missing key warns with the row's own name, and a
// parse reports its row class.
TEST(GameTablesTest, ClashesMissesAndSuccessNameTheirTable) {
    // Each table is a type of its own, so a case reaches its table through plain function
    // pointers; the lambdas capture nothing and therefore convert to one.
    struct Case {
        const char* row;
        const char* table;
        const char* key;
        void (*parse)(const Ostra::TableBytes&);
        bool (*hasKey99)();
    };
    const Case cases[] = {
        {"TDLevelConfig", "TDLevelConfigTable", "ID", &TDLevelConfigTable::Parse,
         [] { return TDLevelConfigTable::GetData(99) != nullptr; }},
        {"TDStage", "TDStageTable", "ID", &TDStageTable::Parse, [] { return TDStageTable::GetData(99) != nullptr; }},
        {"TDShape", "TDShapeTable", "ID", &TDShapeTable::Parse, [] { return TDShapeTable::GetData(99) != nullptr; }},
        {"TDSoldiersConfig", "TDSoldiersConfigTable", "ID", &TDSoldiersConfigTable::Parse,
         [] { return TDSoldiersConfigTable::GetData(99) != nullptr; }},
        {"TDUpgradeAtkConfig", "TDUpgradeAtkConfigTable", "Lv", &TDUpgradeAtkConfigTable::Parse,
         [] { return TDUpgradeAtkConfigTable::GetData(99) != nullptr; }},
        {"TDUpgradeHpConfig", "TDUpgradeHpConfigTable", "Lv", &TDUpgradeHpConfigTable::Parse,
         [] { return TDUpgradeHpConfigTable::GetData(99) != nullptr; }},
        {"TDUpgradeMaxConfig", "TDUpgradeMaxConfigTable", "Lv", &TDUpgradeMaxConfigTable::Parse,
         [] { return TDUpgradeMaxConfigTable::GetData(99) != nullptr; }},
    };
    for (const Case& c : cases) {
        Ostra::Testing::LogRecorder log;
        // Only the key column is supplied. The second 5 is the clash, and 6 shows that parsing
        // goes on after it.
        c.parse(TableText(c.key, "int", {"5", "5", "6"}));
        EXPECT_FALSE(c.hasKey99());
        std::vector<std::string> clashes = log.Errors();
        std::erase_if(clashes, [](const std::string& e) { return e.starts_with("Field :"); });  // other columns
        // Texts are compared letter by letter. The clash names the table class, while the warning
        // and the success message name the row class.
        EXPECT_EQ(clashes, std::vector<std::string>{std::string("Invaild,  ") + c.table + " Id already exists 5"});
        EXPECT_EQ(log.Warnings(), std::vector<std::string>{std::string("Can't find key 99 in ") + c.row});
        EXPECT_EQ(log.Infos(), std::vector<std::string>{std::string("Parse Success ") + c.row});
    }
    // Still holds the last case's parse: of 5, 5 and 6, two rows remain.
    EXPECT_EQ(TDUpgradeMaxConfigTable::count(), 2);
    Testing::ClearGameTables();
}

TEST(LevelBoxTest, BoxInfoCells) {
    struct Case {
        const char* what;
        const char* cell;
        std::optional<LevelBoxInfo> box;
    };
    // An unknown name does not make an entry malformed: "power" still gives a box of 50, with type
    // None. Numbers are strict here, so "5x" is refused, whereas an enemy cell reads "x" as 0.
    const Case cases[] = {
        {"\"0\" is no box", "0", std::nullopt},
        {"an empty cell is no box", "", std::nullopt},
        {"one entry, its weight unused", "TryUse,12,1,0", LevelBoxInfo{LevelBoxType::TryUse, 12, 1, 0}},
        {"names match with exact case", "power,0,50,3", LevelBoxInfo{LevelBoxType::None, 0, 50, 3}},
        {"a malformed entry gives none", "Power,0,50", std::nullopt},
        {"so does an amount that is no number", "Power,0,5x,1", std::nullopt},
    };
    for (const Case& c : cases) {
        Ostra::Testing::LogRecorder log;
        TDLevelConfigTable::Parse(TableText("ID\tBoxInfo", "int\tstring", {std::string("1\t") + c.cell}));
        // Columns absent from the text are logged during the parse, so only messages of the lookup
        // are counted.
        log.Clear();
        EXPECT_EQ(TDLevelConfigTable::GetLevelBoxInfo(1), c.box) << c.what;
        // Derived from the case: no box expected although the cell is neither empty nor "0". Only
        // then is an error due.
        const bool malformed = !c.box && c.cell[0] != 0 && std::string_view(c.cell) != "0";
        EXPECT_EQ(log.Errors().size(), malformed ? 1u : 0u) << c.what;
    }
    // The member keeps its default empty string, which counts as an empty cell.
    TDLevelConfigTable::Parse(TableText("ID", "int", {"1"}));
    EXPECT_EQ(TDLevelConfigTable::GetLevelBoxInfo(1), std::nullopt) << "no BoxInfo column";
}

// Weights 3 and 1 sum to 4: draws 0, 1 and 2 give the first entry, 3 the second.
TEST(LevelBoxTest, SeveralEntriesArePickedByWeightWithTheSharedGenerator) {
    TDLevelConfigTable::Parse(
        TableText("ID\tBoxInfo", "int\tstring", {"1\tPower,0,50,3|AssistsArmy,12,2,1"}));
    const LevelBoxInfo power{LevelBoxType::Power, 0, 50, 3};
    const LevelBoxInfo assist{LevelBoxType::AssistsArmy, 12, 2, 1};
    int powers = 0;
    for (int32_t seed = 0; seed < 400; ++seed) {
        Ostra::RandomHelper::seed = seed;
        const int32_t draw = Ostra::RandomHelper::Range(0, 4);
        // Rewinds the generator so that GetLevelBoxInfo repeats the draw just made. The comparison
        // holds only while the lookup draws once, over the same range.
        Ostra::RandomHelper::seed = seed;
        const std::optional<LevelBoxInfo> box = TDLevelConfigTable::GetLevelBoxInfo(1);
        ASSERT_TRUE(box);
        EXPECT_EQ(*box, draw < 3 ? power : assist) << "seed " << seed;
        powers += *box == power;
    }
    // Three quarters of 400 seeds is 300; the limits leave 50 either way.
    EXPECT_GT(powers, 250);
    EXPECT_LT(powers, 350);
}

TEST(RandomByWeightTest, DrawsMapToTheRunningSums) {
    struct Case {
        std::vector<int32_t> weights;
        int64_t draw;
        int32_t index;
    };
    // The index is the first whose running sum exceeds the draw. Sums for {10, 30, 60} are 10, 40
    // and 100, so 39 gives 1 and 40 gives 2. For {3, 0, 2} they are 3, 3 and 5, so draw 3 skips
    // the zero weight. When all are zero the result is 0.
    const Case cases[] = {
        {{10, 30, 60}, 0, 0},  {{10, 30, 60}, 9, 0},  {{10, 30, 60}, 10, 1}, {{10, 30, 60}, 39, 1},
        {{10, 30, 60}, 40, 2}, {{10, 30, 60}, 99, 2}, {{0, 5}, 0, 1},        {{0, 5}, 4, 1},
        {{0, 0, 0}, 0, 0},     {{3, 0, 2}, 3, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameExtensions::IndexOfDraw(c.weights, c.draw), c.index) << "draw " << c.draw;

    Ostra::RandomHelper::seed = 5;
    // With fewer than two weights the second argument comes back unchanged, even where a single
    // weight exists.
    EXPECT_EQ(GameExtensions::RandomByWeight(std::vector<int32_t>{7}, 4), 4);
    EXPECT_EQ(GameExtensions::RandomByWeight(std::vector<int32_t>{}, -1), -1);
    EXPECT_EQ(Ostra::RandomHelper::seed, 5) << "fewer than two weights draw nothing";
    for (int i = 0; i < 50; ++i) EXPECT_EQ(GameExtensions::RandomByWeight(std::vector<int32_t>{0, 5}, 0), 1);
    // Two zero weights give index 0, not the fallback 3.
    EXPECT_EQ(GameExtensions::RandomByWeight(std::vector<int32_t>{0, 0}, 3), 0);
}

TEST(StageTableTest, NextStageNeedLevel) {
    TDStageTable::Parse(TableText("ID\tLevel", "int\tint", {"1\t0", "2\t10", "3\t25"}));
    EXPECT_EQ(TDStageTable::MaxStageNum(), 3);
    // Stage 1 reads the row of stage 2. Stage 3 is the last, so it gives -1 without a lookup.
    EXPECT_EQ(TDStageTable::GetNextStageNeedLevel(1), 10);
    EXPECT_EQ(TDStageTable::GetNextStageNeedLevel(2), 25);
    EXPECT_EQ(TDStageTable::GetNextStageNeedLevel(3), -1);
    Testing::ClearGameTables();
}

TEST(SoldiersConfigTableTest, GetSoliderByIdRaisesForAMissingIdWithoutWarning) {
    Ostra::Testing::LogRecorder log;
    TDSoldiersConfigTable::Parse(TableText("ID\tIsSolider\tShapes", "int\tbool\tint", {"41\t1\t3"}));
    EXPECT_EQ(TDSoldiersConfigTable::GetSoliderById(41).shapes(), 3);
    EXPECT_TRUE(TDSoldiersConfigTable::GetSoliderById(41).isSolider());
    // Id 42 is absent. The throw replaces GetData's missing-key warning, hence the empty warning
    // list below.
    EXPECT_THROW(TDSoldiersConfigTable::GetSoliderById(42), std::out_of_range);
    EXPECT_TRUE(log.Warnings().empty());
    Testing::ClearGameTables();
}

}  // namespace
}  // namespace Tambro::Game
