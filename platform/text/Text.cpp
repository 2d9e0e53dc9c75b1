/*
 * Formats values into text, parses numbers from text, and checks, repairs and measures UTF-8.
 * Floating values and digit patterns go through a Decimal, a string of digits with a scale and a
 * sign: RoundAt cuts it to the digits asked for, and an append helper or PatternFormat lays it
 * out. Plain and hexadecimal integers skip the Decimal. Format parses the braces and hands
 * arguments to FormatValue, which picks the formatter by the boxed type. Wrong formats throw
 * FormatError, while the parsers return false and leave zero in the output.
 */
#include "platform/text/Text.h"

#include <cstring>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <variant>
#include <vector>

#include "platform/scene/TypeName.h"
#include "platform/text/AsciiRuns.h"

namespace Hostrun::Text {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digit precision above this is refused: a format text from a table must not
// be able to ask for a gigabyte of zeros.
constexpr int kMaxPrecision = 999;
// Digits kept before a digit pattern rounds, as ordinary number formatting
// does; it makes "0.00" of 2.345 give "2.35" although the double is a hair
// below 2.345.
constexpr int kPatternDigitsDouble = 15;
constexpr int kPatternDigitsFloat = 7;
// Shortest floating text switches to scientific form above this many digits
// (or the count of its own digits, when more).
constexpr int kGeneralDigitsDouble = 15;
constexpr int kGeneralDigitsFloat = 7;

// value = 0.d1 d2 d3 ... x 10^scale; `digits` has no leading and no trailing
// zeros, so zero has none.
struct Decimal {
    std::string digits;
    // 1234.5 is "12345" with scale 4, and 0.0025 is "25" with scale -2.
    int scale = 0;
    bool negative = false;
    // Decides whether the sign outlives the digits: a double of -0.001 in F2 prints -0.00, whereas
    // an integer that rounds to zero loses its minus.
    bool floating = false;
};

// The scale stays as it is because it counts from the front: 1200 goes from "1200" to "12", both
// with scale 4. Without digits it is set to 0, the one form of zero the layout code expects.
void TrimTrailingZeros(Decimal& n) {
    size_t end = n.digits.find_last_not_of('0');
    n.digits.resize(end == std::string::npos ? 0 : end + 1);
    if (n.digits.empty()) n.scale = 0;
}

Decimal FromMagnitude(uint64_t mag, bool negative) {
    Decimal n;
    n.negative = negative && mag != 0;
    if (mag == 0) return n;
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, mag);
    n.digits.assign(buf, r.ptr);
    n.scale = static_cast<int>(n.digits.size());
    TrimTrailingZeros(n);
    return n;
}

// Every digit of the binary value; a double has at most 1074 fraction digits.
Decimal ExactDigits(double v) {
    Decimal n;
    n.floating = true;
    n.negative = std::signbit(v);
    double a = std::fabs(v);
    if (a == 0) return n;
    int exp2 = 0;
    std::frexp(a, &exp2);
    // frexp gives a fraction of at most 53 bits times 2^exp2, so the lowest bit is worth 2^(exp2 -
    // 53) and needs 53 - exp2 decimal places. For 2.5 exp2 is 2 and 51 places are asked for. With
    // too few places to_chars would round, and later rounding would work on digits already
    // rounded.
    int frac = std::clamp(53 - exp2, 0, 1074);
    std::array<char, 1500> buf;
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), a, std::chars_format::fixed, frac);
    std::string_view s(buf.data(), static_cast<size_t>(r.ptr - buf.data()));
    size_t dot = s.find('.');
    std::string_view ip = s.substr(0, dot);
    std::string_view fp = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
    ip.remove_prefix(std::min(ip.find_first_not_of('0'), ip.size()));
    if (!ip.empty()) {
        n.digits.reserve(ip.size() + fp.size());
        n.digits.append(ip).append(fp);
        n.scale = static_cast<int>(ip.size());
    } else {
        size_t z = std::min(fp.find_first_not_of('0'), fp.size());
        n.digits.assign(fp.substr(z));
        // Zeros between the point and the first digit move into the scale: 0.0025 has two of them,
        // which gives scale -2.
        n.scale = -static_cast<int>(z);
    }
    TrimTrailingZeros(n);
    return n;
}

// The shortest digits that read back to the same value of the value's type.
template <class T>
Decimal ShortestDigits(T v) {
    Decimal n;
    n.floating = true;
    n.negative = std::signbit(v);
    T a = std::fabs(v);
    if (a == 0) return n;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
    size_t e = s.find('e');
    for (char c : s.substr(0, e))
        if (c != '.') n.digits += c;
    std::string_view es = s.substr(e + 1);
    if (!es.empty() && es[0] == '+') es.remove_prefix(1);
    int exp10 = 0;
    std::from_chars(es.data(), es.data() + es.size(), exp10);
    // The scientific form has one digit before the point while Decimal has none, so 2.5e-03 gives
    // "25" with scale -2.
    n.scale = exp10 + 1;
    TrimTrailingZeros(n);
    return n;
}

