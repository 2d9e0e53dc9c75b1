/*
 * Adds to, compares and prints a count held as four stored levels. AddCount works on a copy with
 * the units at index 0, so a carry or borrow moves to the next index, and writes the levels back
 * after the last addition has succeeded. Nothing is kept in memory between calls.
 */
#include "game/flow/util/MeasureUnitHelper.h"

#include <array>
#include <limits>
#include <stdexcept>

#include "platform/io/StoredSettings.h"
#include "platform/text/Text.h"

namespace Tambro::Game {

namespace {

using Hostrun::StoredSettings;

// Units first: level i + 1 is the one above level i.
using Levels = std::array<int64_t, 4>;
constexpr size_t kBillions = 3;

Levels Read() {
    const MeasureUnitHelper::Count c = MeasureUnitHelper::Init();
    return {c.units, c.thousands, c.millions, c.billions};
}

// On false, v may already be partly changed, so the caller must drop it.
bool Add(Levels& v, size_t level, int64_t change) {
    const int64_t value = v[level] + change;
    if (level == kBillions) {
        if (value < 0 || value > std::numeric_limits<int32_t>::max()) return false;
        v[level] = value;
        return true;
    }
    if (value < 0) {
        bool above = false;
        for (size_t i = level + 1; i < v.size(); ++i) above = above || v[i] != 0;
        if (!above) return false;
        // Taking 1 unit from exactly 1 million leaves 999 here, then 999 thousands, then 0
        // millions; the check above ensures the chain finds a level to take from.
        v[level] = value + MeasureUnitHelper::SCALE;
        return Add(v, level + 1, -1);
    }
    if (value >= MeasureUnitHelper::SCALE) {
        v[level] = value % MeasureUnitHelper::SCALE;
        return Add(v, level + 1, 1);
    }
    v[level] = value;
    return true;
}

// The higher level with the lower one as thousandths, as a float's text.
std::string WithFraction(int32_t high, int32_t low, std::string_view unit) {
    return Hostrun::Text::ToString(static_cast<float>(high) + static_cast<float>(low) / 1000.f) + std::string(unit);
}

}  // namespace

MeasureUnitHelper::Count MeasureUnitHelper::Init() {
    return {StoredSettings::GetInt(BILL_KEY), StoredSettings::GetInt(MILL_KEY), StoredSettings::GetInt(THOUSAND_KEY),
            StoredSettings::GetInt(NORMAL_KEY)};
}

bool MeasureUnitHelper::AddCount(int32_t billions, int32_t millions, int32_t thousands, int32_t units) {
    // Within this bound one carry or borrow per level is enough: 999 + 999 is 1998, which leaves
    // 998 and carries 1.
    for (int32_t change : {billions, millions, thousands, units})
        if (change <= -SCALE || change >= SCALE) throw std::invalid_argument("MeasureUnitHelper::AddCount: a change past 999");
    Levels v = Read();
    const int32_t changes[] = {units, thousands, millions, billions};
    for (size_t level = 0; level < v.size(); ++level)
        if (!Add(v, level, changes[level])) return false;
    StoredSettings::SetInt(BILL_KEY, static_cast<int32_t>(v[3]));
    StoredSettings::SetInt(MILL_KEY, static_cast<int32_t>(v[2]));
    StoredSettings::SetInt(THOUSAND_KEY, static_cast<int32_t>(v[1]));
    StoredSettings::SetInt(NORMAL_KEY, static_cast<int32_t>(v[0]));
    return true;
}

bool MeasureUnitHelper::CompareToTotal(int32_t billions, int32_t millions, int32_t thousands, int32_t units) {
    const Count c = Init();
    // Arrays compare from the first element on, so the highest level that differs decides. The
    // given levels must lie in 0 to 999 for this to match the amounts.
    return std::array{c.billions, c.millions, c.thousands, c.units} >= std::array{billions, millions, thousands, units};
}

std::string MeasureUnitHelper::GetTotalCount() {
    const Count c = Init();
    // Levels below the second are dropped: 1 billion, 500 million and 999 thousand print as 1.5B.
    if (c.billions != 0) return WithFraction(c.billions, c.millions, BILLION);
    if (c.millions != 0) return WithFraction(c.millions, c.thousands, MILLION);
    if (c.thousands != 0) return WithFraction(c.thousands, c.units, THOUSAND);
    return Hostrun::Text::ToString(c.units);
}

}  // namespace Tambro::Game
