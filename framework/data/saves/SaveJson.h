#pragma once
// The JSON form of saved classes. C++ has no reflection, so a saved class
// lists its members once, in declaration order, and the text keeps that order:
//
//   struct GameData : Ostra::IDataClass {
//       int32_t level = 1;
//       float playTime = 0;
//       std::vector<Ostra::ItemPair> items;
//       OSTRA_SAVED_MEMBERS(GameData, level, playTime, items)
//   };
//
// Writing goes straight to compact text (SaveJsonText), without a tree. A
// float is the shortest text that reads back to the same float ("0.99", not
// "0.9900000095367432"); a value that is not finite is written as null and
// reads back as NaN; a text that is not valid UTF-8 has each bad byte
// replaced by U+FFFD, so what is written can always be read.
//
// Reading leaves members the text lacks at their defaults (files of older
// builds) and skips names the class does not know. A null object, list, text
// or other member read through the JSON library counts as lacking (a list
// reads empty): it is how absent references are written, and the loading
// class then makes them as it does for an older file. A null number or
// boolean is an error, except a float's null (NaN). Numbers and booleans are
// also read from texts, which is what the XML form holds.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Ostra {

using SaveJson = nlohmann::ordered_json;

namespace SaveJsonDetail {
// The length of the run from `i` of bytes a JSON text holds as they are (no
// escape, no byte beyond ASCII).
size_t PlainRun(std::string_view v, size_t i);
}  // namespace SaveJsonDetail

// Compact JSON text, value by value. The text is written straight into room
// made ahead (Room), so a value costs no growth check per byte.
class SaveWriter {
public:
    SaveWriter() = default;
    // Writes into `room`, whose bytes (its size, not only its capacity) are
    // the room to write in; release() gives it back.
    explicit SaveWriter(std::string&& room) : m_Out(std::move(room)) {}

    void BeginObject() {
        Separate();
        Put('{');
        m_First = true;
    }
    void EndObject() {
        Put('}');
        m_First = false;
    }
    void BeginArray() {
        Separate();
        Put('[');
        m_First = true;
    }
    void EndArray() {
        Put(']');
        m_First = false;
    }
    void Key(std::string_view name) {
        String(name);
        Put(':');
        m_First = true;
    }
    // A member's key, which needs no escaping, given with a comma before it
    // and its quotes and colon (`,"name":`); the comma is left out after an
    // opening brace. One copy of a length known here, without a branch.
    template <size_t N>
    void MemberKey(const char (&commaQuotedColon)[N]) {
        const bool first = m_First;
        // N - 1 bytes from `first` on: the key, with its comma or else with
        // the terminating zero, which lands in the room past the text.
        std::memcpy(Room(N), commaQuotedColon + first, N - 1);
        m_Size += N - 1 - first;
        m_First = true;
    }
    void Null() {
        Separate();
        Append("null");
    }
    void Bool(bool v) {
        Separate();
        if (v) Append("true");
        else Append("false");
    }
    void Int(int64_t v) {
        Separate();
        char* at = Room(24);
        *at = '-';
        const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
        m_Size += (v < 0) + UIntText(at + (v < 0), magnitude);
    }
    void UInt(uint64_t v) {
        Separate();
        m_Size += UIntText(Room(24), v);
    }
    void Float(float v);
    void Double(double v);
    void String(std::string_view v);
    // A value that is already JSON text.
    void Raw(std::string_view json) {
        Separate();
        Append(json);
    }

