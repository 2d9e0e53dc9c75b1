/*
 * Tests a count kept in four levels, from billions down to units with 1000 of one making the next,
 * and held in the stored settings. Each table case writes its start with Store, calls the helper
 * and checks the answer. Additions are then read back through Init, which also shows that a
 * refused change left the stored count alone.
 */
#include "game/flow/util/MeasureUnitHelper.h"

#include <gtest/gtest.h>

#include "framework/core/files/FilePath.h"
#include "platform/io/StoredSettings.h"
#include "platform/testing/TestLocale.h"
#include "framework/core/testing/TestSupport.h"

namespace Tambro::Game {
namespace {

using Count = MeasureUnitHelper::Count;
using Hostrun::StoredSettings;

class MeasureUnitTest : public ::testing::Test {
protected:
    void SetUp() override { StoredSettings::Reload(); }
    void TearDown() override { StoredSettings::DeleteAll(); }

    // Writes the four levels straight into the settings, past AddCount and its checks. The key
    // strings, uneven capitals included, have to match the helper's own, or the cases would not
    // start from the counts they name.
    static void Store(Count c) {
        StoredSettings::SetInt("Bill_count_key", c.billions);
        StoredSettings::SetInt("mill_count_key", c.millions);
        StoredSettings::SetInt("thousand_count_key", c.thousands);
        StoredSettings::SetInt("normal_count_key", c.units);
    }

    // Built before SetUp and destroyed after TearDown, so the settings are reloaded and cleared
    // while it exists.
    Ostra::Testing::TempDataDir dir;
};

TEST_F(MeasureUnitTest, AdditionsCarryAndBorrowAcrossTheLevels) {
    struct Case {
        const char* what;
        Count stored;
        Count change;
        bool ok;
        Count after;
    };
    // The levels act like digits in base 1000: 500 + 600 units make 1100, stored as 1 thousand and
    // 100 units. Where the units reach 15 but the thousands fall to -1 with no million to borrow
    // from, the whole change is refused, units included.
    const Case cases[] = {
        {"a borrow runs up to the billions", {1, 0, 0, 0}, {0, 0, 0, -1}, true, {0, 999, 999, 999}},
        {"a carry runs up to the millions", {0, 0, 999, 999}, {0, 0, 0, 1}, true, {0, 1, 0, 0}},
        {"and on to the billions", {0, 999, 999, 999}, {0, 0, 0, 1}, true, {1, 0, 0, 0}},
        {"a carry keeps the rest", {0, 0, 0, 500}, {0, 0, 0, 600}, true, {0, 0, 1, 100}},
        {"a borrow from the next level", {0, 0, 1, 0}, {0, 0, 0, -1}, true, {0, 0, 0, 999}},
        {"thousands borrow from millions", {0, 1, 0, 0}, {0, 0, -1, 0}, true, {0, 0, 999, 0}},
        {"all four at once", {0, 0, 0, 0}, {1, 2, 3, 4}, true, {1, 2, 3, 4}},
        {"below zero with nothing above fails", {0, 0, 0, 5}, {0, 0, 0, -6}, false, {0, 0, 0, 5}},
        {"a later level failing stores nothing", {0, 0, 0, 5}, {0, 0, -1, 10}, false, {0, 0, 0, 5}},
        {"a borrow from the units' own addition", {0, 0, 1, 0}, {0, 0, -1, -1}, false, {0, 0, 1, 0}},
        {"the billions cannot go below zero", {2, 0, 0, 0}, {-3, 0, 0, 0}, false, {2, 0, 0, 0}},
        {"down to zero exactly", {0, 0, 1, 1}, {0, 0, -1, -1}, true, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Store(c.stored);
        EXPECT_EQ(MeasureUnitHelper::AddCount(c.change.billions, c.change.millions, c.change.thousands,
                                              c.change.units),
                  c.ok)
            << c.what;
        EXPECT_EQ(MeasureUnitHelper::Init(), c.after) << c.what;
    }
    // 1000 units or -1000 billions throw instead of answering false, which is the answer for
    // amounts the count cannot cover.
    EXPECT_THROW(MeasureUnitHelper::AddCount(0, 0, 0, 1000), std::invalid_argument);
    EXPECT_THROW(MeasureUnitHelper::AddCount(-1000, 0, 0, 0), std::invalid_argument);
}

TEST_F(MeasureUnitTest, AStartWithNothingStoredCountsFromZeroAndStores) {
    EXPECT_EQ(MeasureUnitHelper::Init(), (Count{}));
    EXPECT_TRUE(MeasureUnitHelper::AddCount(0, 0, 2, 5));
    // Without the save and the reload, the next Init could pass on values held only in memory.
    ASSERT_TRUE(StoredSettings::Save());
    StoredSettings::Reload();
    EXPECT_EQ(MeasureUnitHelper::Init(), (Count{0, 0, 2, 5})) << "kept in the stored settings";
}

TEST_F(MeasureUnitTest, ComparisonsGoFromTheHighestLevelDown) {
    struct Case {
        Count stored, asked;
        bool atLeast;
    };
    // The first level that differs decides: 5 thousands beat 4 thousands and 999 units, although 0
    // units are fewer than 999. Equal counts answer true.
    const Case cases[] = {
        {{2, 0, 0, 0}, {1, 500, 0, 0}, true},
        {{1, 0, 0, 0}, {1, 0, 0, 1}, false},
        {{1, 2, 3, 4}, {1, 2, 3, 4}, true},
        {{0, 999, 999, 999}, {1, 0, 0, 0}, false},
        {{0, 0, 5, 0}, {0, 0, 4, 999}, true},
    };
    for (const Case& c : cases) {
        Store(c.stored);
        EXPECT_EQ(MeasureUnitHelper::CompareToTotal(c.asked.billions, c.asked.millions, c.asked.thousands,
                                                    c.asked.units),
                  c.atLeast)
            << c.asked.billions << " " << c.asked.millions << " " << c.asked.thousands << " " << c.asked.units;
    }
}

TEST_F(MeasureUnitTest, TheTotalInItsLargestLevel) {
    struct Case {
        Count stored;
        const char* text;
    };
    // The largest level above zero gives the whole part and the level just below it the
    // thousandths, without trailing zeros. Lower levels are dropped, so 3 billions with 0 millions
    // read "3B" whatever follows.
    const Case cases[] = {
        {{1, 500, 0, 0}, "1.5B"},    {{0, 999, 999, 0}, "999.999M"}, {{0, 0, 2, 0}, "2K"},
        {{0, 0, 12, 345}, "12.345K"}, {{0, 0, 0, 999}, "999"},       {{0, 0, 0, 0}, "0"},
        {{3, 0, 999, 999}, "3B"},
    };
    for (const Case& c : cases) {
        Store(c.stored);
        EXPECT_EQ(MeasureUnitHelper::GetTotalCount(), c.text);
    }
    const std::string german = Hostrun::TestSupport::GermanLocale();
    // Where the machine has no German locale, the test ends here on the cases above.
    if (german.empty()) return;
    Hostrun::TestSupport::ScopedLocale scoped(german);
    Store({1, 500, 0, 0});
    EXPECT_EQ(MeasureUnitHelper::GetTotalCount(), "1.5B") << "a comma locale";
}

}  // namespace
}  // namespace Tambro::Game
