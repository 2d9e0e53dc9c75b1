#include "framework/core/bigint/BigInteger.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <climits>
#include <memory>
#include <stdexcept>
#include <utility>

namespace Ostra {

namespace {

using Word = std::uint32_t;
using Wide = std::uint64_t;
__extension__ typedef unsigned __int128 Wide2;  // products of 64-bit limbs
constexpr Word kAllBits = DigitsArray::AllBits;

// The words of a value; words at or above `used` read as `sign`.
struct WordView {
    const Word* w;
    int used;
    Word sign;
};

// Scratch space, on the stack for coin-sized values.
template <class T>
class Buffer {
public:
    explicit Buffer(int count) {
        if (count > kInline) {
            m_heap = std::make_unique_for_overwrite<T[]>(static_cast<std::size_t>(count));
            m_data = m_heap.get();
        }
    }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    T* data() { return m_data; }
    T& operator[](int i) { return m_data[i]; }

private:
    static constexpr int kInline = 512 / sizeof(T);
    T m_inline[kInline];
    std::unique_ptr<T[]> m_heap;
    T* m_data = m_inline;
};

using Scratch = Buffer<Word>;

// An unsigned number without zero words on top (at least one word).
struct Magnitude {
    const Word* w;
    int len;
};

int Trimmed(const Word* w, int n) {
    while (n > 1 && w[n - 1] == 0) --n;
    return n;
}

// r[0..n) = a + (b ^ flip) + carry, both operands sign-extended to n words.
void AddWords(const WordView& a, const WordView& b, Word flip, Wide carry, Word* r, int n) {
    const int lo = std::min(a.used, b.used);
    int i = 0;
    // Two words a step where both operands have them.
    const Wide flip2 = (Wide{flip} << 32) | flip;
    for (; i + 2 <= lo; i += 2) {
        Wide x, y;
        std::memcpy(&x, a.w + i, sizeof x);
        std::memcpy(&y, b.w + i, sizeof y);
        const Wide2 s = Wide2{x} + (y ^ flip2) + carry;
        const Wide low = Wide(s);
        std::memcpy(r + i, &low, sizeof low);
        carry = Wide(s >> 64);
    }
    for (; i < lo; ++i) {
        const Wide s = Wide{a.w[i]} + Word(b.w[i] ^ flip) + carry;
        r[i] = Word(s);
        carry = s >> 32;
    }
    for (; i < a.used; ++i) {
        const Wide s = Wide{a.w[i]} + Word(b.sign ^ flip) + carry;
        r[i] = Word(s);
        carry = s >> 32;
    }
    for (; i < b.used; ++i) {
        const Wide s = Wide{a.sign} + Word(b.w[i] ^ flip) + carry;
        r[i] = Word(s);
        carry = s >> 32;
    }
    for (; i < n; ++i) {
        const Wide s = Wide{a.sign} + Word(b.sign ^ flip) + carry;
        r[i] = Word(s);
        carry = s >> 32;
    }
}

void NegateInPlace(Word* r, int n) {
    Wide carry = 1;
    for (int i = 0; i < n; ++i) {
        const Wide s = Wide{Word(~r[i])} + carry;
        r[i] = Word(s);
        carry = s >> 32;
    }
}

// |v|; a negative value is negated into `scratch` (v.used words).
Magnitude MagnitudeOf(const WordView& v, Word* scratch) {
    if (v.sign == 0) return {v.w, Trimmed(v.w, v.used)};
    std::copy_n(v.w, v.used, scratch);
    NegateInPlace(scratch, v.used);
    return {scratch, Trimmed(scratch, v.used)};
}

int CompareMagnitudes(const Magnitude& a, const Magnitude& b) {
    if (a.len != b.len) return a.len < b.len ? -1 : 1;
    for (int i = a.len; i-- > 0;)
        if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    return 0;
}

// The words of an unsigned number as 64-bit limbs, two words a limb (the
// words are little-endian, so a limb is two words as they lie), and back.
int LimbCount(int words) {
    return (words + 1) / 2;
}

void ToLimbs(const Word* w, int len, Wide* limbs) {
    for (int i = 0; i < len / 2; ++i) std::memcpy(limbs + i, w + 2 * i, sizeof(Wide));
    if (len % 2) limbs[len / 2] = w[len - 1];
}

// w[0..len) from the limbs' low words; the value must fit.
void FromLimbs(const Wide* limbs, Word* w, int len) {
    for (int i = 0; i < len / 2; ++i) std::memcpy(w + 2 * i, limbs + i, sizeof(Wide));
    if (len % 2) w[len - 1] = Word(limbs[len / 2]);
}

// Words needed by MultiplyWords for la and lb words.
int ProductWords(int la, int lb) {
    return 2 * (LimbCount(la) + LimbCount(lb));
}

// (top:acc) += a * b.
inline void AddProduct(Wide a, Wide b, Wide2& acc, Wide& top) {
    top += __builtin_add_overflow(acc, Wide2{a} * b, &acc);
}

// r[0..ProductWords(la, lb)) = a * b, schoolbook over 64-bit limbs (a
// quarter of the steps of 32-bit words), column by column: each column's
// products summed in three limbs, so each result limb is written once.
void MultiplyWords(const Word* a, int la, const Word* b, int lb, Word* r) {
    const int na = LimbCount(la), nb = LimbCount(lb);
    Buffer<Wide> x(na), y(nb);
    ToLimbs(a, la, x.data());
    ToLimbs(b, lb, y.data());
    Wide2 acc = 0;
    Wide top = 0;
    for (int k = 0; k < na + nb - 1; ++k) {
        const int first = std::max(0, k - nb + 1), last = std::min(k, na - 1);
        for (int i = first; i <= last; ++i) AddProduct(x[i], y[k - i], acc, top);
        const Wide lo = Wide(acc);
        std::memcpy(r + 2 * k, &lo, sizeof lo);
        acc = (acc >> 64) | (Wide2{top} << 64);
        top = 0;
    }
    const Wide lo = Wide(acc);
    std::memcpy(r + 2 * (na + nb - 1), &lo, sizeof lo);
}

// Division of two limbs by one, d normalised (top bit set), through its
// reciprocal (Moeller and Granlund): a multiplication in place of a
// hardware division.
struct Divisor {
    Wide d;
    Wide inverse;  // floor((2^128 - 1) / d) - 2^64
    explicit constexpr Divisor(Wide normalised)
        : d(normalised), inverse(Wide(~Wide2{0} / normalised)) {}
    // (hi:lo) / d for hi < d: the quotient, and the remainder in `rem`.
    Wide Divide(Wide hi, Wide lo, Wide& rem) const {
        const Wide2 q = Wide2{inverse} * hi + ((Wide2{hi} << 64) | lo);
        Wide q1 = Wide(q >> 64) + 1;
        const Wide q0 = Wide(q);
        Wide r = lo - q1 * d;
        if (r > q0) {
            --q1;
            r += d;
        }
        if (r >= d) {
            ++q1;
            r -= d;
        }
        rem = r;
        return q1;
    }
};

// limbs[0..n) /= the divisor's d << shift in place, for limbs already shifted
// left by `shift`; answers the remainder, still shifted.
Wide DivideLimbs1(Wide* limbs, int n, Wide top, const Divisor& divisor) {
    Wide rem = top;
    for (int i = n; i-- > 0;) limbs[i] = divisor.Divide(rem, limbs[i], rem);
    return rem;
}

// limbs[0..n) << shift (0 to 63) in place; answers the bits shifted out.
Wide ShiftLimbsLeft(Wide* limbs, int n, int shift) {
    if (shift == 0) return 0;
    Wide out = 0;
    for (int i = 0; i < n; ++i) {
        const Wide next = limbs[i] >> (64 - shift);
        limbs[i] = (limbs[i] << shift) | out;
        out = next;
    }
    return out;
}

void ShiftLimbsRight(Wide* limbs, int n, int shift) {
    if (shift == 0) return;
    for (int i = 0; i < n; ++i)
        limbs[i] = (limbs[i] >> shift) | (i + 1 < n ? limbs[i + 1] << (64 - shift) : 0);
}

// Knuth's Algorithm D over 64-bit limbs: u[0..m] (u[m] the extra top limb,
// both already shifted so that v's top bit is set) by v[0..n), n >= 2.
// Leaves q[0..m - n] and the remainder, shifted, in u[0..n).
void DivideLimbs(Wide* u, int m, const Wide* v, int n, Wide* q) {
    const Wide vTop = v[n - 1], vNext = v[n - 2];
    const Divisor top(vTop);
    constexpr Wide2 base = Wide2{1} << 64;
    for (int j = m - n; j >= 0; --j) {
        // The estimate from the top two limbs, then lowered while the second
        // divisor limb shows it too large.
        Wide qhat;
        Wide2 rhat;
        if (u[j + n] >= vTop) {
            qhat = ~Wide{0};
            rhat = ((Wide2{u[j + n]} << 64) | u[j + n - 1]) - Wide2{qhat} * vTop;
        } else {
            Wide r;
            qhat = top.Divide(u[j + n], u[j + n - 1], r);
            rhat = r;
        }
        while (rhat < base && Wide2{qhat} * vNext > ((rhat << 64) | u[j + n - 2])) {
            --qhat;
            rhat += vTop;
        }
        // u[j..j+n] -= qhat * v; the carry takes each product's high limb
        // and the borrow of its low limb's subtraction (it cannot overflow:
        // a high limb of all ones comes with a low limb of zero).
        Wide carry = 0;
        for (int i = 0; i < n; ++i) {
            const Wide2 p = Wide2{qhat} * v[i] + carry;
            const Wide x = u[i + j], low = Wide(p);
            u[i + j] = x - low;
            carry = Wide(p >> 64) + (x < low);
        }
        const Wide x = u[j + n];
        const bool negative = x < carry;
        u[j + n] = x - carry;
        if (negative) {  // the estimate was one too large: add the divisor back
            --qhat;
            Wide2 c = 0;
            for (int i = 0; i < n; ++i) {
                c += Wide2{u[i + j]} + v[i];
                u[i + j] = Wide(c);
                c >>= 64;
            }
            u[j + n] += Wide(c);
        }
        q[j] = qhat;
    }
}

// A value of at most two words, exactly, in 128-bit two's complement.
Wide2 Load128(const WordView& v) {
    const Wide lo = Wide{v.w[0]} | Wide{v.used > 1 ? v.w[1] : v.sign} << 32;
    const Wide hi = v.sign != 0 ? ~Wide{0} : 0;
    return Wide2{hi} << 64 | lo;
}

void Store128(Wide2 x, Word* w) {
    for (int i = 0; i < 4; ++i) w[i] = Word(x >> (32 * i));
}

// w[0..len) = w * m + add; returns the new length (at most len + 1).
int MultiplyAddSmall(Word* w, int len, Word m, Word add) {
    Wide carry = add;
    for (int i = 0; i < len; ++i) {
        const Wide t = Wide{w[i]} * m + carry;
        w[i] = Word(t);
        carry = t >> 32;
    }
    if (carry != 0) w[len++] = Word(carry);
    return len;
}

// w[0..len) /= d in place; returns the remainder.
Word DivideSmall(Word* w, int len, Word d) {
    Wide rem = 0;
    for (int i = len; i-- > 0;) {
        const Wide t = (rem << 32) | w[i];
        w[i] = Word(t / d);
        rem = t % d;
    }
    return Word(rem);
}

// u / v and u % v for |u| >= |v| > 0: q[0..u.len - v.len] and
// rem[0..v.len), over 64-bit limbs (normalised long division).
void DivideMagnitudes(const Magnitude& u, const Magnitude& v, Word* q, Word* rem) {
    const int m = LimbCount(u.len), n = LimbCount(v.len);
    Buffer<Wide> un(m + 1), vn(n), ql(m - n + 1);
    ToLimbs(u.w, u.len, un.data());
    ToLimbs(v.w, v.len, vn.data());
    const int shift = std::countl_zero(vn[n - 1]);
    ShiftLimbsLeft(vn.data(), n, shift);
    un[m] = ShiftLimbsLeft(un.data(), m, shift);
    if (n == 1) {
        // One limb: a division by a reciprocal per limb.
        const Wide r = DivideLimbs1(un.data(), m, un[m], Divisor(vn[0]));
        for (int i = 0; i <= m - n; ++i) ql[i] = un[i];
        un[0] = r;
    } else {
        DivideLimbs(un.data(), m, vn.data(), n, ql.data());
    }
    ShiftLimbsRight(un.data(), n, shift);
    // The quotient fits its words, the remainder the divisor's.
    const int qWords = u.len - v.len + 1;
    std::fill_n(q, qWords, Word{0});
    FromLimbs(ql.data(), q, std::min(qWords, 2 * (m - n + 1)));
    FromLimbs(un.data(), rem, v.len);
}

// Decimal text goes nineteen digits a step: 10^19 is the largest power of
// ten below 2^64, and already normalised as a divisor.
constexpr int kDecimalDigits = 19;
constexpr Wide kPow10[kDecimalDigits + 1] = {
    1ull,
    10ull,
    100ull,
    1000ull,
    10000ull,
    100000ull,
    1000000ull,
    10000000ull,
    100000000ull,
    1000000000ull,
    10000000000ull,
    100000000000ull,
    1000000000000ull,
    10000000000000ull,
    100000000000000ull,
    1000000000000000ull,
    10000000000000000ull,
    100000000000000000ull,
    1000000000000000000ull,
    10000000000000000000ull,
};
constexpr Divisor kTen19(kPow10[kDecimalDigits]);

constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The `digits` lowest decimal digits of c, written so that they end at `end`.
void PutDecimal(char* end, Wide c, int digits) {
    for (; digits >= 2; digits -= 2, c /= 100) {
        end -= 2;
        std::memcpy(end, kTwoDigits + 2 * (c % 100), 2);
    }
    if (digits) *--end = char('0' + c % 10);
}

// Digits per word step for a radix, and the radix to that power.
struct Chunk {
    int digits;
    Word base;
};

Chunk ChunkOf(int radix) {
    Chunk c{1, Word(radix)};
    while (Wide{c.base} * Word(radix) <= kAllBits) {
        c.base *= Word(radix);
        ++c.digits;
    }
    return c;
}

// Value of "0"-"9", "A"-"Z" or "a"-"z"; -1 for anything else. Letters are
// read in ASCII whatever the locale.
int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return -1;
}

Word CheckedDigit(char c, int radix) {
    const int d = DigitValue(c);
    if (d < 0) throw std::out_of_range("digits: not a digit");
    if (d >= radix) throw std::out_of_range("digits: digit not below the radix");
    return Word(d);
}

bool IsAsciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The other white space characters, in UTF-8.
constexpr std::string_view kWideSpaces[] = {
    "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80", "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
    "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
    "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F",
    "\xE3\x80\x80",
};

bool IsNonAscii(char c) {
    return static_cast<unsigned char>(c) >= 0x80;
}

std::string_view TrimWhiteSpace(std::string_view t) {
    for (bool trimmed = true; trimmed && !t.empty();) {
        trimmed = IsAsciiSpace(t.front());
        if (trimmed) {
            t.remove_prefix(1);
        } else if (IsNonAscii(t.front())) {
            for (std::string_view s : kWideSpaces)
                if (t.starts_with(s)) {
                    t.remove_prefix(s.size());
                    trimmed = true;
                    break;
                }
        }
    }
    for (bool trimmed = true; trimmed && !t.empty();) {
        trimmed = IsAsciiSpace(t.back());
        if (trimmed) {
            t.remove_suffix(1);
        } else if (IsNonAscii(t.back())) {
            for (std::string_view s : kWideSpaces)
                if (t.ends_with(s)) {
                    t.remove_suffix(s.size());
                    trimmed = true;
                    break;
                }
        }
    }
    return t;
}

constexpr char kDigitChars[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr char kHexUpper[] = "0123456789ABCDEF";

void AppendHex(std::string& s, Word w, int minDigits) {
    int digits = 8;
    while (digits > minDigits && ((w >> (4 * (digits - 1))) & 0xF) == 0) --digits;
    for (int i = digits; i-- > 0;) s.push_back(kHexUpper[(w >> (4 * i)) & 0xF]);
}

}  // namespace

// The bridge from the word routines above to the storage of a value.
struct DigitsAccess {
    static WordView View(const BigInteger& v) {
        const DigitsArray& d = v.m_digits;
        return {d.m_data, d.m_dataUsed, d.SignWord()};
    }
    static const DigitsArray& Digits(const BigInteger& v) { return v.m_digits; }

