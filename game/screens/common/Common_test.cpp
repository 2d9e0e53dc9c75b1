// What the screens share: the day-7 soldier's slot and the ladders' ends.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/flow/testing/GameTableTestSupport.h"
#include "game/screens/common/Ladders.h"
#include "game/screens/common/SignInSlot.h"

namespace Tambro::Game {
namespace {

TEST(SignInSlot, SoldierThousandTakesTheFifthSlotAndNeverOneABarracksChoiceWrites) {
    struct Case {
        std::vector<int32_t> before, after;
    };
    // Traced for {0, 1000}: 1000 stands at index 1, so it is taken out, {0} is padded to {0, -1,
    // -1, -1}, and 1000 then lands at index 4. In the list of seven, 45 stands at index 4 and
    // goes, 46 and 47 move down, and 1000 joins at the end. Where 1000 is already at index 4 or 5
    // the list is left alone.
    const Case cases[] = {
        {{}, {-1, -1, -1, -1, 1000}},
        {{0}, {0, -1, -1, -1, 1000}},
        {{0, 1, 2, 3}, {0, 1, 2, 3, 1000}},
        {{41, 42, 43, 44, 45, 46, 47}, {41, 42, 43, 44, 46, 47, 1000}},  // slot index 4 is given to it
        {{0, 1000}, {0, -1, -1, -1, 1000}},                               // an older record's place moves
        {{0, 1, 2, 3, 1000}, {0, 1, 2, 3, 1000}},
        {{0, -1, 2, 3, 5, 1000}, {0, -1, 2, 3, 5, 1000}},
    };
    for (const Case& c : cases) {
        SolidersSaveDatas soliders;
        soliders.chooseSoliders = c.before;
        ChooseSignInSolider(soliders);
        EXPECT_EQ(soliders.chooseSoliders, c.after) << ::testing::PrintToString(c.before);
        // What the barracks may write afterwards: slots 1 to 4.
        for (int32_t slot = 0; slot < 4; ++slot) soliders.ChosseSolider(slot, 7 + slot);
        const auto& slots = soliders.chooseSoliders;
        EXPECT_GE(std::find(slots.begin(), slots.end(), 1000) - slots.begin(), 4) << "1000 is still chosen";
    }
}

// The tables are static, so the three-row ladder parsed in the constructor is cleared again in the
// destructor and does not reach the next test.
class LaddersTest : public ::testing::Test {
protected:
    LaddersTest() {
        TDUpgradeAtkConfigTable::Parse(Testing::TableText("Lv\tAtkAdd\tPrice", "int\tfloat\tint",
                                                          {"1\t1\t0", "2\t1.1\t100", "3\t1.2\t130"}));
    }
    ~LaddersTest() override { Testing::ClearGameTables(); }
};

TEST_F(LaddersTest, TheLastRowIsTheMaximumAndALevelPastItReadsIt) {
    // With three rows the limit is level 2: level 1 reads row 2's price of 100, while level 2
    // already gets none, so row 3's 130 is never offered.
    EXPECT_EQ(Ladders::NextPrice<TDUpgradeAtkConfigTable>(1), 100);
    EXPECT_EQ(Ladders::NextPrice<TDUpgradeAtkConfigTable>(2), std::nullopt) << "the last row is never bought";
    EXPECT_EQ(Ladders::NextPrice<TDUpgradeAtkConfigTable>(7), std::nullopt);
    EXPECT_FLOAT_EQ(Ladders::RowAt<TDUpgradeAtkConfigTable>(2)->atkAdd(), 1.1f);
    EXPECT_FLOAT_EQ(Ladders::RowAt<TDUpgradeAtkConfigTable>(9)->atkAdd(), 1.2f);
    Testing::ClearGameTables();
    // With no rows left, `RowAt` has no last row to fall back on, and `NextPrice` stops at its
    // limit check because 1 is above 0 - 1.
    EXPECT_EQ(Ladders::RowAt<TDUpgradeAtkConfigTable>(1), nullptr);
    EXPECT_EQ(Ladders::NextPrice<TDUpgradeAtkConfigTable>(1), std::nullopt);
}

}  // namespace
}  // namespace Tambro::Game
