#include "framework/core/bigint/BigIntHelper.h"

namespace Ostra {

namespace {

// Bytes of the UTF-8 sequence that starts with `lead`.
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xC0 && lead <= 0xDF) return 2;
    return 1;
}

}  // namespace

std::string BigIntHelper::Convert2CurrencyFormat(std::string_view msg, int offset) {
    std::string out;
    out.reserve(msg.size() + msg.size() / 2);
    if (!msg.empty() && msg.front() == '-') {
        out.push_back('-');
        msg.remove_prefix(1);
    }
    // Characters are counted in UTF-16 units, as every text length is.
    long long units = 0;
    for (std::size_t i = 0; i < msg.size(); i += SequenceLength(static_cast<unsigned char>(msg[i])))
        units += SequenceLength(static_cast<unsigned char>(msg[i])) == 4 ? 2 : 1;

    long long toCome = units;
    for (std::size_t i = 0; i < msg.size();) {
        const std::size_t len = SequenceLength(static_cast<unsigned char>(msg[i]));
        out.append(msg.substr(i, len));
        i += len;
        toCome -= len == 4 ? 2 : 1;
        if (offset != 0 && toCome > 0 && toCome % offset == 0) out.push_back(',');
    }
    return out;
}

}  // namespace Ostra