    // A value of n words written by fill(words). The exact value must fit in
    // n - 1 words, so that the top word is a pure sign word. Every operation
    // returns through here, which builds the result in place.
    template <class Fill>
    static BigInteger Build(int n, Fill fill) {
        BigInteger r(BigInteger::Uninitialized{}, n);
        fill(r.m_digits.m_data);
        Normalize(r.m_digits);
        return r;
    }

    // The normal form of words whose top word is a pure sign word; the words
    // above the one sign word kept are dropped.
    static void Normalize(DigitsArray& d) {
        const Word* w = d.m_data;
        int used = d.m_count;
        if (w[used - 1] & DigitsArray::HiBitSet) {
            while (used > 1 && w[used - 1] == kAllBits) --used;
            ++used;
        } else {
            while (used > 1 && w[used - 1] == 0) --used;
        }
        d.m_dataUsed = used;
        d.m_count = std::min(d.m_count, used + 1);
    }
};

namespace {

template <class Fill>
BigInteger Build(int n, Fill fill) {
    return DigitsAccess::Build(n, fill);
}

template <class Op>
BigInteger Bitwise(const BigInteger& a, const BigInteger& b, Op op) {
    const WordView A = DigitsAccess::View(a), B = DigitsAccess::View(b);
    const int n = std::max(A.used, B.used) + 1;
    return Build(n, [&](Word* w) {
        for (int i = 0; i < n; ++i) w[i] = op(i < A.used ? A.w[i] : A.sign, i < B.used ? B.w[i] : B.sign);
    });
}

BigInteger AddOrSubtract(const BigInteger& a, const BigInteger& b, bool subtract) {
    const WordView A = DigitsAccess::View(a), B = DigitsAccess::View(b);
    if (A.used <= 2 && B.used <= 2) {
        // Values below 2^64 in size: the 128-bit sum is exact.
        return Build(4, [&](Word* w) { Store128(subtract ? Load128(A) - Load128(B) : Load128(A) + Load128(B), w); });
    }
    const int n = std::max(A.used, B.used) + 2;
    return Build(n, [&](Word* w) { AddWords(A, B, subtract ? kAllBits : 0, subtract ? 1 : 0, w, n); });
}

// Signed quotient or remainder of a / b.
BigInteger DivideOrModulus(const BigInteger& a, const BigInteger& b, bool wantRemainder) {
    if (b.IsZero()) throw std::domain_error("division by zero");
    const WordView A = DigitsAccess::View(a), B = DigitsAccess::View(b);
    Scratch sa(A.used), sb(B.used);
    const Magnitude u = MagnitudeOf(A, sa.data()), v = MagnitudeOf(B, sb.data());
    if (CompareMagnitudes(u, v) < 0) return wantRemainder ? a : BigInteger();

    const int quotientWords = u.len - v.len + 1;
    const int n = (wantRemainder ? v.len : quotientWords) + 1;
    const bool negative = wantRemainder ? A.sign != 0 : A.sign != B.sign;
    return Build(n, [&](Word* w) {
        Scratch other(wantRemainder ? quotientWords : v.len);
        if (wantRemainder)
            DivideMagnitudes(u, v, other.data(), w);
        else
            DivideMagnitudes(u, v, w, other.data());
        w[n - 1] = 0;
        if (negative) NegateInPlace(w, n);
    });
}

// The value as a 64-bit two's complement integer, when it fits.
bool FitsInt64(const BigInteger& value, std::int64_t& out) {
    const DigitsArray& d = DigitsAccess::Digits(value);
    const Word sign = value.IsNegative() ? kAllBits : 0;
    for (int i = 2; i < d.DataUsed(); ++i)
        if (d[i] != sign) return false;
    out = static_cast<std::int64_t>((Wide{d[1]} << 32) | d[0]);
    return (out < 0) == value.IsNegative();
}

[[noreturn]] void ThrowOverflow(const char* type) {
    throw std::overflow_error(std::string("value: out of the range of ") + type);
}

std::int64_t CheckedInt64(const BigInteger& value, std::int64_t min, std::int64_t max, const char* type) {
    std::int64_t v = 0;
    if (!FitsInt64(value, v) || v < min || v > max) ThrowOverflow(type);
    return v;
}

}  // namespace

BigInteger::BigInteger(Uninitialized, int count) : m_digits(DigitsArray::Uninitialized{}, count) {}

BigInteger::BigInteger() : BigInteger(Uninitialized{}, 1) {
    m_digits.m_data[0] = 0;
    m_digits.m_dataUsed = 1;
}

BigInteger::BigInteger(int number) : BigInteger(static_cast<long long>(number)) {}
BigInteger::BigInteger(long number) : BigInteger(static_cast<long long>(number)) {}
BigInteger::BigInteger(unsigned number) : BigInteger(static_cast<unsigned long long>(number)) {}
BigInteger::BigInteger(unsigned long number) : BigInteger(static_cast<unsigned long long>(number)) {}
BigInteger::BigInteger(long long number) : BigInteger(Uninitialized{}, 3) {
    Word* w = m_digits.m_data;
    w[0] = Word(Wide(number));
    w[1] = Word(Wide(number) >> 32);
    w[2] = number < 0 ? kAllBits : 0;
    DigitsAccess::Normalize(m_digits);
}

BigInteger::BigInteger(unsigned long long number) : BigInteger(Uninitialized{}, 3) {
    Word* w = m_digits.m_data;
    w[0] = Word(number);
    w[1] = Word(number >> 32);
    w[2] = 0;
    DigitsAccess::Normalize(m_digits);
}

BigInteger::BigInteger(std::span<const std::uint8_t> array) : BigInteger() {
    if (array.size() > static_cast<std::size_t>(INT_MAX)) throw std::out_of_range("length: beyond the array");
    ConstructFrom(array, 0, static_cast<int>(array.size()));
}

BigInteger::BigInteger(std::span<const std::uint8_t> array, int length) : BigInteger() {
    ConstructFrom(array, 0, length);
}

BigInteger::BigInteger(std::span<const std::uint8_t> array, int offset, int length) : BigInteger() {
    ConstructFrom(array, offset, length);
}

void BigInteger::ConstructFrom(std::span<const std::uint8_t> array, int offset, int length) {
    if (offset < 0 || static_cast<std::size_t>(offset) > array.size())
        throw std::out_of_range("offset: beyond the array");
    if (length < 0 || static_cast<std::size_t>(length) > array.size())
        throw std::out_of_range("length: beyond the array");
    if (static_cast<std::size_t>(offset) + static_cast<std::size_t>(length) > array.size())
        throw std::out_of_range("length: offset + length beyond the array");
    // The zero word above the bytes keeps the value non-negative.
    const int words = (length + 3) / 4;
    *this = Build(words + 1, [&](Word* w) {
        std::fill_n(w, words + 1, 0u);
        for (int i = 0; i < length; ++i) {
            const Word b = array[static_cast<std::size_t>(offset + length - 1 - i)];
            w[i / 4] |= b << (8 * (i % 4));
        }
    });
}

BigInteger::BigInteger(std::string_view digits, int radix) : BigInteger() {
    Construct(digits, radix);
}

BigInteger::BigInteger(const char* digits, int radix) : BigInteger() {
    if (digits == nullptr) throw std::invalid_argument("digits: null text");
    Construct(digits, radix);
}

BigInteger::BigInteger(DigitsArray digits) : m_digits(std::move(digits)) {
    m_digits.ResetDataUsed();
}

void BigInteger::Construct(std::string_view digits, int radix) {
    std::string_view text = TrimWhiteSpace(digits);
    if (text.empty()) throw std::out_of_range("digits: no text");
    const bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);

