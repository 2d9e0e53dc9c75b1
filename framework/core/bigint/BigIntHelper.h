#pragma once
// Thousands separators for number texts.
#include <string>
#include <string_view>

namespace Ostra {

class BigIntHelper {
public:
    // Puts "," between groups of `offset` characters counted from the end
    // ("1234567" gives "1,234,567"); a leading "-" stays outside the groups.
    // An offset of 0 inserts nothing. Safe to call from any thread.
    static std::string Convert2CurrencyFormat(std::string_view msg, int offset = 3);
};

}  // namespace Ostra