    // Room for `bytes` of text before the writer has to grow.
    void Reserve(size_t bytes) { Room(bytes); }
    // The text so far. The writer goes on after it, but not after the text
    // was changed from outside.
    std::string& text() {
        m_Out.resize(m_Size);
        return m_Out;
    }
    size_t size() const { return m_Size; }
    // The buffer with all its room, the text at its start (size() bytes);
    // the writer starts over empty.
    std::string release() {
        m_Size = 0;
        m_First = true;
        return std::move(m_Out);
    }

private:
    void Separate() {
        if (!m_First) Put(',');
        m_First = false;
    }
    // The text's room past m_Size holds at least `bytes`.
    char* Room(size_t bytes) {
        if (m_Out.size() - m_Size < bytes) Grow(bytes);
        return m_Out.data() + m_Size;
    }
    void Grow(size_t bytes);
    void Put(char c) {
        *Room(1) = c;
        ++m_Size;
    }
    void Append(std::string_view v) {
        std::memcpy(Room(v.size()), v.data(), v.size());
        m_Size += v.size();
    }
    void StringEscaped(std::string_view v, size_t from);
    // The decimal digits of v at `at`, which has room for 24 bytes; answers
    // their count. Below 10^8, the bulk of a save, the digits are made in
    // one word without a branch, as their count varies too much to be
    // foreseen.
    static size_t UIntText(char* at, uint64_t v) {
        static constexpr uint64_t kOnes = 0x0101010101010101ull;
        static constexpr uint32_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        if (v >= kPow10[8]) return LongUIntText(at, v);
        // floor(log10) from the bit width, one too high below a power of ten.
        const size_t guess = static_cast<size_t>(std::bit_width(v | 1) * 1233) >> 12;
        const size_t len = guess + ((v | 1) >= kPow10[guess]);
        // Lanes of 32 bits (two groups of four digits), then 16 (pairs), then
        // bytes, the first digit lowest; each quotient is a multiplication.
        uint64_t x = v / 10000 + ((v % 10000) << 32);
        uint64_t q = ((x * 10486) >> 20) & 0x0000007F0000007Full;
        x = q + ((x - q * 100) << 16);
        q = ((x * 103) >> 10) & 0x000F000F000F000Full;
        x = q + ((x - q * 10) << 8);
        x = (x + kOnes * '0') >> (8 * (8 - len));  // the leading zeros dropped
        std::memcpy(at, &x, 8);
        return len;
    }
    static size_t LongUIntText(char* at, uint64_t v);
    static char* ShortFloatText(char* at, float v);

    // Sized beyond the text: m_Size bytes are written, the rest is room.
    std::string m_Out;
    size_t m_Size = 0;
    bool m_First = true;
};


// Reads JSON text value by value, straight into the saved objects. Throws
// std::invalid_argument, with the offset, for text that is not JSON or does
// not fit the value asked for. Numbers and booleans may also stand in texts,
// and an empty text stands for an empty object or list (the XML form).
class SaveReader {
public:
    enum class Kind { Object, Array, String, Number, True, False, Null };

    explicit SaveReader(std::string_view text) : m_Text(text) {}

    // The calls below that a save holds most read compact text in line and
    // leave anything else (blanks, escapes, errors) to the general way, from
    // where they started: the result and every error are the same. They are
    // forced in line, as a call costs about what reading a number does.
    Kind Peek();
    [[gnu::always_inline]] bool ReadBool() {
        if (Starts<4>("true")) return m_At += 4, true;
        if (Starts<5>("false")) return m_At += 5, false;
        return ReadBoolSlow();
    }
    [[gnu::always_inline]] int64_t ReadInt() {
        int64_t v;
        return PlainInt(v) ? v : ReadIntSlow();
    }
    uint64_t ReadUInt();
    // null reads as NaN: how a value that is not finite is written.
    double ReadDouble();
    // Rounded from the text straight to a float: through a double, a few
    // shortest float texts would come back one step off.
    [[gnu::always_inline]] float ReadFloat() {
        float v;
        return PlainFloat(v) ? v : ReadFloatSlow();
    }
    // null reads as "".
    std::string ReadString();
    // The same into `out`, whose room serves again; null leaves `out` as it
    // is (an absent text).
    [[gnu::always_inline]] void ReadString(std::string& out) {
        if (m_At < m_Text.size() && m_Text[m_At] == '"') {
            out.clear();
            StringInto(out);
        } else {
            ReadStringSlow(out);
        }
    }
    // Consumes an empty text when one comes next.
    [[gnu::always_inline]] bool ReadEmptyText() {
        SkipSpace();
        if (!Starts<2>("\"\"")) return false;
        m_At += 2;
        return true;
    }

    // Consumes a null when one comes next.
    [[gnu::always_inline]] bool ReadNull() {
        SkipSpace();
        if (!Starts<4>("null")) return false;
        m_At += 4;
        return true;
    }