    if (radix < 2) {
        // Radix 1 takes zeros only, and a lower radix no digit at all.
        for (char c : text) CheckedDigit(c, radix);
        *this = BigInteger();
        return;
    }
    if (text.size() > static_cast<std::size_t>(INT_MAX / 2)) throw std::out_of_range("digits: too long");
    const int length = static_cast<int>(text.size());
    if (radix == 10) {
        // Nineteen digits a step over 64-bit limbs: each step multiplies the
        // limbs by a power of ten and adds the chunk.
        const int chunks = (length + kDecimalDigits - 1) / kDecimalDigits;
        Buffer<Wide> limbs(chunks + 1);
        int used = 0;
        int pos = 0;
        int step = length - (chunks - 1) * kDecimalDigits;  // the leading, maybe shorter, chunk
        while (pos < length) {
            Wide value = 0;
            for (const int end = pos + step; pos < end; ++pos) {
                const char c = text[static_cast<std::size_t>(pos)];
                const unsigned d = static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
                if (d > 9) CheckedDigit(c, 10);  // throws the error of that character
                value = value * 10 + d;
            }
            const Wide scale = kPow10[step];
            Wide carry = value;
            for (int i = 0; i < used; ++i) {
                const Wide2 t = Wide2{limbs[i]} * scale + carry;
                limbs[i] = Wide(t);
                carry = Wide(t >> 64);
            }
            if (carry != 0) limbs[used++] = carry;
            step = kDecimalDigits;
        }
        // One word more keeps the magnitude positive.
        const int n = 2 * used + 2;
        *this = Build(n, [&](Word* w) {
            FromLimbs(limbs.data(), w, 2 * used);
            std::fill(w + 2 * used, w + n, 0u);
            if (negative) NegateInPlace(w, n);
        });
        return;
    }
    const Chunk chunk = ChunkOf(radix);
    const int chunks = (length + chunk.digits - 1) / chunk.digits;
    // Each chunk adds at most one word; one more keeps the magnitude positive.
    const int n = chunks + 2;
    *this = Build(n, [&](Word* w) {
        int used = 0;
        int pos = 0;
        int step = length - (chunks - 1) * chunk.digits;  // the leading, maybe shorter, chunk
        while (pos < length) {
            Word value = 0, scale = 1;
            for (const int end = pos + step; pos < end; ++pos) {
                value = value * Word(radix) + CheckedDigit(text[static_cast<std::size_t>(pos)], radix);
                scale *= Word(radix);
            }
            used = MultiplyAddSmall(w, used, scale, value);
            step = chunk.digits;
        }
        std::fill(w + used, w + n, 0u);
        if (negative) NegateInPlace(w, n);
    });
}

