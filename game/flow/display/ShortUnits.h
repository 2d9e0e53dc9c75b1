#pragma once
// The arithmetic shared by the short coin texts: a quotient with two or one
// decimals cut off, never rounded.
#include <cstdint>
#include <string>

#include "framework/core/bigint/BigInteger.h"

namespace Tambro::Game::ShortUnits {

// "q.dd": q = amount / threshold, dd = (amount mod threshold) / (threshold
// / 100), both truncated toward zero. A threshold below 100 divides by zero
// (std::domain_error).
std::string TwoDecimals(const Ostra::BigInteger& amount, const Ostra::BigInteger& threshold);
// "q.d" with a given digit.
std::string OneDecimal(const Ostra::BigInteger& amount, const Ostra::BigInteger& threshold, int32_t digit);

}  // namespace Tambro::Game::ShortUnits