// Keeps the digits before position `pos` (counted from the first digit),
// rounding half away from zero on the digits held.
void RoundAt(Decimal& n, int pos) {
    int len = static_cast<int>(n.digits.size());
    int i = std::clamp(pos, 0, len);
    // The round-up needs a digit at `pos` itself. When the clamp moved the position there is none:
    // past the end nothing is cut, and before the first digit the value is under a tenth of the
    // last place kept, so it becomes zero.
    if (i == pos && i < len && n.digits[i] >= '5') {
        while (i > 0 && n.digits[i - 1] == '9') --i;
        if (i > 0) {
            ++n.digits[i - 1];
        } else {
            // All the digits kept were nines. 99.6 rounded at 2 drops to nothing, then becomes "1"
            // with scale 3, which is 100.
            ++n.scale;
            n.digits[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && n.digits[i - 1] == '0') --i;
    }
    n.digits.resize(i);
    if (i == 0) {
        if (!n.floating) n.negative = false;
        n.scale = 0;
    }
}

void AppendExponent(std::string& out, int value, char expChar, int minDigits) {
    out += expChar;
    if (value < 0) {
        out += '-';
        value = -value;
    } else {
        out += '+';
    }
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    int len = static_cast<int>(r.ptr - buf);
    if (len < minDigits) out.append(minDigits - len, '0');
    out.append(buf, r.ptr);
}

// Digit `d` of the number, '0' past its end.
char DigitAt(const Decimal& n, size_t d) { return d < n.digits.size() ? n.digits[d] : '0'; }

void AppendFixed(std::string& out, const Decimal& n, int decimals, bool groups) {
    int digPos = n.scale;
    size_t d = 0;
    if (digPos > 0) {
        for (; digPos > 0; --digPos) {
            out += DigitAt(n, d++);
            // Commas follow digits that have a multiple of three integer places after them: in
            // 1234567 after the 1 (digPos 7) and the 4 (digPos 4). The test for more than one
            // keeps the units digit without a comma.
            if (groups && digPos > 1 && (digPos - 1) % 3 == 0) out += ',';
        }
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += '.';
        if (digPos < 0) {
            // A negative position stands for zeros right behind the point: 0.0025 with four
            // decimals writes two zeros here and then 25.
            int zeros = std::min(-digPos, decimals);
            out.append(zeros, '0');
            decimals -= zeros;
        }
        for (; decimals > 0; --decimals) out += DigitAt(n, d++);
    }
}

void AppendScientific(std::string& out, const Decimal& n, int digits, char expChar) {
    out += DigitAt(n, 0);
    if (digits != 1) out += '.';
    for (int k = 1; k < digits; ++k) out += DigitAt(n, k);
    // A nonzero value is d.ddd times 10 to the scale minus one. Zero has scale 0 and would
    // otherwise show an exponent of -1.
    AppendExponent(out, n.digits.empty() ? 0 : n.scale - 1, expChar, 3);
}

void AppendGeneral(std::string& out, const Decimal& n, int maxDigits, char expChar) {
    int digPos = n.scale;
    bool scientific = false;
    // Fixed form is kept down to 0.0001, whose scale is -3, while 0.00001 becomes 1E-05. Setting
    // digPos to 1 leaves one digit before the point, and the exponent is then written from the
    // untouched n.scale.
    if (digPos > maxDigits || digPos < -3) {
        digPos = 1;
        scientific = true;
    }
    size_t d = 0;
    if (digPos > 0) {
        for (; digPos > 0; --digPos) out += DigitAt(n, d++);
    } else {
        out += '0';
    }
    if (d < n.digits.size() || digPos < 0) {
        out += '.';
        for (; digPos < 0; ++digPos) out += '0';
        out.append(n.digits, std::min(d, n.digits.size()));
    }
    if (scientific) AppendExponent(out, n.scale - 1, expChar, 2);
}

[[noreturn]] void BadSpecifier(std::string_view spec, const char* type) {
    throw FormatError("format specifier \"" + std::string(spec) + "\" does not apply to " + type);
}

// A standard specifier is one ASCII letter and an optional precision. Returns
// the letter, or 0 for a digit pattern; `precision` is -1 when not given.
char ParseStandard(std::string_view spec, int& precision) {
    precision = -1;
    if (spec.empty()) return 'G';
    char c = spec[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return 0;
    std::string_view rest = spec.substr(1);
    if (!std::all_of(rest.begin(), rest.end(), IsDigit)) return 0;
    if (!rest.empty()) {
        size_t nz = std::min(rest.find_first_not_of('0'), rest.size());
        // Leading zeros do not count, so F0003 asks for 3. With at most three digits left the sum
        // below cannot overflow.
        if (rest.size() - nz > 3) BadSpecifier(spec, "any value: precision too large");
        precision = 0;
        for (char d : rest.substr(nz)) precision = precision * 10 + (d - '0');
        if (precision > kMaxPrecision) BadSpecifier(spec, "any value: precision too large");
    }
    return c;
}

// F, N, E, G (with a precision) and P on exact digits.
std::string StandardFormat(Decimal n, char fmt, int precision, std::string_view spec, const char* type) {
    std::string out;
    switch (fmt) {
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            if (precision < 0) precision = 2;
            // The scale is the count of integer digits, so this position is `precision` places
            // after the point: 12.345 at one place keeps three digits, 12.3.
            RoundAt(n, n.scale + precision);
            if (n.negative) out += '-';
            AppendFixed(out, n, precision, fmt == 'N' || fmt == 'n');
            break;
        }
        case 'E':
        case 'e': {
            if (precision < 0) precision = 6;
            ++precision;
            RoundAt(n, precision);
            if (n.negative) out += '-';
            AppendScientific(out, n, precision, fmt);
            break;
        }
        case 'G':
        case 'g': {
            if (precision < 1) precision = std::max<int>(1, static_cast<int>(n.digits.size()));
            RoundAt(n, precision);
            if (n.negative) out += '-';
            AppendGeneral(out, n, precision, fmt == 'g' ? 'e' : 'E');
            break;
        }
        case 'P':
        case 'p': {
            if (precision < 0) precision = 2;
            // Moves the point two places, which multiplies by 100 without touching a digit: 0.256
            // in P1 is 25.6 %. RoundAt sets the scale of a zero back to 0; otherwise it would
            // print two zeros before the point.
            n.scale += 2;
            RoundAt(n, n.scale + precision);
            if (n.negative) out += '-';
            AppendFixed(out, n, precision, true);
            out += " %";
            break;
        }
        default:
            BadSpecifier(spec, type);
    }
    return out;
}

// Start of section `section` (0 positive, 1 negative, 2 zero) of a pattern;
// 0 when that section is missing or empty.
size_t FindSection(std::string_view f, int section) {
    if (section == 0) return 0;
    size_t src = 0;
    while (src < f.size()) {
        char ch = f[src++];
        if (ch == '\'' || ch == '"') {
            while (src < f.size() && f[src++] != ch) {
            }
        } else if (ch == '\\') {
            if (src < f.size()) ++src;
        } else if (ch == ';') {
            // In "0;(0);zero" the negative section starts at 2 and the zero section at 6. Quoted
            // and escaped semicolons were skipped above and do not end a section.
            if (--section != 0) continue;
            // An empty section, as the middle one of "0;;zero", falls back to the first, whose
            // index 0 also tells the caller to write the minus itself.
            if (src < f.size() && f[src] != ';') return src;
            return 0;
        }
    }
    return 0;
}

// Digit patterns such as "0.00", "#,##0", "00", "0%" and "0;(0);zero".
std::string PatternFormat(Decimal n, std::string_view f) {
    size_t section = FindSection(f, n.digits.empty() ? 2 : n.negative ? 1 : 0);
    int digitCount, decimalPos, firstDigit, lastDigit, thousandPos, thousandCount = 0, scaleAdjust;
    bool thousandSeps;
    // Scans the section, then scales and rounds. A second turn comes only when rounding leaves
    // nothing and the pattern has a separate zero section; that turn finds no digits and ends.
    while (true) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = INT_MAX;
        lastDigit = 0;
        thousandPos = -1;
        thousandSeps = false;
        scaleAdjust = 0;
        size_t src = section;
        char ch;
        while (src < f.size() && (ch = f[src++]) != ';') {
            switch (ch) {
                case '#':
                    ++digitCount;
                    break;
                case '0':
                    // These are placeholder counts: in "#,##0.00" firstDigit becomes 3, decimalPos
                    // 4, lastDigit 6 and digitCount 6.
                    if (firstDigit == INT_MAX) firstDigit = digitCount;
                    ++digitCount;
                    lastDigit = digitCount;
                    break;
                case '.':
                    if (decimalPos < 0) decimalPos = digitCount;
                    break;
                case ',':
                    // Between digits it groups; right before the point or
                    // the end it divides by 1000.
                    if (digitCount > 0 && decimalPos < 0) {
                        // A comma is undecided until the next placeholder or the end. In "0,," the
                        // second stands at the same count as the first, so both divide and 1234567
                        // prints 1; in "#,##0," the first groups and the last divides, printing
                        // 1,235.
                        if (thousandPos >= 0) {
                            if (thousandPos == digitCount) {
                                ++thousandCount;
                                break;
                            }
                            thousandSeps = true;
                        }
                        thousandPos = digitCount;
                        thousandCount = 1;
                    }
                    break;
                case '%':
                    scaleAdjust += 2;
                    break;
                case '\'':
                case '"':
                    while (src < f.size() && f[src++] != ch) {
                    }
                    break;
                case '\\':
                    if (src < f.size()) ++src;
                    break;
                case 'E':
                case 'e':
                    if ((src < f.size() && f[src] == '0') ||
                        (src + 1 < f.size() && (f[src] == '+' || f[src] == '-') && f[src + 1] == '0'))
                        throw FormatError("scientific digit patterns are not supported: \"" + std::string(f) +
                                          "\"");
                    break;
                default:
                    break;
            }
        }
        if (decimalPos < 0) decimalPos = digitCount;
        if (thousandPos >= 0) {
            if (thousandPos == decimalPos)
                scaleAdjust -= thousandCount * 3;
            else
                thousandSeps = true;
        }
        if (!n.digits.empty()) {
            n.scale += scaleAdjust;
            // Keeps as many decimals as there are placeholders after the point. The scale must
            // already include percent signs and dividing commas, or the wrong digits would be cut.
            RoundAt(n, n.scale + digitCount - decimalPos);
            if (n.digits.empty()) {
                // 0.001 under "0.00;(0.00);zero" rounds away and must print as a true 0 does, so
                // the pattern is scanned again from that section.
                size_t zero = FindSection(f, 2);
                if (zero != section) {
                    section = zero;
                    continue;
                }
            }
        } else {
            if (!n.floating) n.negative = false;
            n.scale = 0;
        }
        break;
    }

    // Turns both counts into distances from the point: "#,##0.00" gives 1, the integer places that
    // must show, and -2, the decimals that must show.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    // digPos is the place of the next digit, counted down to 0 at the point. adjust is the surplus
    // of integer digits over placeholders or, when negative, the placeholders that no digit
    // reaches.
    int digPos = std::max(n.scale, decimalPos);
    int adjust = n.scale - decimalPos;

    // Digit positions (counted from the point leftwards) after which a group
    // separator goes, last one first.
    std::vector<int> sepPos;
    if (thousandSeps) {
        int totalDigits = digPos + (adjust < 0 ? adjust : 0);
        int numDigits = std::max(firstDigit, totalDigits);
        for (int total = 3; numDigits > total; total += 3) sepPos.push_back(total);
    }
    int sepCtr = static_cast<int>(sepPos.size()) - 1;
    auto group = [&](std::string& out) {
        // A separator goes behind the digit one place above the boundary, so in 1234567 at places
        // 7 and 4. sepCtr starts with the largest boundary because digits are written from the
        // left.
        if (thousandSeps && digPos > 1 && sepCtr >= 0 && digPos == sepPos[sepCtr] + 1) {
            out += ',';
            --sepCtr;
        }
    };

    std::string out;
    // The minus is written only for the first section; under "0;(0)" -5 prints (5). With scale 0
    // it waits until the end and is added if there is text to put it before, so a double of -0.3
    // under "#" stays empty.
    if (n.negative && section == 0 && n.scale != 0) out += '-';
    bool decimalWritten = false;
    size_t cur = 0;
    const size_t len = n.digits.size();
    size_t src = section;
    char ch;
    while (src < f.size() && (ch = f[src++]) != ';') {
        // 1234 under "0" has three digits too many: they are written here and the placeholder then
        // takes the 4. A point can trigger this too, when no placeholder stands before it.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            // More integer digits than placeholders: the first takes them all.
            while (adjust > 0) {
                out += cur < len ? n.digits[cur++] : '0';
                group(out);
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
            case '#':
            case '0': {
                char c;
                if (adjust < 0) {
                    ++adjust;
                    // A place without a digit shows 0 from the first 0 in the pattern on: "000" of
                    // 7 gives 007, "##0" only 7.
                    c = digPos <= firstDigit ? '0' : '\0';
                } else {
                    // Past the last digit, zeros go on only while a 0 placeholder demands them, so
                    // 1.5 is 1.50 under "0.00" but 1.5 under "0.0#".
                    c = cur < len ? n.digits[cur++] : digPos > lastDigit ? '0' : '\0';
                }
                if (c != '\0') {
                    out += c;
                    group(out);
                }
                --digPos;
                break;
            }
            case '.':
                if (digPos != 0 || decimalWritten) break;
                // The point appears when a decimal is demanded or a digit is left for it, so
                // "0.##" prints 3 without a point.
                if (lastDigit < 0 || (decimalPos < digitCount && cur < len)) {
                    out += '.';
                    decimalWritten = true;
                }
                break;
            case '%':
                out += '%';
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (src < f.size() && f[src] != ch) out += f[src++];
                if (src < f.size()) ++src;
                break;
            case '\\':
                if (src < f.size()) out += f[src++];
                break;
            default:
                out += ch;
                break;
        }
    }
    if (n.negative && section == 0 && n.scale == 0 && !out.empty()) out.insert(0, 1, '-');
    return out;
}