BigInteger BigInteger::Add(const BigInteger& leftSide, const BigInteger& rightSide) {
    return AddOrSubtract(leftSide, rightSide, false);
}

BigInteger BigInteger::Subtract(const BigInteger& leftSide, const BigInteger& rightSide) {
    return AddOrSubtract(leftSide, rightSide, true);
}

BigInteger BigInteger::Increment(const BigInteger& leftSide) {
    return AddOrSubtract(leftSide, BigInteger(1), false);
}

BigInteger BigInteger::Decrement(const BigInteger& leftSide) {
    return AddOrSubtract(leftSide, BigInteger(1), true);
}

BigInteger BigInteger::Negate() const {
    const WordView A = DigitsAccess::View(*this);
    const int n = A.used + 2;
    return Build(n, [&](Word* w) { AddWords(WordView{nullptr, 0, 0}, A, kAllBits, 1, w, n); });
}

BigInteger BigInteger::Multiply(const BigInteger& leftSide, const BigInteger& rightSide) {
    const WordView A = DigitsAccess::View(leftSide), B = DigitsAccess::View(rightSide);
    const bool negative = A.sign != B.sign;
    if (A.used <= 2 && B.used <= 2) {
        // Magnitudes below 2^64: one 128-bit product.
        return Build(5, [&](Word* w) {
            const Wide2 a = Load128(A), b = Load128(B);
            Store128((A.sign != 0 ? -a : a) * (B.sign != 0 ? -b : b), w);
            w[4] = 0;
            if (negative) NegateInPlace(w, 5);
        });
    }
    Scratch sa(A.used), sb(B.used);
    const Magnitude a = MagnitudeOf(A, sa.data()), b = MagnitudeOf(B, sb.data());
    const int n = ProductWords(a.len, b.len) + 1;
    return Build(n, [&](Word* w) {
        MultiplyWords(a.w, a.len, b.w, b.len, w);
        w[n - 1] = 0;
        if (negative) NegateInPlace(w, n);
    });
}

