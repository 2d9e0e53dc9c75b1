#include "framework/data/saves/SaveJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/text/Text.h"

namespace Ostra {

namespace Text = Hostrun::Text;

void SaveWriter::Grow(size_t bytes) {
    m_Out.resize(std::max({m_Out.size() * 2, m_Size + bytes, size_t{64}}));
}

size_t SaveWriter::LongUIntText(char* at, uint64_t v) {
    return static_cast<size_t>(std::to_chars(at, at + 24, v).ptr - at);
}

namespace {
// The shortest digits that read back to the same value, in the layout the
// JSON library itself prints: plain from 1e-4 to below 1e15 (with ".0" when
// whole), else with an exponent ("1e+20", "1.5e-07"). `at` has room for 64.
template <class F>
char* WriteNumber(char* at, F v) {
    const F magnitude = std::fabs(v);
    const bool plain = magnitude == 0 || (magnitude >= F(1e-4) && magnitude < F(1e15));
    char* end = std::to_chars(at, at + 62, v, plain ? std::chars_format::fixed : std::chars_format::scientific).ptr;
    // A loop, not memchr: the text is a few bytes, shorter than a call.
    bool point = false;
    for (const char* c = at; c < end; ++c) point |= *c == '.';
    if (plain && !point) {
        *end++ = '.';
        *end++ = '0';
    }
    return end;
}

// The high bit of each byte of w that needs escaping in a text or is outside
// ASCII, exact up to the first such byte (a borrow can mark bytes above it).
uint64_t OddBytes(uint64_t w) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    // A byte is zero after the xor exactly where it matched; (x - 1) & ~x
    // sets its high bit only for a zero byte (or one below 0x20 for the
    // subtraction of 0x20).
    const uint64_t below20 = (w - kOnes * 0x20) & ~w;
    const uint64_t quote = ((w ^ (kOnes * '"')) - kOnes) & ~(w ^ (kOnes * '"'));
    const uint64_t slash = ((w ^ (kOnes * '\\')) - kOnes) & ~(w ^ (kOnes * '\\'));
    return (below20 | quote | slash | w) & kHigh;
}

bool IsPlainByte(unsigned char c) { return c >= 0x20 && c != '"' && c != '\\' && c < 0x80; }
}  // namespace

// Eight bytes a step; the run's end is found in its word, without a loop over
// its bytes, whose count varies from text to text. The last bytes are the
// last word's, when the text has eight.
size_t SaveJsonDetail::PlainRun(std::string_view v, size_t i) {
    const size_t from = i;
    const char* const t = v.data();
    const size_t n = v.size();
    uint64_t w, odd;
    for (; i + 8 <= n; i += 8) {
        std::memcpy(&w, t + i, 8);
        if ((odd = OddBytes(w))) return i + static_cast<size_t>(std::countr_zero(odd)) / 8 - from;
    }
    if (i == n) return i - from;
    if (n >= 8) {
        // The text's last word, moved down so that byte i is its first; the
        // zeros moved in past the text's end count as odd bytes.
        const size_t before = 8 - (n - i);
        std::memcpy(&w, t + n - 8, 8);
        odd = OddBytes(w >> (8 * before));
        const size_t plain = odd ? static_cast<size_t>(std::countr_zero(odd)) / 8 : n - i;
        return i + std::min(plain, n - i) - from;
    }
    while (i < n && IsPlainByte(static_cast<unsigned char>(t[i]))) ++i;
    return i - from;
}

