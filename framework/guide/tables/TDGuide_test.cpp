/*
 * Checks the guide tables on rows written as text: which steps a guide owns and in what order,
 * what duplicate and missing keys do, and how columns are matched by name. Tables puts the header
 * lines in front, so the first two tests give data rows alone, in the header's column order and
 * not in that of Columns().
 */
#include "framework/guide/tables/TDGuide.h"

#include <gtest/gtest.h>

#include "framework/guide/testing/GuideTestSupport.h"

namespace Ostra {
namespace {

using Strings = std::vector<std::string>;

std::vector<int32_t> Ids(const std::vector<TDGuideStepTable::RowPtr>& rows) {
    std::vector<int32_t> ids;
    for (const auto& row : rows) ids.push_back(row->id());
    return ids;
}

class TDGuideTest : public Testing::GuideFixture {};

TEST_F(TDGuideTest, StepsOfAGuideAreItsRowsInFileOrderWhereverTheyStand) {
    // Rows of guide 2 stand between those of guide 1, so a scan that stopped at the first foreign
    // row would lose 12 and 13.
    Tables("1\tEmptyTrigger\tc\t0\tj\n",
           "11\t1\tt11\tNoteCommand:a\t\t0\tfalse\n"
           "21\t2\t\t\t\t0\tfalse\n"
           "12\t1\t\t\t\t11\ttrue\n"
           "22\t2\t\t\t\t0\tfalse\n"
           "13\t1\t\t\t\t0\tfalse\n");
    EXPECT_EQ(Ids(TDGuideStepTable::GetDataAsGuideID(1)), (std::vector<int32_t>{11, 12, 13}));
    EXPECT_TRUE(TDGuideStepTable::GetDataAsGuideID(3).empty());
    EXPECT_EQ(TDGuideStepTable::GetGuideFirstStep(2)->id(), 21);
    EXPECT_EQ(TDGuideStepTable::GetGuideLastStep(1)->id(), 13);
    EXPECT_EQ(TDGuideStepTable::GetGuideLastStep(3), nullptr);

    const TDGuideStep* step = TDGuideStepTable::GetData(12);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->requireStepId(), 11);
    EXPECT_TRUE(step->keyFrame());
    EXPECT_EQ(TDGuideStepTable::GetData(11)->command(), "NoteCommand:a");
    const TDGuide* guide = TDGuideTable::GetData(1);
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->trigger(), "EmptyTrigger");
    EXPECT_EQ(guide->commonParam(), "c");
    EXPECT_EQ(guide->jumpTrigger(), "j");
}

TEST_F(TDGuideTest, DuplicatesAndMissingKeysAreErrorsThatNameTheTable) {
    // The whole error list is compared below, so anything logged during set-up has to go first.
    log.Clear();
    // Each table holds one id twice. The first row wins, so the trigger stays empty and "dropped"
    // does not show up.
    Tables("1\t\t\t0\t\n1\tdropped\t\t0\t\n", "5\t1\t\t\t\t0\tfalse\n5\t1\tdropped\t\t\t0\tfalse\n");
    EXPECT_EQ(TDGuideTable::count(), 1);
    EXPECT_EQ(TDGuideTable::GetData(1)->trigger(), "");
    EXPECT_EQ(TDGuideStepTable::GetData(5)->trigger(), "");
    EXPECT_EQ(TDGuideTable::GetData(9), nullptr);
    EXPECT_EQ(TDGuideStepTable::GetData(9), nullptr);
    // The order counts: parsing both tables gives the two duplicate errors, then the GetData(9)
    // calls give one error each.
    EXPECT_EQ(log.Errors(), (Strings{"Invaild,  TDGuideTable Id already exists 1",
                                     "Invaild,  TDGuideStepTable Id already exists 5", "Can't find key 9 in TDGuide",
                                     "Can't find key 9 in TDGuideStep"}));
    const Strings infos = log.Infos();
    EXPECT_NE(std::find(infos.begin(), infos.end(), "Parse Success TDGuideStep"), infos.end());
}

TEST_F(TDGuideTest, ColumnsAreFoundByNameAndMissingCellsKeepTheirDefaults) {
    // This header puts GuideID before Id and leaves out four columns. The cell 4 therefore lands
    // in guideID and 40 in id, which makes 40 the key.
    TDGuideStepTable::Parse(Testing::Bytes("GuideID\tId\tCommand\n"
                                           "int\tint\tstring\n"
                                           "GuideID\tId\tCommand\n"
                                           "4\t40\tDelayCommand:1\n"));
    const TDGuideStep* step = TDGuideStepTable::GetData(40);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->guideID(), 4);
    EXPECT_EQ(step->command(), "DelayCommand:1");
    EXPECT_EQ(step->requireStepId(), 0);
    EXPECT_FALSE(step->keyFrame());
    EXPECT_EQ(TDGuideStepTable::metaData().tableName(), "guide_step");
}

}  // namespace
}  // namespace Ostra