BigInteger BigInteger::Divide(const BigInteger& leftSide, const BigInteger& rightSide) {
    return DivideOrModulus(leftSide, rightSide, false);
}

BigInteger BigInteger::Modulus(const BigInteger& leftSide, const BigInteger& rightSide) {
    return DivideOrModulus(leftSide, rightSide, true);
}

BigInteger BigInteger::BitwiseAnd(const BigInteger& leftSide, const BigInteger& rightSide) {
    return Bitwise(leftSide, rightSide, [](Word x, Word y) { return x & y; });
}

BigInteger BigInteger::BitwiseOr(const BigInteger& leftSide, const BigInteger& rightSide) {
    return Bitwise(leftSide, rightSide, [](Word x, Word y) { return x | y; });
}

BigInteger BigInteger::Xor(const BigInteger& leftSide, const BigInteger& rightSide) {
    return Bitwise(leftSide, rightSide, [](Word x, Word y) { return x ^ y; });
}

BigInteger BigInteger::OnesComplement(const BigInteger& leftSide) {
    const WordView A = DigitsAccess::View(leftSide);
    return Build(A.used + 1, [&](Word* w) {
        for (int i = 0; i < A.used; ++i) w[i] = ~A.w[i];
        w[A.used] = ~A.sign;
    });
}