// The shortest text of a float of up to 2^24 whose digits, ten or fewer of
// them after the point, are at most 2^24: the bulk of a save's floats. The
// digits and the power of ten are then exact floats, so their quotient is the
// float the text reads back as, and the first count of fractional digits
// that reads back to v gives the shortest text; the nearest digits are found
// exactly, as v times a power of ten up to 10^10 is exact in a double.
// Nothing for any other float, which to_chars writes.
char* SaveWriter::ShortFloatText(char* at, float v) {
    static constexpr float kPow10f[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    constexpr double kMost = 16777216.0;  // 2^24
    const float magnitude = std::fabs(v);
    if (!(magnitude >= 1e-4f && magnitude < 16777216.0f)) return nullptr;
    for (size_t k = 0; k < std::size(kPow10); ++k) {
        const double scaled = static_cast<double>(magnitude) * kPow10[k];
        if (scaled > kMost) return nullptr;
        const double nearest = (scaled + 0x1p52) - 0x1p52;  // to the nearest, ties to even
        if (static_cast<float>(nearest) / kPow10f[k] != magnitude) continue;
        // Sign, then the digits with the point k from their end ("0.0005"),
        // moved in words of eight: there are at most eight digits.
        *at = '-';
        at += std::signbit(v);
        const size_t len = UIntText(at, static_cast<uint64_t>(nearest));
        if (k == 0) {
            std::memcpy(at + len, ".0", 2);
            return at + len + 2;
        }
        // The digits from where the point goes, moved one on.
        const size_t whole = len > k ? len - k : 0;
        uint64_t digits;
        std::memcpy(&digits, at + whole, 8);
        if (whole > 0) {
            at[whole] = '.';
            std::memcpy(at + whole + 1, &digits, 8);
            return at + len + 1;
        }
        std::memcpy(at, "0.0000000000", 12);  // "0." and up to ten zeros
        std::memcpy(at + 2 + (k - len), &digits, 8);
        return at + 2 + k;
    }
    return nullptr;
}

void SaveWriter::Float(float v) {
    Separate();
    if (!std::isfinite(v)) return Append("null");
    char* at = Room(64);
    char* end = ShortFloatText(at, v);
    if (!end) end = WriteNumber(at, v);
    m_Size += static_cast<size_t>(end - at);
}

void SaveWriter::Double(double v) {
    Separate();
    if (!std::isfinite(v)) return Append("null");
    char* at = Room(64);
    m_Size += static_cast<size_t>(WriteNumber(at, v) - at);
}

void SaveWriter::String(std::string_view v) {
    Separate();
    // Most texts need no escape: one copy between the quotes.
    const size_t plain = SaveJsonDetail::PlainRun(v, 0);
    char* at = Room(plain + 2);
    *at = '"';
    std::memcpy(at + 1, v.data(), plain);
    m_Size += plain + 1;
    if (plain < v.size()) StringEscaped(v, plain);
    Put('"');
}

// The rest of a text from `i`, whose byte needs a look: escapes, and U+FFFD
// for each byte that is not part of valid UTF-8.
void SaveWriter::StringEscaped(std::string_view v, size_t i) {
    static constexpr char kHex[] = "0123456789abcdef";
    while (i < v.size()) {
        const size_t plain = SaveJsonDetail::PlainRun(v, i);
        Append(v.substr(i, plain));
        i += plain;
        if (i == v.size()) break;
        const auto c = static_cast<unsigned char>(v[i]);
        if (c >= 0x80) {
            if (size_t len = Hostrun::Text::Utf8SequenceLength(v, i)) {
                Append(v.substr(i, len));
                i += len;
            } else {
                Append("\xEF\xBF\xBD");  // U+FFFD
                ++i;
            }
            continue;
        }
        switch (c) {
            case '"': Append("\\\""); break;
            case '\\': Append("\\\\"); break;
            case '\b': Append("\\b"); break;
            case '\f': Append("\\f"); break;
            case '\n': Append("\\n"); break;
            case '\r': Append("\\r"); break;
            case '\t': Append("\\t"); break;
            default: {
                const char u[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                Append({u, sizeof u});
            }
        }
        ++i;
    }
}

// ---- SaveReader ----

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

void SaveReader::Fail(const std::string& what) const {
    throw std::invalid_argument("JSON: " + what + " at offset " + std::to_string(m_At));
}

void SaveReader::Expect(char c) {
    SkipSpace();
    if (m_At >= m_Text.size() || m_Text[m_At] != c) Fail(std::string("expected '") + c + "'");
    ++m_At;
}

SaveReader::Kind SaveReader::Peek() {
    SkipSpace();
    if (m_At >= m_Text.size()) Fail("unexpected end");
    switch (m_Text[m_At]) {
        case '{': return Kind::Object;
        case '[': return Kind::Array;
        case '"': return Kind::String;
        case 't': return Kind::True;
        case 'f': return Kind::False;
        case 'n': return Kind::Null;
        default:
            if (m_Text[m_At] == '-' || IsDigit(m_Text[m_At])) return Kind::Number;
            Fail("unexpected character");
    }
}

bool SaveReader::ReadBoolSlow() {
    switch (Peek()) {
        case Kind::True:
            if (m_Text.substr(m_At, 4) != "true") Fail("bad literal");
            m_At += 4;
            return true;
        case Kind::False:
            if (m_Text.substr(m_At, 5) != "false") Fail("bad literal");
            m_At += 5;
            return false;
        case Kind::String: return SaveJsonDetail::ParseBool(ReadString());
        default: Fail("expected a boolean");
    }
}

std::string_view SaveReader::NumberToken() {
    const size_t start = m_At;
    auto digits = [&] {
        const size_t from = m_At;
        while (m_At < m_Text.size() && IsDigit(m_Text[m_At])) ++m_At;
        if (m_At == from) Fail("bad number");
    };
    if (m_At < m_Text.size() && m_Text[m_At] == '-') ++m_At;
    if (m_At < m_Text.size() && m_Text[m_At] == '0') ++m_At;
    else digits();
    if (m_At < m_Text.size() && m_Text[m_At] == '.') {
        ++m_At;
        digits();
    }
    if (m_At < m_Text.size() && (m_Text[m_At] == 'e' || m_Text[m_At] == 'E')) {
        ++m_At;
        if (m_At < m_Text.size() && (m_Text[m_At] == '+' || m_Text[m_At] == '-')) ++m_At;
        digits();
    }
    return m_Text.substr(start, m_At - start);
}

int64_t SaveReader::ReadIntSlow() {
    const Kind k = Peek();
    if (k == Kind::String) return SaveJsonDetail::ParseSigned(ReadString());
    if (k != Kind::Number) Fail("expected an integer");
    if (int64_t v; PlainInt(v)) return v;
    std::string_view t = NumberToken();
    if (t.find_first_of(".eE") != std::string_view::npos) Fail("expected an integer, found " + std::string(t));
    int64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size()) Fail("integer out of range: " + std::string(t));
    return v;
}

uint64_t SaveReader::ReadUInt() {
    const Kind k = Peek();
    if (k == Kind::String) return SaveJsonDetail::ParseUnsigned(ReadString());
    if (k != Kind::Number) Fail("expected an integer");
    std::string_view t = NumberToken();
    if (t.find_first_of(".eE") != std::string_view::npos) Fail("expected an integer, found " + std::string(t));
    if (t == "-0") return 0;
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size()) Fail("unsigned integer out of range: " + std::string(t));
    return v;
}