    // `what` names the expected value in the error.
    [[gnu::always_inline]] void BeginObject(const char* what) {
        if (m_At < m_Text.size() && m_Text[m_At] == '{' && m_Levels.size() < kMaxDepth) {
            ++m_At;
            m_Levels.push_back({true, true});
        } else {
            BeginObjectSlow(what);
        }
    }
    // The next member's key; false, after the closing brace, when none is left.
    // The key lasts until the next key is read.
    bool NextKey(std::string_view& key) {
        Level& level = m_Levels.back();
        const char* const t = m_Text.data();
        const size_t n = m_Text.size();
        size_t at = m_At;
        if (at < n && t[at] == '}') {
            m_At = at + 1;
            m_Levels.pop_back();
            return false;
        }
        // `,"name":` (or `"name":` first) with a name of plain ASCII.
        if (!level.first && at < n && t[at] == ',') ++at;
        else if (!level.first) return NextKeySlow(key);
        if (at < n && t[at] == '"') {
            const size_t start = ++at;
            at += SaveJsonDetail::PlainRun(m_Text, at);
            if (at + 1 < n && t[at] == '"' && t[at + 1] == ':') {
                key = {t + start, at - start};
                m_At = at + 2;
                level.first = false;
                return true;
            }
        }
        return NextKeySlow(key);
    }
    // The member named `commaQuotedColon` (`,"name":`, a name of plain
    // ASCII), when it comes next in compact text: a saved object is written
    // in the order its members are read in, so most keys need no search.
    // False, with nothing consumed, for anything else.
    template <size_t N>
    [[gnu::always_inline]] bool KeyInOrder(const char (&commaQuotedColon)[N]) {
        Level& level = m_Levels.back();
        // Lengths known here, so the compiler compares without a call; no
        // comma before the first member.
        if (level.first ? !Starts<N - 2>(commaQuotedColon + 1) : !Starts<N - 1>(commaQuotedColon)) return false;
        m_At += N - 1 - level.first;
        level.first = false;
        return true;
    }
    // The closing brace right here, after members read in order.
    [[gnu::always_inline]] bool EndInOrder() {
        if (m_At >= m_Text.size() || m_Text[m_At] != '}') return false;
        ++m_At;
        m_Levels.pop_back();
        return true;
    }
    // An array, or an object whose values are read as its elements.
    [[gnu::always_inline]] void BeginList() {
        if (m_At < m_Text.size() && (m_Text[m_At] == '[' || m_Text[m_At] == '{') && m_Levels.size() < kMaxDepth) {
            m_Levels.push_back({m_Text[m_At] == '{', true});
            ++m_At;
        } else {
            BeginListSlow();
        }
    }
    [[gnu::always_inline]] bool NextElement() {
        Level& level = m_Levels.back();
        if (!level.object && m_At < m_Text.size()) {
            const char c = m_Text[m_At];
            if (c == ']') {
                ++m_At;
                m_Levels.pop_back();
                return false;
            }
            if (level.first ? !IsBlank(c) : c == ',') {
                m_At += !level.first;
                level.first = false;
                return true;
            }
        }
        return NextElementSlow();
    }
    void SkipValue();
    // The text of the next value, consumed.
    std::string_view RawValue();
    // Nothing but white space may follow.
    void Finish();

private:
    static constexpr size_t kMaxDepth = 512;
    struct Level {
        bool object;
        bool first;
    };
    static constexpr uint64_t kOnes = 0x0101010101010101ull;
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    template <size_t N>
    bool Starts(const char* bytes) const {
        return m_Text.size() - m_At >= N && std::memcmp(m_Text.data() + m_At, bytes, N) == 0;
    }
    [[noreturn]] void Fail(const std::string& what) const;
    void SkipSpace() {
        while (m_At < m_Text.size() && IsBlank(m_Text[m_At])) ++m_At;
    }
    // Up to `most` (at most 18) digits from `at` appended to v. Answers where
    // it stopped. A run of fewer than eight is read as one word, without a
    // branch per digit: the lengths of a save's numbers vary too much for a
    // loop's exit to be foreseen.
    [[gnu::always_inline]] size_t AppendDigits(size_t at, uint64_t& v, size_t most) const {
        static constexpr uint64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
        const char* const t = m_Text.data();
        const size_t n = m_Text.size();
        if (at + 8 <= n) {
            uint64_t w;
            std::memcpy(&w, t + at, 8);
            // Nonzero bytes where w holds no digit; exact up to the first
            // one, past which a carry of the addition may reach.
            const uint64_t odd = ((w & (kOnes * 0xF0)) ^ (kOnes * 0x30)) |
                                 (((w + kOnes * 0x06) & (kOnes * 0xF0)) ^ (kOnes * 0x30));
            const size_t len = static_cast<size_t>(std::countr_zero(odd)) / 8;
            if (len < 8 && len <= most) {
                if (len == 0) return at;
                // The digits in the top bytes, zeros (leading zeros) below,
                // then pairs, fours and eights summed by multiplication.
                uint64_t d = (w - kOnes * '0') << (64 - 8 * len);
                d = (d * 10 + (d >> 8)) & 0x00FF00FF00FF00FFull;
                d = (d * 100 + (d >> 16)) & 0x0000FFFF0000FFFFull;
                d = (d * 10000 + (d >> 32)) & 0xFFFFFFFFull;
                v = v * kPow10[len] + d;
                return at + len;
            }
        }
        for (const size_t first = at; at < n && at - first < most && IsDigit(t[at]); ++at)
            v = v * 10 + static_cast<uint64_t>(t[at] - '0');
        return at;
    }
    // The integer part of a number from `at`: a lone 0, or up to 18 digits
    // into v. Answers where it stopped (`at` itself when there is none).
    [[gnu::always_inline]] size_t LeadDigits(size_t at, uint64_t& v) const {
        if (at < m_Text.size() && m_Text[at] == '0') return at + 1;
        return AppendDigits(at, v, 18);
    }
    // A plain integer of up to 18 digits right here, the bulk of a save;
    // false, with nothing consumed, for anything else.
    [[gnu::always_inline]] bool PlainInt(int64_t& out) {
        const char* const t = m_Text.data();
        const size_t n = m_Text.size();
        size_t at = m_At;
        if (at >= n) return false;
        const bool negative = t[at] == '-';
        at += negative;
        const size_t first = at;
        uint64_t v = 0;
        at = LeadDigits(at, v);
        if (at == first || (at < n && (IsDigit(t[at]) || t[at] == '.' || t[at] == 'e' || t[at] == 'E')))
            return false;
        m_At = at;
        out = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
        return true;
    }
    // A number right here of at most 2^24 in its digits, with at most ten
    // after the point and no exponent: those digits and the power of ten are
    // exact floats, so their quotient is the correctly rounded float, what
    // from_chars gives. False, with nothing consumed, for anything else.
    [[gnu::always_inline]] bool PlainFloat(float& out) {
        static constexpr float kPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
        const char* const t = m_Text.data();
        const size_t n = m_Text.size();
        size_t at = m_At;
        if (at >= n) return false;
        const bool negative = t[at] == '-';
        at += negative;
        const size_t first = at;
        uint64_t v = 0;
        at = LeadDigits(at, v);
        if (at == first) return false;
        // Digits in v so far, at most 18 in all so v cannot overflow; a lone
        // leading zero counts for none.
        size_t digits = v == 0 ? 0 : at - first;
        size_t fraction = 0;
        if (at < n && t[at] == '.') {
            const size_t point = ++at;
            at = AppendDigits(at, v, 18 - digits);
            fraction = at - point;
            digits += fraction;
            if (fraction == 0) return false;
        }
        if (at < n && (IsDigit(t[at]) || t[at] == '.' || t[at] == 'e' || t[at] == 'E')) return false;
        if (v > (uint64_t{1} << 24) || fraction > 10) return false;
        const float f = static_cast<float>(v) / kPow10[fraction];
        m_At = at;
        out = negative ? -f : f;
        return true;
    }
    void Expect(char c);
    std::string_view NumberToken();
    void StringInto(std::string& out);
    bool ReadBoolSlow();
    int64_t ReadIntSlow();
    float ReadFloatSlow();
    void ReadStringSlow(std::string& out);
    void BeginObjectSlow(const char* what);
    bool NextKeySlow(std::string_view& key);
    void BeginListSlow();
    bool NextElementSlow();