BigInteger BigInteger::LeftShift(const BigInteger& leftSide, int shiftCount) {
    if (shiftCount <= 0) return leftSide;
    const WordView A = DigitsAccess::View(leftSide);
    const int words = shiftCount / 32, bits = shiftCount % 32;
    const int n = A.used + words + 2;
    return Build(n, [&](Word* w) {
        std::fill_n(w, words, 0u);
        Word below = 0;
        for (int i = 0; i + words < n; ++i) {
            const Word x = i < A.used ? A.w[i] : A.sign;
            w[i + words] = bits == 0 ? x : (x << bits) | (below >> (32 - bits));
            below = x;
        }
    });
}

BigInteger BigInteger::RightShift(const BigInteger& leftSide, int shiftCount) {
    if (shiftCount <= 0) return leftSide;
    const WordView A = DigitsAccess::View(leftSide);
    const int words = shiftCount / 32, bits = shiftCount % 32;
    if (words >= A.used) return BigInteger(A.sign == 0 ? 0 : -1);
    const int n = A.used - words + 1;
    return Build(n, [&](Word* w) {
        for (int i = 0; i < n; ++i) {
            const int src = i + words;
            const Word lo = src < A.used ? A.w[src] : A.sign;
            const Word hi = src + 1 < A.used ? A.w[src + 1] : A.sign;
            w[i] = bits == 0 ? lo : (lo >> bits) | (hi << (32 - bits));
        }
    });
}