std::string FormatInteger(int64_t v, int bits, std::string_view spec) {
    const char* type = bits == 32 ? "int32" : "int64";
    int precision;
    char fmt = ParseStandard(spec, precision);
    bool negative = v < 0;
    // Subtracting in unsigned arithmetic also covers the lowest int64, whose magnitude 2^63 does
    // not fit the signed type.
    uint64_t mag = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    if (fmt == 0) return PatternFormat(FromMagnitude(mag, negative), spec);
    char up = static_cast<char>(fmt & ~0x20);
    char buf[24];
    // Without rounding the digits can be written directly. The precision of D is a least length
    // for the digits, the sign not counted: -42 in D5 is -00042.
    if (((up == 'G' || up == 'R') && precision < 1) || up == 'D') {
        auto r = std::to_chars(buf, buf + sizeof buf, mag);
        int len = static_cast<int>(r.ptr - buf);
        std::string out;
        out.reserve(std::max(len, precision) + 1);
        if (negative) out += '-';
        if (precision > len) out.append(precision - len, '0');
        out.append(buf, r.ptr);
        return out;
    }
    if (up == 'X') {
        // Two's complement of the value's own width.
        uint64_t u = bits == 32 ? static_cast<uint32_t>(v) : static_cast<uint64_t>(v);
        auto r = std::to_chars(buf, buf + sizeof buf, u, 16);
        int len = static_cast<int>(r.ptr - buf);
        std::string out;
        if (precision > len) out.append(precision - len, '0');
        out.append(buf, r.ptr);
        if (fmt == 'X') out = AsciiToUpper(std::move(out));
        return out;
    }
    if (up == 'R') fmt = static_cast<char>(fmt - ('R' - 'G'));
    return StandardFormat(FromMagnitude(mag, negative), fmt, precision, spec, type);
}

