#pragma once
// The short text of a coin amount for labels: the plain number up to 1000,
// else the amount divided by the largest unit it exceeds, with two decimals
// cut off (never rounded) and the unit's symbol: 1.23K, 45.60M, 7.00aa.
// Units go up by 1000: K, M, B, T, then two letters from "aa" to "ZZ"
// (10^15 to 10^324; above that the count of ZZ just grows).
//
// The text never depends on the process locale. Thread-safe: the unit table
// is built once on first use and never changes.
#include <string>
#include <string_view>

#include "framework/core/bigint/BigInteger.h"

namespace Tambro::Game {

class BigIntToShortHelper {
public:
    BigIntToShortHelper() = delete;

    enum class ShortType : int32_t { ShortLine = 0, LongLine = 1, NoFloat = 2 };

    // By unit and style:
    //   K        ShortLine "1.23K"   LongLine "1.23<sep>K"        NoFloat "1.23<sep>K"
    //   M, B, T  ShortLine "1.23M"   LongLine "1.23<sep>Million"  NoFloat "1.23M"
    //   aa..ZZ   ShortLine "1.23<sep>aa"   LongLine and NoFloat "1<sep>aa"
    static std::string BigToShortString(const Ostra::BigInteger& amount, std::string_view separator = "",
                                        ShortType type = ShortType::ShortLine);
    // The number part of the ShortLine text, for counting animations: 1234
    // gives 1.23, 999 gives 999; 0 when it cannot be read.
    static float BigToShortFloat(const Ostra::BigInteger& amount);

    // amount / threshold with two cut decimals, the separator and the
    // symbol: "{0}.{1:D2}{2}{3}".
    static std::string GetString(const Ostra::BigInteger& amount, const Ostra::BigInteger& threshold,
                                 std::string_view symbol, std::string_view separator);
    // The whole quotient, the separator and the symbol: "{0}{1}{2}".
    static std::string GetStringNofloat(const Ostra::BigInteger& amount, const Ostra::BigInteger& threshold,
                                        std::string_view symbol, std::string_view separator);
};

}  // namespace Tambro::Game