BigInteger BigInteger::Abs(const BigInteger& leftSide) {
    return leftSide.IsNegative() ? leftSide.Negate() : leftSide;
}

int BigInteger::Compare(const BigInteger& leftSide, const BigInteger& rightSide) {
    const bool negative = leftSide.IsNegative();
    if (negative != rightSide.IsNegative()) return negative ? -1 : 1;
    const WordView A = DigitsAccess::View(leftSide), B = DigitsAccess::View(rightSide);
    // In normal form more words mean a larger magnitude.
    if (A.used != B.used) return (A.used > B.used) != negative ? 1 : -1;
    for (int i = A.used; i-- > 0;)
        if (A.w[i] != B.w[i]) return A.w[i] < B.w[i] ? -1 : 1;
    return 0;
}

bool BigInteger::Equals(const BigInteger& other) const {
    const WordView A = DigitsAccess::View(*this), B = DigitsAccess::View(other);
    return A.sign == B.sign && A.used == B.used && std::equal(A.w, A.w + A.used, B.w);
}

std::int32_t BigInteger::GetHashCode() const {
    // The normal form is unique, so hashing its words gives equal values
    // equal codes.
    const WordView A = DigitsAccess::View(*this);
    std::uint32_t h = 0x811C9DC5u ^ A.sign;
    for (int i = 0; i < A.used; ++i) h = (h ^ A.w[i]) * 0x01000193u;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    return static_cast<std::int32_t>(h);
}