template <class T>
std::string FormatFloating(T v, std::string_view spec) {
    constexpr bool isFloat = std::is_same_v<T, float>;
    const char* type = isFloat ? "float" : "double";
    // Done before the specifier is read, so even an invalid one is ignored for these values, and
    // the digit helpers see finite numbers only.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    int precision;
    char fmt = ParseStandard(spec, precision);
    if (fmt == 0) {
        Decimal n = ExactDigits(static_cast<double>(v));
        RoundAt(n, isFloat ? kPatternDigitsFloat : kPatternDigitsDouble);
        return PatternFormat(std::move(n), spec);
    }
    char up = static_cast<char>(fmt & ~0x20);
    // Without a precision the shortest digits that read back are used, and the exact ones
    // otherwise: a double of 0.1 prints 0.1 in G but 0.10000000000000000555 in G20.
    if (up == 'R' || (up == 'G' && precision < 1)) {
        Decimal n = ShortestDigits(v);
        // Raised to the digits held, so 1234567890123456 keeps its fixed form with 16 digits,
        // while 1e16, with one digit, turns into 1E+16.
        int maxDigits = std::max(static_cast<int>(n.digits.size()), isFloat ? kGeneralDigitsFloat : kGeneralDigitsDouble);
        std::string out;
        if (n.negative) out += '-';
        AppendGeneral(out, n, maxDigits, fmt == 'g' || fmt == 'r' ? 'e' : 'E');
        return out;
    }
    if (up == 'D' || up == 'X') BadSpecifier(spec, type);
    return StandardFormat(ExactDigits(static_cast<double>(v)), fmt, precision, spec, type);
}

