/*
 * Shortens big amounts to a number and one unit letter, and cuts or breaks texts at marker
 * characters. The Format methods ask UnitOf for the largest fitting unit in a table built once,
 * then hand its threshold and letter to GetString or GetBonusString, which leave the division to
 * ShortUnits. Without a fitting unit the plain number is returned.
 */
#include "game/flow/display/StringHelper.h"

#include <array>

#include "game/flow/display/ShortUnits.h"
#include "framework/data/i18n/TDLanguage.h"
#include "framework/core/math/RandomHelper.h"

namespace Tambro::Game {

using Ostra::BigInteger;

namespace {

struct Unit {
    BigInteger threshold;
    char symbol;
};

// The position of a letter sets its power of ten: index n stands for 10^(3(n+1)), so K is 10^3 and
// the last, A, is 10^78. A letter put in the middle would shift every unit after it.
constexpr std::string_view kSymbols = "KMBTQYUPERNGHLSVXZDFWOCIJA";

const std::array<Unit, kSymbols.size()>& Units() {
    // Built on the first call and kept for the life of the program, which is why UnitOf may return
    // pointers into it.
    static const std::array<Unit, kSymbols.size()> units = [] {
        std::array<Unit, kSymbols.size()> u;
        std::string digits = "1000";
        // Three zeros are added after each entry: "1000" goes to K, "1000000" to M.
        for (size_t n = 0; n < u.size(); ++n, digits += "000") u[n] = {BigInteger(digits), kSymbols[n]};
        return u;
    }();
    return units;
}

// The largest unit at most the amount; null below 1000.
const Unit* UnitOf(const BigInteger& amount) {
    const auto& units = Units();
    // Runs from the largest unit down, so the first threshold that fits is the right one. Amounts
    // beyond the table stay in A: 10^81 reads 1000.00A.
    for (size_t n = units.size(); n-- > 0;)
        if (units[n].threshold <= amount) return &units[n];
    return nullptr;
}

std::string ReplaceTilde(std::string text) {
    for (char& c : text)
        if (c == '~') c = '\n';
    return text;
}

}  // namespace

std::string StringHelper::GetString(const BigInteger& amount, const BigInteger& threshold, std::string_view symbol) {
    return ShortUnits::TwoDecimals(amount, threshold) + std::string(symbol);
}

std::string StringHelper::GetBonusString(const BigInteger& amount, const BigInteger& threshold,
                                         std::string_view symbol) {
    // Just the part before the point comes from the amount: 2500 may read 2.1K or 2.8K, and differ
    // from one call to the next.
    return ShortUnits::OneDecimal(amount, threshold, Ostra::RandomHelper::Range(1, 9)) + std::string(symbol);
}

std::string StringHelper::FormatBigMoney(const BigInteger& amount) {
    const Unit* unit = UnitOf(amount);
    // The symbol is a single char without a terminator, so the view needs its explicit length of
    // 1.
    return unit ? GetString(amount, unit->threshold, std::string_view(&unit->symbol, 1)) : amount.ToString();
}

std::string StringHelper::FormatBigBonus(const BigInteger& amount) {
    const Unit* unit = UnitOf(amount);
    return unit ? GetBonusString(amount, unit->threshold, std::string_view(&unit->symbol, 1)) : amount.ToString();
}

std::string StringHelper::TurnLine(std::string_view text) { return ReplaceTilde(std::string(text)); }

std::string StringHelper::TurnLineFromLanguageTable(std::string_view key) {
    if (key.empty()) return {};
    return ReplaceTilde(Ostra::TDLanguageTable::Get(key));
}

std::optional<std::vector<std::string>> StringHelper::GetStringArror(std::string_view text) const {
    if (text.empty()) return std::nullopt;
    std::vector<std::string> parts;
    size_t from = 0;
    // The <= admits one last pass with from at the end, which finds nothing to add. In "a||b" the
    // parts are [0,1), [2,2) and [3,4); the middle one is empty and dropped. A text of bars alone
    // gives an empty list, not nullopt.
    while (from <= text.size()) {
        const size_t bar = text.find('|', from);
        const size_t to = bar == std::string_view::npos ? text.size() : bar;
        if (to > from) parts.emplace_back(text.substr(from, to - from));
        from = to + 1;
    }
    return parts;
}

}  // namespace Tambro::Game