    std::string_view m_Text;
    std::string m_Key;  // the last key, when it had to be unescaped
    size_t m_At = 0;
    std::vector<Level> m_Levels;
};

namespace SaveJsonDetail {

// Texts of the XML form; std::invalid_argument when the text is no such value.
int64_t ParseSigned(const std::string& text);
uint64_t ParseUnsigned(const std::string& text);
double ParseFloating(const std::string& text);
float ParseFloat(const std::string& text);
bool ParseBool(const std::string& text);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class V>
void Write(SaveWriter& w, const V& value) {
    if constexpr (requires { SaveWrite(w, value); }) {
        SaveWrite(w, value);  // a saved class
    } else if constexpr (std::is_same_v<V, bool>) {
        w.Bool(value);
    } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>) {
        w.Int(value);
    } else if constexpr (std::is_integral_v<V>) {
        w.UInt(value);
    } else if constexpr (std::is_enum_v<V>) {
        w.Int(static_cast<int64_t>(value));
    } else if constexpr (std::is_same_v<V, float>) {
        w.Float(value);
    } else if constexpr (std::is_floating_point_v<V>) {
        w.Double(static_cast<double>(value));
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        w.String(value);
    } else if constexpr (IsVector<V>::value) {
        w.BeginArray();
        for (const auto& element : value) Write<typename V::value_type>(w, element);
        w.EndArray();
    } else {
        w.Raw(SaveJson(value).dump(-1, ' ', false, SaveJson::error_handler_t::replace));
    }
}