std::string ObjectText(const Boxed::ObjectRef& h) {
    if (h.get_unchecked() == nullptr) return {};
    if (Object* o = h.get()) return o->name();
    return "null";
}

// Splits "  -123 " into sign and digits.
bool IntegerShape(std::string_view text, bool& negative, std::string_view& digits) {
    std::string_view t = Trim(text);
    negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    digits = t;
    return !t.empty() && std::all_of(t.begin(), t.end(), IsDigit);
}

bool Magnitude(std::string_view digits, uint64_t limit, uint64_t& out) {
    uint64_t v = 0;
    for (char c : digits) {
        unsigned d = static_cast<unsigned>(c - '0');
        // Tests v * 10 + d against the limit without computing it, since that could wrap. For the
        // limit 2147483647 and v 214748364, a 7 passes and an 8 fails. The first test keeps limit
        // - d from wrapping when the limit is 0.
        if (d > limit || v > (limit - d) / 10) return false;
        v = v * 10 + d;
    }
    out = v;
    return true;
}

template <class T>
bool ParseSigned(std::string_view text, T& out) {
    out = 0;
    bool negative;
    std::string_view digits;
    if (!IntegerShape(text, negative, digits)) return false;
    // The negative side reaches one further: for int32 -2147483648 is valid, 2147483648 is not.
    uint64_t limit = static_cast<uint64_t>(std::numeric_limits<T>::max()) + (negative ? 1 : 0);
    uint64_t mag;
    if (!Magnitude(digits, limit, mag)) return false;
    out = negative ? static_cast<T>(0 - mag) : static_cast<T>(mag);
    return true;
}

