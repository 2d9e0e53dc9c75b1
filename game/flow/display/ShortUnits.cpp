/*
 * Divides big amounts by a unit and writes the quotient with one or two digits behind the point,
 * cutting rather than rounding so a text never shows more than the amount.
 */
#include "game/flow/display/ShortUnits.h"

#include "platform/text/Text.h"

namespace Tambro::Game::ShortUnits {

using Ostra::BigInteger;

std::string TwoDecimals(const BigInteger& amount, const BigInteger& threshold) {
    const BigInteger q = amount / threshold;
    const BigInteger r = amount % threshold;
    // 1050 over 1000 leaves 50, and 50 / 10 = 5, which D2 pads to give "1.05"; 1999 gives "1.99".
    const int32_t d = BigInteger::ToInt32(r / (threshold / BigInteger(100)));
    return Hostrun::Text::Format("{0}.{1:D2}", q.ToString(), d);
}

std::string OneDecimal(const BigInteger& amount, const BigInteger& threshold, int32_t digit) {
    return Hostrun::Text::Format("{0}.{1:D1}", (amount / threshold).ToString(), digit);
}

}  // namespace Tambro::Game::ShortUnits