// A list's room made ahead is at most this.
inline constexpr size_t kListRoomHintMost = size_t{1} << 20;

[[noreturn]] void OutOfRange(int64_t v);
[[noreturn]] void OutOfRange(uint64_t v);

template <class V, class N>
V Narrow(N v) {
    if (!std::in_range<V>(v)) [[unlikely]]
        OutOfRange(v);
    return static_cast<V>(v);
}

// A member's name against the key read: the length first, then bytes of a
// length known here, which the compiler compares without a call.
template <size_t N>
bool SameName(std::string_view key, const char (&name)[N]) {
    return key.size() == N - 1 && std::memcmp(key.data(), name, N - 1) == 0;
}

// In line down to the numbers: a call per value is most of a number's cost.
template <class V>
[[gnu::always_inline]] inline void Read(SaveReader& r, V& value) {
    if constexpr (requires { SaveRead(r, value); }) {
        SaveRead(r, value);  // a saved class
    } else if constexpr (std::is_same_v<V, bool>) {
        value = r.ReadBool();
    } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>) {
        value = Narrow<V>(r.ReadInt());
    } else if constexpr (std::is_integral_v<V>) {
        value = Narrow<V>(r.ReadUInt());
    } else if constexpr (std::is_enum_v<V>) {
        value = static_cast<V>(Narrow<std::underlying_type_t<V>>(r.ReadInt()));
    } else if constexpr (std::is_same_v<V, float>) {
        value = r.ReadFloat();
    } else if constexpr (std::is_floating_point_v<V>) {
        value = static_cast<V>(r.ReadDouble());
    } else if constexpr (std::is_same_v<V, std::string>) {
        r.ReadString(value);
    } else if constexpr (IsVector<V>::value) {
        using E = typename V::value_type;
        value.clear();
        if (r.ReadEmptyText() || r.ReadNull()) return;
        r.BeginList();
        // Room for as many elements as this type's last list held (up to
        // 1 MiB): a save's lists of one type are mostly alike, so a list is
        // read in one allocation of the right size, without the copies of a
        // growth. Room far beyond what it holds is given back.
        static thread_local size_t lastCount = 0;
        value.reserve(std::min(lastCount, kListRoomHintMost / sizeof(E)));
        while (r.NextElement()) {
            if constexpr (std::is_arithmetic_v<E>) {  // vector<bool> has no element to read into
                E v{};
                Read(r, v);
                value.push_back(v);
            } else {
                Read(r, value.emplace_back());
            }
        }
        lastCount = value.size();
        if (value.capacity() > 2 * value.size() + 16) value.shrink_to_fit();
    } else if (!r.ReadNull()) {
        SaveJson::parse(r.RawValue()).get_to(value);
    }
}

}  // namespace SaveJsonDetail