template <class T>
bool ParseUnsigned(std::string_view text, T& out) {
    out = 0;
    bool negative;
    std::string_view digits;
    if (!IntegerShape(text, negative, digits)) return false;
    uint64_t mag;
    // With a minus the limit is 0, so -0 and -000 are accepted and -1 is refused.
    if (!Magnitude(digits, negative ? 0 : std::numeric_limits<T>::max(), mag)) return false;
    out = static_cast<T>(mag);
    return true;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
           });
}

template <class T>
bool ParseFloating(std::string_view text, T& out) {
    out = 0;
    std::string_view t = Trim(text);
    bool negative = false;
    size_t i = 0;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        i = 1;
    }
    const size_t start = i;
    bool anyDigit = false, dot = false, nonZero = false;
    int intDigits = 0, leadingFracZeros = 0;  // significant integer digits; zeros after the point before the first other digit
    // The shape is checked here before from_chars sees the text, because that function would also
    // take words such as inf and stop at trailing characters without an error.
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (IsDigit(c)) {
            anyDigit = true;
            if (c != '0') nonZero = true;
            if (!dot && nonZero) ++intDigits;
            if (dot && !nonZero) ++leadingFracZeros;
        } else if (c == '.' && !dot) {
            dot = true;
        } else {
            break;
        }
    }
    if (!anyDigit) {
        std::string_view rest = t.substr(start);
        if (EqualsIgnoreCase(rest, "Infinity")) {
            out = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
            return true;
        }
        if (EqualsIgnoreCase(rest, "NaN")) {
            out = std::numeric_limits<T>::quiet_NaN();
            return true;
        }
        return false;
    }
    long exp10 = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        bool expNegative = false;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) expNegative = t[j++] == '-';
        if (j < t.size() && IsDigit(t[j])) {
            // Held at a billion so that a long row of exponent digits cannot overflow; that is far
            // beyond either type's range already.
            for (; j < t.size() && IsDigit(t[j]); ++j) exp10 = std::min(exp10 * 10 + (t[j] - '0'), 1'000'000'000L);
            if (expNegative) exp10 = -exp10;
            i = j;
        }
    }
    if (i != t.size()) return false;
    T v{};
    const char* first = t.data() + start;
    const char* last = t.data() + i;
    auto r = std::from_chars(first, last, v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Beyond the type's range: decide by the position of the first digit.
        long magnitude = (intDigits > 0 ? intDigits : -leadingFracZeros) + exp10;
        // For a double, 1e400 gives 1 + 400 and becomes infinity; 0.001e-400 gives -2 - 400 and
        // becomes zero. Both count as parsed.
        v = nonZero && magnitude > 0 ? std::numeric_limits<T>::infinity() : T(0);
    } else if (r.ec != std::errc() || r.ptr != last) {
        return false;
    }
    out = negative ? -v : v;
    return true;
}

}  // namespace

namespace detail {
// FormatValue has no case for unsigned numbers, so anything above the int64 maximum travels as
// text and is later returned without applying a specifier.
Boxed BoxUnsigned64(uint64_t v) {
    if (v <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return Boxed(static_cast<int64_t>(v));
    return Boxed(ToString(v));
}
}  // namespace detail

std::string FormatValue(const Boxed& value, std::string_view spec) {
    return std::visit(
        [&](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // The specifier reaches only the four number types; for the rest it is ignored without
            // an error.
            if constexpr (std::is_same_v<T, std::monostate>) return {};
            else if constexpr (std::is_same_v<T, bool>) return ToString(v);
            else if constexpr (std::is_same_v<T, int32_t>) return FormatInteger(v, 32, spec);
            else if constexpr (std::is_same_v<T, int64_t>) return FormatInteger(v, 64, spec);
            else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) return FormatFloating(v, spec);
            else if constexpr (std::is_same_v<T, std::string>) return v;
            else if constexpr (std::is_same_v<T, Boxed::ObjectRef>) return ObjectText(v);
            else return v.has_value() ? std::string(CachedTypeName(v.type())) : std::string();
        },
        value.raw());
}

