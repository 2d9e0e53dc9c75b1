#pragma once
// A second short formatter for big amounts, with single-letter units (K, M,
// B, T, Q, Y, U, P, E, R, N, G, H, L, S, V, X, Z, D, F, W, O, C, I, J, A:
// 10^3 to 10^78), and three text utilities. Unlike BigIntToShortHelper an
// amount equal to a unit already takes it (1000 gives 1.00K). Nothing in the
// game calls it. Main thread only (FormatBigBonus draws from the shared
// generator).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/bigint/BigInteger.h"

namespace Tambro::Game {

class StringHelper {
public:
    // "q.ddU" in the largest unit at most the amount; below 1000 the plain
    // number.
    static std::string FormatBigMoney(const Ostra::BigInteger& amount);
    // "q.dU" in the same unit, d a digit from 1 to 8 drawn from the shared
    // generator, not taken from the amount.
    static std::string FormatBigBonus(const Ostra::BigInteger& amount);
    static std::string GetString(const Ostra::BigInteger& amount, const Ostra::BigInteger& threshold,
                                 std::string_view symbol);
    static std::string GetBonusString(const Ostra::BigInteger& amount, const Ostra::BigInteger& threshold,
                                      std::string_view symbol);

    // Every "~" becomes a line break; "" for "".
    static std::string TurnLine(std::string_view text);
    // The language table's text of the key with "~" as line breaks; "" for "".
    static std::string TurnLineFromLanguageTable(std::string_view key);
    // The parts between "|", empty ones dropped; nothing for "".
    std::optional<std::vector<std::string>> GetStringArror(std::string_view text) const;
};

}  // namespace Tambro::Game