double SaveReader::ReadDouble() {
    switch (Peek()) {
        case Kind::Null:
            if (m_Text.substr(m_At, 4) != "null") Fail("bad literal");
            m_At += 4;
            return std::numeric_limits<double>::quiet_NaN();
        case Kind::String: return SaveJsonDetail::ParseFloating(ReadString());
        case Kind::Number: {
            std::string_view t = NumberToken();
            double v = 0;
            auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            if (ec != std::errc() || end != t.data() + t.size()) Fail("number out of range: " + std::string(t));
            return v;
        }
        default: Fail("expected a number");
    }
}

float SaveReader::ReadFloatSlow() {
    switch (Peek()) {
        case Kind::Null: return static_cast<float>(ReadDouble());
        case Kind::String: return SaveJsonDetail::ParseFloat(ReadString());
        case Kind::Number: {
            std::string_view t = NumberToken();
            float v = 0;
            auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            if (ec != std::errc() || end != t.data() + t.size()) Fail("number out of range: " + std::string(t));
            return v;
        }
        default: Fail("expected a number");
    }
}

std::string SaveReader::ReadString() {
    std::string out;
    ReadString(out);
    return out;
}

void SaveReader::ReadStringSlow(std::string& out) {
    if (ReadNull()) return;
    if (Peek() != Kind::String) Fail("expected a text");
    out.clear();
    StringInto(out);
}

void SaveReader::StringInto(std::string& out) {
    ++m_At;  // the opening quote
    for (;;) {
        const size_t run = m_At;
        m_At += SaveJsonDetail::PlainRun(m_Text, m_At);
        out.append(m_Text.substr(run, m_At - run));
        if (m_At >= m_Text.size()) Fail("unterminated text");
        const auto c = static_cast<unsigned char>(m_Text[m_At]);
        if (c == '"') {
            ++m_At;
            return;
        }
        if (c < 0x20) Fail("control character in a text");
        if (c >= 0x80) {
            const size_t len = Hostrun::Text::Utf8SequenceLength(m_Text, m_At);
            if (len == 0) Fail("invalid UTF-8");
            out.append(m_Text.substr(m_At, len));
            m_At += len;
            continue;
        }
        // An escape.
        if (m_At + 1 >= m_Text.size()) Fail("unterminated escape");
        const char e = m_Text[m_At + 1];
        m_At += 2;
        switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                auto hex4 = [&] {
                    if (m_At + 4 > m_Text.size()) Fail("bad \\u escape");
                    uint32_t v = 0;
                    for (int i = 0; i < 4; ++i) {
                        int d = HexDigit(m_Text[m_At + static_cast<size_t>(i)]);
                        if (d < 0) Fail("bad \\u escape");
                        v = v * 16 + static_cast<uint32_t>(d);
                    }
                    m_At += 4;
                    return v;
                };
                uint32_t cp = hex4();
                if (cp >= 0xDC00 && cp <= 0xDFFF) Fail("lone surrogate");
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (m_Text.substr(m_At, 2) != "\\u") Fail("lone surrogate");
                    m_At += 2;
                    uint32_t low = hex4();
                    if (low < 0xDC00 || low > 0xDFFF) Fail("lone surrogate");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                Hostrun::Text::AppendUtf8(out, cp);
                break;
            }
            default: Fail("bad escape");
        }
    }
}

