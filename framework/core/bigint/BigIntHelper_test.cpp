/*
 * Checks the placing of thousands separators, first on a table of short texts and then on the text
 * of a BigInteger too large for 64 bits.
 */
#include "framework/core/bigint/BigIntHelper.h"

#include <gtest/gtest.h>

#include "framework/core/bigint/BigInteger.h"

namespace {

using Ostra::BigIntHelper;

TEST(BigIntHelper, GroupsFromTheEnd) {
    struct Case {
        const char* text;
        int offset;
        const char* expected;
    };
    // A comma follows a character when the number still to come is a non-zero multiple of the
    // offset: in "12345" with 2, four remain after "1" and two after "3".
    const Case cases[] = {
        {"1234", 3, "1,234"},
        {"1234567", 3, "1,234,567"},
        {"1000000", 3, "1,000,000"},
        {"123", 3, "123"},
        {"1", 3, "1"},
        {"", 3, ""},
        {"12345", 2, "1,23,45"},
        {"1234", 0, "1234"},
        {"123", 1, "1,2,3"},             // every gap, the last one included
        {"-123", 3, "-123"},             // the sign is no digit
        {"-1234567", 3, "-1,234,567"},
        {"\xE2\x82\xAC" "1234", 3, "\xE2\x82\xAC" "1,234"},  // a multi-byte character counts once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.offset));
        EXPECT_EQ(BigIntHelper::Convert2CurrencyFormat(c.text, c.offset), c.expected);
    }
}

// Thirty digits divide evenly by 3, so a counted sign would show up as a comma right after the
// "-".
TEST(BigIntHelper, FormatsACoinText) {
    const Ostra::BigInteger coins("-123456789012345678901234567890");
    EXPECT_EQ(BigIntHelper::Convert2CurrencyFormat(coins.ToString()), "-123,456,789,012,345,678,901,234,567,890");
}

}  // namespace