std::string Format(std::string_view f, std::span<const Boxed> args) {
    std::string out;
    out.reserve(f.size() + 8 * args.size());
    const size_t n = f.size();
    size_t i = 0;
    auto fail = [&](size_t at, const char* what) {
        throw FormatError(std::string(what) + " at position " + std::to_string(at) + " of \"" + std::string(f) +
                          "\"");
    };
    while (i < n) {
        size_t brace = f.find_first_of("{}", i);
        if (brace == std::string_view::npos) {
            out.append(f, i);
            break;
        }
        out.append(f, i, brace - i);
        i = brace;
        if (i + 1 < n && f[i + 1] == f[i]) {
            out += f[i];
            i += 2;
            continue;
        }
        if (f[i] == '}') fail(i, "unmatched '}'");

        const size_t item = i++;
        if (i >= n || !IsDigit(f[i])) fail(item, "format item without index");
        size_t index = 0;
        for (; i < n && IsDigit(f[i]); ++i) {
            index = index * 10 + static_cast<size_t>(f[i] - '0');
            if (index >= 1'000'000) fail(item, "format item index too large");
        }
        while (i < n && f[i] == ' ') ++i;
        size_t width = 0;
        bool left = false;
        if (i < n && f[i] == ',') {
            ++i;
            while (i < n && f[i] == ' ') ++i;
            if (i < n && f[i] == '-') {
                left = true;
                ++i;
            }
            if (i >= n || !IsDigit(f[i])) fail(item, "format item alignment without digits");
            for (; i < n && IsDigit(f[i]); ++i) {
                width = width * 10 + static_cast<size_t>(f[i] - '0');
                if (width >= 1'000'000) fail(item, "format item alignment too large");
            }
            while (i < n && f[i] == ' ') ++i;
        }
        std::string_view spec;
        if (i < n && f[i] == ':') {
            size_t s = ++i;
            while (i < n && f[i] != '}') {
                if (f[i] == '{') fail(item, "'{' inside a format item");
                ++i;
            }
            spec = f.substr(s, i - s);
        }
        if (i >= n) fail(item, "unclosed format item");
        if (f[i] != '}') fail(item, "malformed format item");
        ++i;
        if (index >= args.size())
            fail(item, ("format item {" + std::to_string(index) + "} but " + std::to_string(args.size()) +
                        " argument(s)")
                           .c_str());

        if (width == 0) {
            if (const std::string* str = args[index].TryGet<std::string>()) {
                out += *str;
                continue;
            }
        }
        std::string text = FormatValue(args[index], spec);
        // Width counts UTF-16 units and not bytes: a two-byte letter fills one column, a four-byte
        // character two. Text longer than the width is kept whole.
        size_t units = width ? Utf16Length(text) : 0;
        if (units < width && !left) out.append(width - units, ' ');
        out += text;
        if (units < width && left) out.append(width - units, ' ');
    }
    return out;
}

std::string ToString(int32_t v) { return ToString(static_cast<int64_t>(v)); }
std::string ToString(int64_t v) {
    char buf[24];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}
std::string ToString(uint32_t v) { return ToString(static_cast<uint64_t>(v)); }
std::string ToString(uint64_t v) {
    char buf[24];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}
std::string ToString(float v) { return FormatFloating(v, {}); }
std::string ToString(double v) { return FormatFloating(v, {}); }
std::string ToString(bool v) { return v ? "True" : "False"; }

bool TryParseInt32(std::string_view text, int32_t& out) { return ParseSigned(text, out); }
bool TryParseInt64(std::string_view text, int64_t& out) { return ParseSigned(text, out); }
bool TryParseUInt32(std::string_view text, uint32_t& out) { return ParseUnsigned(text, out); }
bool TryParseUInt64(std::string_view text, uint64_t& out) { return ParseUnsigned(text, out); }
bool TryParseFloat(std::string_view text, float& out) { return ParseFloating(text, out); }
bool TryParseDouble(std::string_view text, double& out) { return ParseFloating(text, out); }

double RoundHalfEven(double v) {
    double r = std::round(v);
    // std::round takes halves away from zero. For an exact half, rounding v / 2 and doubling gives
    // the even neighbour: 2.5 goes by 1.25 to 2, and 3.5 by 1.75 to 4.
    if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v * 0.5);
    return r;
}
float RoundHalfEven(float v) {
    float r = std::round(v);
    if (std::fabs(v - std::trunc(v)) == 0.5f) r = 2.0f * std::round(v * 0.5f);
    return r;
}