void SaveReader::BeginObjectSlow(const char* what) {
    if (Peek() != Kind::Object) Fail(std::string(what) + ": expected a JSON object");
    if (m_Levels.size() >= kMaxDepth) Fail("nested too deep");
    ++m_At;
    m_Levels.push_back({true, true});
}

bool SaveReader::NextKeySlow(std::string_view& key) {
    Level& level = m_Levels.back();
    SkipSpace();
    if (m_At < m_Text.size() && m_Text[m_At] == '}') {
        ++m_At;
        m_Levels.pop_back();
        return false;
    }
    if (!level.first) Expect(',');
    level.first = false;
    if (Peek() != Kind::String) Fail("expected a member name");
    // Most names hold no escape and no byte beyond ASCII: a view of the text.
    const size_t start = m_At + 1;
    size_t end = start;
    while (end < m_Text.size()) {
        const auto c = static_cast<unsigned char>(m_Text[end]);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++end;
    }
    if (end < m_Text.size() && m_Text[end] == '"') {
        key = m_Text.substr(start, end - start);
        m_At = end + 1;
    } else {
        m_Key.clear();
        StringInto(m_Key);
        key = m_Key;
    }
    Expect(':');
    return true;
}

void SaveReader::BeginListSlow() {
    const Kind k = Peek();
    if (k != Kind::Array && k != Kind::Object) Fail("expected a list");
    if (m_Levels.size() >= kMaxDepth) Fail("nested too deep");
    ++m_At;
    m_Levels.push_back({k == Kind::Object, true});
}

bool SaveReader::NextElementSlow() {
    if (m_Levels.back().object) {
        std::string_view key;
        return NextKey(key);
    }
    Level& level = m_Levels.back();
    SkipSpace();
    if (m_At < m_Text.size() && m_Text[m_At] == ']') {
        ++m_At;
        m_Levels.pop_back();
        return false;
    }
    if (!level.first) Expect(',');
    level.first = false;
    return true;
}

void SaveReader::SkipValue() {
    switch (Peek()) {
        case Kind::Object: {
            BeginObject("value");
            std::string_view key;
            while (NextKey(key)) SkipValue();
            return;
        }
        case Kind::Array:
            BeginList();
            while (NextElement()) SkipValue();
            return;
        case Kind::String: {
            std::string ignored;
            StringInto(ignored);
            return;
        }
        case Kind::Number: NumberToken(); return;
        case Kind::True: ReadBool(); return;
        case Kind::False: ReadBool(); return;
        case Kind::Null: ReadDouble(); return;
    }
}

std::string_view SaveReader::RawValue() {
    SkipSpace();
    const size_t start = m_At;
    SkipValue();
    return m_Text.substr(start, m_At - start);
}

void SaveReader::Finish() {
    SkipSpace();
    if (m_At != m_Text.size()) Fail("text after the value");
}

namespace SaveJsonDetail {

void OutOfRange(int64_t v) { throw std::invalid_argument("number out of range: " + std::to_string(v)); }
void OutOfRange(uint64_t v) { throw std::invalid_argument("number out of range: " + std::to_string(v)); }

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

float ParseFloat(const std::string& text) {
    float v = 0;
    if (!Text::TryParseFloat(text, v)) throw std::invalid_argument("not a number: " + text);
    return v;
}

bool ParseBool(const std::string& text) {
    std::string t = Text::AsciiToLower(std::string(Text::Trim(text)));
    if (t == "true") return true;
    if (t == "false") return false;
    throw std::invalid_argument("not a boolean: " + text);
}

}  // namespace SaveJsonDetail
}  // namespace Ostra