std::string BigInteger::ToString(int radix) const {
    if (radix < 2 || radix > 36) throw std::out_of_range("radix: must be 2 to 36");
    if (IsZero()) return "0";
    const WordView A = DigitsAccess::View(*this);
    Scratch mag(A.used);
    const Magnitude m0 = MagnitudeOf(A, mag.data());
    if (m0.w != mag.data()) std::copy_n(m0.w, m0.len, mag.data());
    int len = m0.len;
    const bool negative = A.sign != 0;

    if (radix == 10) {
        // Nineteen digits a step: the limbs divided by 10^19 through its
        // reciprocal, the remainders the chunks, lowest first.
        int nl = LimbCount(len);
        // A limb holds a little more than nineteen digits (19.27).
        Buffer<Wide> limbs(nl), chunks(nl + nl / 32 + 2);
        ToLimbs(mag.data(), len, limbs.data());
        int count = 0;
        while (nl > 0) {
            chunks[count++] = DivideLimbs1(limbs.data(), nl, 0, kTen19);
            while (nl > 0 && limbs[nl - 1] == 0) --nl;
        }
        int topDigits = 0;
        for (Wide t = chunks[count - 1]; t != 0; t /= 10) ++topDigits;
        std::string s(static_cast<std::size_t>(negative) + topDigits + std::size_t(count - 1) * kDecimalDigits, '0');
        char* end = s.data() + s.size();
        for (int i = 0; i + 1 < count; ++i, end -= kDecimalDigits) PutDecimal(end, chunks[i], kDecimalDigits);
        PutDecimal(end, chunks[count - 1], topDigits);
        if (negative) s[0] = '-';
        return s;
    }

    // The magnitude in chunks of chunk.digits digits, lowest first.
    const Chunk chunk = ChunkOf(radix);
    Scratch chunks(2 * len + 1);
    int count = 0;
    while (len > 0) {
        chunks[count++] = DivideSmall(mag.data(), len, chunk.base);
        while (len > 0 && mag[len - 1] == 0) --len;
    }

    int topDigits = 0;
    for (Word t = chunks[count - 1]; t != 0; t /= Word(radix)) ++topDigits;
    std::string s(static_cast<std::size_t>(negative) + topDigits + std::size_t(count - 1) * chunk.digits, '0');
    char* end = s.data() + s.size();
    for (int i = 0; i < count; ++i) {
        Word c = chunks[i];
        const int digits = i + 1 < count ? chunk.digits : topDigits;
        for (int k = 0; k < digits; ++k, c /= Word(radix)) *--end = kDigitChars[c % Word(radix)];
    }
    if (negative) s[0] = '-';
    return s;
}

std::string BigInteger::ToHexString() const {
    const WordView A = DigitsAccess::View(*this);
    std::string s;
    s.reserve(static_cast<std::size_t>(A.used) * 8);
    AppendHex(s, A.w[A.used - 1], 1);
    for (int i = A.used - 1; i-- > 0;) AppendHex(s, A.w[i], 8);
    return s;
}

std::int32_t BigInteger::ToInt16(const BigInteger& value) {
    return static_cast<std::int32_t>(CheckedInt64(value, INT16_MIN, INT16_MAX, "Int16"));
}

std::uint32_t BigInteger::ToUInt16(const BigInteger& value) {
    return static_cast<std::uint32_t>(CheckedInt64(value, 0, UINT16_MAX, "UInt16"));
}

std::int32_t BigInteger::ToInt32(const BigInteger& value) {
    return static_cast<std::int32_t>(CheckedInt64(value, INT32_MIN, INT32_MAX, "Int32"));
}

std::uint32_t BigInteger::ToUInt32(const BigInteger& value) {
    return static_cast<std::uint32_t>(CheckedInt64(value, 0, UINT32_MAX, "UInt32"));
}

std::int64_t BigInteger::ToInt64(const BigInteger& value) {
    return CheckedInt64(value, INT64_MIN, INT64_MAX, "Int64");
}

std::uint64_t BigInteger::ToUInt64(const BigInteger& value) {
    const DigitsArray& d = DigitsAccess::Digits(value);
    if (value.IsNegative() || d.DataUsed() > 2) ThrowOverflow("UInt64");
    return (Wide{d[1]} << 32) | d[0];
}

}  // namespace Ostra
