#pragma once
// Word storage of BigInteger: unsigned 32-bit words in two's complement,
// least significant first, with a used-word count fixed by the value.
// Words above the used count read as the sign word. Up to InlineWords words
// live inside the object, so coin-sized values never allocate.
#include <cstdint>
#include <span>

namespace Ostra {

class DigitsArray {
public:
    static constexpr std::uint32_t AllBits = 0xFFFFFFFFu;
    static constexpr std::uint32_t HiBitSet = 0x80000000u;
    static constexpr int DataSizeOf = 4;
    static constexpr int DataSizeBits = 32;

    // Zeroed storage of size + 1 words.
    explicit DigitsArray(int size);
    DigitsArray(int size, int used);
    // The given words with a zero word above, so the result is never negative.
    explicit DigitsArray(std::span<const std::uint32_t> copyFrom);

    DigitsArray(const DigitsArray& copyFrom);
    DigitsArray(DigitsArray&& other) noexcept;
    DigitsArray& operator=(const DigitsArray& other);
    DigitsArray& operator=(DigitsArray&& other) noexcept;
    ~DigitsArray() {
        if (OnHeap()) delete[] m_data;
    }

    void Allocate(int size);
    void Allocate(int size, int used);

    void CopyFrom(std::span<const std::uint32_t> source, int sourceOffset, int offset, int length);
    // Copies words 0 .. length - 1 to array[offset ..].
    void CopyTo(std::span<std::uint32_t> array, int offset, int length) const;

    // The stored word below the used count, else the sign word.
    std::uint32_t operator[](int index) const {
        return static_cast<unsigned>(index) < static_cast<unsigned>(m_dataUsed) ? m_data[index] : SignWord();
    }
    void Set(int index, std::uint32_t word);

    int DataUsed() const { return m_dataUsed; }
    void SetDataUsed(int value);
    int Count() const { return m_count; }

    bool IsZero() const { return m_dataUsed == 0 || (m_dataUsed == 1 && m_data[0] == 0); }
    bool IsNegative() const { return (m_data[m_count - 1] & HiBitSet) != 0; }

    // Sets the used count to the normal form of the stored words.
    void ResetDataUsed();

    // Logical shifts of the stored words; they return (and set as the used
    // count) the number of words up to the highest non-zero one, at least 1.
    int ShiftRight(int shiftCount);
    static int ShiftRight(std::span<std::uint32_t> buffer, int shiftCount);
    // Throws std::overflow_error, leaving the words as they were, when set
    // bits would be carried out of the storage.
    int ShiftLeft(int shiftCount);
    static int ShiftLeft(std::span<std::uint32_t> buffer, int shiftCount);
    // Grows the storage by whole words to keep the carried-out bits; returns
    // the new number of stored words.
    int ShiftLeftWithoutOverflow(int shiftCount);

private:
    friend class BigInteger;
    friend struct DigitsAccess;  // the word routines of BigInteger
    // 128 bytes in all: values up to about 260 digits, and products of
    // two 100-digit values, need no allocation.
    static constexpr int InlineWords = 28;

    struct Uninitialized {};
    // Words left unset, for routines that write every one of them.
    DigitsArray(Uninitialized, int count) : m_data(m_inline), m_count(count) {
        if (count > InlineWords) m_data = new std::uint32_t[static_cast<std::size_t>(count)];
    }

    std::uint32_t SignWord() const { return IsNegative() ? AllBits : 0; }
    bool OnHeap() const { return m_data != m_inline; }
    void Reserve(int count);  // fresh storage of count words, contents unset
    void Release();
    void SetToZero();
    void Grow(int count);     // keeps the words, zero-fills the new ones

    std::uint32_t* m_data;
    int m_count = 0;
    int m_dataUsed = 0;
    std::uint32_t m_inline[InlineWords];
};

}  // namespace Ostra
