/*
 * Turns floats and texts into the values the saved-class JSON templates store and read. The
 * parsers throw std::invalid_argument with the offending text instead of returning a default.
 */
#include "SaveJson.h"

#include <cmath>

#include "Text.h"

namespace Ostra::SaveJsonDetail {

namespace Text = Hostrun::Text;

double FloatAsDouble(float value) {
    // The double nearest to the float's shortest text prints as that text.
    double out = value;
    // For 0.1f the plain widening is 0.10000000149011612, while parsing its text "0.1" gives the
    // double 0.1. Infinities and NaN skip the text step and keep the widened value.
    if (std::isfinite(value)) Text::TryParseDouble(Text::ToString(value), out);
    return out;
}

int64_t ParseSigned(const std::string& text) {
    int64_t v = 0;
    if (!Text::TryParseInt64(text, v)) throw std::invalid_argument("not an integer: " + text);
    return v;
}

uint64_t ParseUnsigned(const std::string& text) {
    uint64_t v = 0;
    if (!Text::TryParseUInt64(text, v)) throw std::invalid_argument("not an unsigned integer: " + text);
    return v;
}

double ParseFloating(const std::string& text) {
    double v = 0;
    if (!Text::TryParseDouble(text, v)) throw std::invalid_argument("not a number: " + text);
    return v;
}

bool ParseBool(const std::string& text) {
    // Surrounding blanks and letter case don't matter, so " True " reads as true; "1" is refused.
    std::string t = Text::AsciiToLower(std::string(Text::Trim(text)));
    if (t == "true") return true;
    if (t == "false") return false;
    throw std::invalid_argument("not a boolean: " + text);
}

void ThrowNotObject(const char* typeName) {
    throw std::invalid_argument(std::string(typeName) + ": expected a JSON object");
}

}  // namespace Ostra::SaveJsonDetail