size_t Utf8SequenceLength(std::string_view s, size_t i) {
    // Reads 0 past the end, which is no continuation byte, so a sequence cut off by the end of the
    // text gives 0 without a read outside it.
    auto at = [&](size_t k) -> unsigned { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
    auto cont = [&](size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) {
        unsigned b = at(k);
        return b >= lo && b <= hi;
    };
    unsigned c = at(0);
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // The second byte has a narrower range after two leads: below A0, E0 would be overlong,
        // and above 9F, ED would encode a surrogate.
        unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return cont(1, lo, hi) && cont(2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return cont(1, lo, hi) && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

// The maximal ill-formed subpart at s[i]: the lead byte and the continuation
// bytes that still fit the sequence it begins.
static size_t IllFormedLength(std::string_view s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t need = 0;
    unsigned lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        need = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        need = 2;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        need = 3;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    }
    size_t got = 0;
    while (got < need && i + 1 + got < s.size()) {
        const auto c = static_cast<unsigned char>(s[i + 1 + got]);
        if (c < lo || c > hi) break;
        ++got;
        // Only the second byte has a special range. E2 82 followed by a letter counts as one part
        // of two bytes, while ED A0 80 fails at once and yields three parts of one byte.
        lo = 0x80;
        hi = 0xBF;
    }
    return 1 + got;
}

// The check, and with `lineFeeds` the count of LFs, in one pass: runs of
// ASCII in vector blocks, the bytes past them by the sequence rules.
static bool CheckUtf8(std::string_view bytes, size_t* lineFeeds) {
    size_t count = 0;
    size_t* const counted = lineFeeds ? &count : nullptr;
    size_t i = 0;
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            // Stops at the last whole block, so a short ASCII tail comes back with `i` unmoved and
            // goes on below a byte at a time. A LF found there is counted below, while End has
            // added only those before the place it returns, so none counts twice.
            i = AsciiRuns::End(bytes, i, counted);
            if (i >= bytes.size()) break;
        }
        const size_t length = Utf8SequenceLength(bytes, i);
        if (length == 0) return false;
        count += bytes[i] == '\n';
        i += length;
    }
    if (lineFeeds) *lineFeeds = count;
    return true;
}

bool IsValidUtf8(std::string_view bytes) { return CheckUtf8(bytes, nullptr); }

bool IsValidUtf8(std::string_view bytes, size_t& lineFeeds) { return CheckUtf8(bytes, &lineFeeds); }

void MakeValidUtf8(std::string& text) {
    if (!IsValidUtf8(text)) text = ToValidUtf8(text);
}

std::string ToValidUtf8(std::string_view bytes) {
    std::string out;
    size_t i = 0, copied = 0;
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            // Runs of ASCII, the bulk of most texts, eight bytes at a time.
            uint64_t word;
            // memcpy reads at any alignment, and the mask tests the high bit of all eight bytes,
            // which works in either byte order.
            while (i + 8 <= bytes.size() &&
                   (std::memcpy(&word, bytes.data() + i, 8), (word & 0x8080808080808080ull) == 0))
                i += 8;
        } else if (size_t length = Utf8SequenceLength(bytes, i)) {
            i += length;
        } else {
            const size_t skip = IllFormedLength(bytes, i);
            // Writes the stretch since the last replacement in one go; `copied` then moves behind
            // the bad bytes, so they are dropped and U+FFFD stands in.
            out.append(bytes.data() + copied, i - copied);
            out += "\xEF\xBF\xBD";
            i += skip;
            copied = i;
        }
    }
    if (copied == 0) return std::string(bytes);
    out.append(bytes.data() + copied, bytes.size() - copied);
    return out;
}

// `cp` must be a Unicode scalar value, as it is encoded without a check. U+20AC goes to the third
// branch and gives E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

size_t Utf16Length(std::string_view s) {
    size_t units = 0;
    for (size_t i = 0; i < s.size();) {
        size_t len = Utf8SequenceLength(s, i);
        // Four-byte sequences lie above U+FFFF and take a surrogate pair. An ill-formed byte
        // counts as one unit and moves on by one, so the loop always ends.
        units += len == 4 ? 2 : 1;
        i += len ? len : 1;
    }
    return units;
}

// Bytes above ASCII pass unchanged, so UTF-8 sequences stay whole.
std::string AsciiToUpper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}
std::string AsciiToLower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}
bool IsAsciiWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// Returns a view into the same bytes, so the caller's text must outlive it; a blank text gives an
// empty view.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsAsciiWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsAsciiWhite(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace Hostrun::Text