// The compact JSON text of a saved value.
template <class T>
std::string SaveJsonText(const T& value) {
    // The type's last text is the best guess of this one's size: the text is
    // then written without growing.
    static thread_local size_t lastSize = 0;
    SaveWriter w;
    w.Reserve(lastSize + lastSize / 8);
    SaveJsonDetail::Write(w, value);
    std::string& text = w.text();
    lastSize = text.size();
    return std::move(text);
}

// The same text written at the start of `room`, which is grown when too
// small and never shrunk (its bytes past the text are left as they are);
// the view is of `room`.
template <class T>
std::string_view SaveJsonInto(std::string& room, const T& value) {
    SaveWriter w(std::move(room));
    SaveJsonDetail::Write(w, value);
    const size_t size = w.size();
    room = w.release();
    return {room.data(), size};
}

// A JSON text read into `value`; see SaveReader for the errors.
template <class T>
void ReadSaveJson(std::string_view text, T& value) {
    SaveReader r(text);
    SaveJsonDetail::Read(r, value);
    r.Finish();
}

}  // namespace Ostra

#define OSTRA_SAVED_MEMBER_WRITE(member)   \
    ostra_w.MemberKey(",\"" #member "\":"); \
    ::Ostra::SaveJsonDetail::Write(ostra_w, ostra_o.member);
#define OSTRA_SAVED_MEMBER_IN_ORDER(member)                                                 \
    ostra_inOrder = ostra_inOrder && ostra_r.KeyInOrder(",\"" #member "\":") &&                 \
                    (::Ostra::SaveJsonDetail::Read(ostra_r, ostra_o.member), true);
#define OSTRA_SAVED_MEMBER_READ(member)                         \
    if (::Ostra::SaveJsonDetail::SameName(ostra_k, #member))    \
        ::Ostra::SaveJsonDetail::Read(ostra_r, ostra_o.member); \
    else

// Defines the JSON conversions of `Type` over the listed members (up to 63).
// The tree forms (to_json, from_json) go through the text: for the XML form
// and for inspection, not for the save path.
#define OSTRA_SAVED_MEMBERS(Type, ...)                                                          \
    friend void SaveWrite(::Ostra::SaveWriter& ostra_w, const Type& ostra_o) {                  \
        ostra_w.BeginObject();                                                                  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(OSTRA_SAVED_MEMBER_WRITE, __VA_ARGS__))        \
        ostra_w.EndObject();                                                                    \
    }                                                                                           \
    friend void to_json(::Ostra::SaveJson& ostra_j, const Type& ostra_o) {                      \
        ostra_j = ::Ostra::SaveJson::parse(::Ostra::SaveJsonText(ostra_o));                     \
    }                                                                                           \
    friend void SaveRead(::Ostra::SaveReader& ostra_r, Type& ostra_o) {                        \
        if (ostra_r.ReadEmptyText() || ostra_r.ReadNull()) return;                              \
        ostra_r.BeginObject(#Type);                                                             \
        bool ostra_inOrder = true;                                                              \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(OSTRA_SAVED_MEMBER_IN_ORDER, __VA_ARGS__))     \
        if (ostra_inOrder && ostra_r.EndInOrder()) return;                                      \
        /* From the first member out of order on, each key is looked up. */                     \
        for (std::string_view ostra_k; ostra_r.NextKey(ostra_k);) {                             \
            NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(OSTRA_SAVED_MEMBER_READ, __VA_ARGS__))     \
            ostra_r.SkipValue();                                                                \
        }                                                                                       \
    }                                                                                           \
    friend void from_json(const ::Ostra::SaveJson& ostra_j, Type& ostra_o) {                    \
        ::Ostra::ReadSaveJson(ostra_j.dump(-1, ' ', false, ::Ostra::SaveJson::error_handler_t::replace), ostra_o); \
    }
