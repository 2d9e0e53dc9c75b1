#pragma once
// Signed integer of unlimited size, for coins, costs and rewards. A value
// never changes once built: every operation returns a new one.
//
// Errors: a null text throws std::invalid_argument, a bad digit, radix,
// offset or length std::out_of_range, a division by zero std::domain_error,
// a conversion out of range std::overflow_error. The message starts with the
// name of the argument at fault ("digits: ...").
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "framework/core/bigint/DigitsArray.h"

namespace Ostra {

class BigInteger {
public:
    BigInteger();
    BigInteger(int number);
    BigInteger(unsigned number);
    BigInteger(long number);
    BigInteger(unsigned long number);
    BigInteger(long long number);
    BigInteger(unsigned long long number);

    // Bytes read as an unsigned big-endian number; never negative.
    explicit BigInteger(std::span<const std::uint8_t> array);
    BigInteger(std::span<const std::uint8_t> array, int length);
    BigInteger(std::span<const std::uint8_t> array, int offset, int length);

    // Optional "-", then digits "0"-"9", "A"-"Z" in either case; white space
    // around the text is ignored.
    explicit BigInteger(std::string_view digits, int radix = 10);
    explicit BigInteger(const char* digits, int radix = 10);

    // Takes the storage over in normal form.
    explicit BigInteger(DigitsArray digits);

    bool IsNegative() const { return m_digits.IsNegative(); }
    bool IsZero() const { return m_digits.IsZero(); }

    static BigInteger Add(const BigInteger& leftSide, const BigInteger& rightSide);
    static BigInteger Subtract(const BigInteger& leftSide, const BigInteger& rightSide);
    static BigInteger Increment(const BigInteger& leftSide);
    static BigInteger Decrement(const BigInteger& leftSide);
    BigInteger Negate() const;
    static BigInteger Multiply(const BigInteger& leftSide, const BigInteger& rightSide);
    // Quotient truncated toward zero; the remainder takes the dividend's sign.
    static BigInteger Divide(const BigInteger& leftSide, const BigInteger& rightSide);
    static BigInteger Modulus(const BigInteger& leftSide, const BigInteger& rightSide);
    static BigInteger BitwiseAnd(const BigInteger& leftSide, const BigInteger& rightSide);
    static BigInteger BitwiseOr(const BigInteger& leftSide, const BigInteger& rightSide);
    static BigInteger Xor(const BigInteger& leftSide, const BigInteger& rightSide);
    static BigInteger OnesComplement(const BigInteger& leftSide);
    // A count of 0 or less leaves the value as it is. The right shift rounds
    // toward minus infinity.
    static BigInteger LeftShift(const BigInteger& leftSide, int shiftCount);
    static BigInteger RightShift(const BigInteger& leftSide, int shiftCount);
    static BigInteger Abs(const BigInteger& leftSide);

    int CompareTo(const BigInteger& value) const { return Compare(*this, value); }
    static int Compare(const BigInteger& leftSide, const BigInteger& rightSide);
    bool Equals(const BigInteger& other) const;
    std::int32_t GetHashCode() const;

    std::string ToString() const { return ToString(10); }
    // Lower-case digits, "-" before a negative value; radix 2 to 36.
    std::string ToString(int radix) const;
    // The highest used word unpadded, every lower word as eight digits.
    std::string ToHexString() const;

    static std::int32_t ToInt16(const BigInteger& value);
    static std::uint32_t ToUInt16(const BigInteger& value);
    static std::int32_t ToInt32(const BigInteger& value);
    static std::uint32_t ToUInt32(const BigInteger& value);
    static std::int64_t ToInt64(const BigInteger& value);
    static std::uint64_t ToUInt64(const BigInteger& value);

    friend BigInteger operator+(const BigInteger& a, const BigInteger& b) { return Add(a, b); }
    friend BigInteger operator-(const BigInteger& a, const BigInteger& b) { return Subtract(a, b); }
    friend BigInteger operator*(const BigInteger& a, const BigInteger& b) { return Multiply(a, b); }
    friend BigInteger operator/(const BigInteger& a, const BigInteger& b) { return Divide(a, b); }
    friend BigInteger operator%(const BigInteger& a, const BigInteger& b) { return Modulus(a, b); }
    friend BigInteger operator&(const BigInteger& a, const BigInteger& b) { return BitwiseAnd(a, b); }
    friend BigInteger operator|(const BigInteger& a, const BigInteger& b) { return BitwiseOr(a, b); }
    friend BigInteger operator^(const BigInteger& a, const BigInteger& b) { return Xor(a, b); }
    friend BigInteger operator<<(const BigInteger& a, int n) { return LeftShift(a, n); }
    friend BigInteger operator>>(const BigInteger& a, int n) { return RightShift(a, n); }
    friend BigInteger operator-(const BigInteger& a) { return a.Negate(); }
    friend BigInteger operator~(const BigInteger& a) { return OnesComplement(a); }

    BigInteger& operator+=(const BigInteger& b) { return *this = Add(*this, b); }
    BigInteger& operator-=(const BigInteger& b) { return *this = Subtract(*this, b); }
    BigInteger& operator*=(const BigInteger& b) { return *this = Multiply(*this, b); }
    BigInteger& operator/=(const BigInteger& b) { return *this = Divide(*this, b); }
    BigInteger& operator%=(const BigInteger& b) { return *this = Modulus(*this, b); }
    BigInteger& operator&=(const BigInteger& b) { return *this = BitwiseAnd(*this, b); }
    BigInteger& operator|=(const BigInteger& b) { return *this = BitwiseOr(*this, b); }
    BigInteger& operator^=(const BigInteger& b) { return *this = Xor(*this, b); }
    BigInteger& operator<<=(int n) { return *this = LeftShift(*this, n); }
    BigInteger& operator>>=(int n) { return *this = RightShift(*this, n); }
    BigInteger& operator++() { return *this = Increment(*this); }
    BigInteger& operator--() { return *this = Decrement(*this); }
    BigInteger operator++(int) {
        BigInteger old = *this;
        *this = Increment(old);
        return old;
    }
    BigInteger operator--(int) {
        BigInteger old = *this;
        *this = Decrement(old);
        return old;
    }

    friend bool operator==(const BigInteger& a, const BigInteger& b) { return a.Equals(b); }
    friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) {
        return Compare(a, b) <=> 0;
    }

private:
    friend struct DigitsAccess;
    struct Uninitialized {};
    BigInteger(Uninitialized, int count);

    void Construct(std::string_view digits, int radix);
    void ConstructFrom(std::span<const std::uint8_t> array, int offset, int length);

    DigitsArray m_digits;
};

}  // namespace Ostra

template <>
struct std::hash<Ostra::BigInteger> {
    std::size_t operator()(const Ostra::BigInteger& value) const noexcept {
        return static_cast<std::uint32_t>(value.GetHashCode());
    }
};
