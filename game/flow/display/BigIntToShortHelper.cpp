/*
 * Turns a big amount into label text by scanning a table of units from the largest down and
 * dividing by the first one that lies below the amount. The table is built once and shared by all
 * calls. BigToShortString picks the unit and the style, then leaves the division and joining to
 * GetString or GetStringNofloat. BigToShortFloat works backwards from the finished text, so its
 * number agrees with the label.
 */
#include "game/flow/display/BigIntToShortHelper.h"

#include <array>

#include "game/flow/display/ShortUnits.h"
#include "framework/core/parse/Helper.h"

namespace Tambro::Game {

using Ostra::BigInteger;

namespace {

// Four single-letter units plus four groups of 26 letter pairs.
constexpr int kUnitCount = 108;

struct Unit {
    BigInteger threshold;
    std::string symbol;
    std::string_view longName;  // M, B and T only
};

// K, M, B, T, then aa..zz, aA..zZ, Aa..Zz, AA..ZZ.
const std::array<Unit, kUnitCount>& Units() {
    static const std::array<Unit, kUnitCount> units = [] {
        std::array<Unit, kUnitCount> u;
        const char* const first[] = {"K", "M", "B", "T"};
        const std::string_view longNames[] = {"", "Million", "Billion", "Trillion"};
        std::string digits = "1000";
        // Three zeros are added per step, so entry n holds 10^(3n+3): 1000 at n = 0 and 10^324 at
        // n = 107.
        for (int n = 0; n < kUnitCount; ++n, digits += "000") {
            u[n].threshold = BigInteger(digits);
            if (n < 4) {
                u[n].symbol = first[n];
                u[n].longName = longNames[n];
                continue;
            }
            // For n = 30 the group is 1 and the letter is 'a', giving "aA" at 10^93.
            const int group = (n - 4) / 26;
            const char letter = static_cast<char>('a' + (n - 4) % 26);
            const char upper = static_cast<char>(letter - 'a' + 'A');
            const char pairs[4][2] = {{letter, letter}, {letter, upper}, {upper, letter}, {upper, upper}};
            // The length is passed because a pair has no terminating zero.
            u[n].symbol = std::string(pairs[group], 2);
        }
        return u;
    }();
    return units;
}

}  // namespace

std::string BigIntToShortHelper::GetString(const BigInteger& amount, const BigInteger& threshold,
                                           std::string_view symbol, std::string_view separator) {
    return ShortUnits::TwoDecimals(amount, threshold) + std::string(separator) + std::string(symbol);
}

std::string BigIntToShortHelper::GetStringNofloat(const BigInteger& amount, const BigInteger& threshold,
                                                  std::string_view symbol, std::string_view separator) {
    return (amount / threshold).ToString() + std::string(separator) + std::string(symbol);
}

std::string BigIntToShortHelper::BigToShortString(const BigInteger& amount, std::string_view separator,
                                                  ShortType type) {
    const auto& units = Units();
    for (int n = kUnitCount - 1; n >= 0; --n) {
        const Unit& u = units[n];
        // The comparison is strict: 1000000 is not above M, so it falls to K and reads "1000.00K".
        // Zero and negative amounts pass no unit and end as plain text.
        if (!(u.threshold < amount)) continue;
        if (n == 0)  // K
            return GetString(amount, u.threshold, u.symbol, type == ShortType::ShortLine ? "" : separator);
        if (n < 4) {  // M, B, T
            if (type == ShortType::LongLine) return GetString(amount, u.threshold, u.longName, separator);
            return GetString(amount, u.threshold, u.symbol, "");
        }
        if (type == ShortType::ShortLine) return GetString(amount, u.threshold, u.symbol, separator);
        return GetStringNofloat(amount, u.threshold, u.symbol, separator);
    }
    return amount.ToString();
}

float BigIntToShortHelper::BigToShortFloat(const BigInteger& amount) {
    std::string text = BigToShortString(amount, "", ShortType::ShortLine);
    // With an empty separator only the unit's letters have to go: "1.23K" becomes "1.23", and a
    // minus sign or decimal point stays.
    std::erase_if(text, [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
    return Ostra::Helper::String2Float(text);
}

}  // namespace Tambro::Game
