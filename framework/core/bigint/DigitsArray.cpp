/*
 * Keeps an array of 32-bit words in an inline buffer or, above InlineWords words, in a heap block
 * the object owns. m_data points at whichever is in use, and moves, growth and release all keep
 * that link between m_count and the storage. The sign is the top bit of the last stored word, so
 * m_count matters to the value as well as m_dataUsed. Writing words through Set or CopyFrom leaves
 * the used count alone; ResetDataUsed or SetDataUsed has to follow before reads see words above
 * the old count.
 */
#include "framework/core/bigint/DigitsArray.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <stdexcept>
#include <string>

namespace Ostra {

namespace {

// A plain loop: values are a few words, too short for a library call.
void CopyWords(const std::uint32_t* from, int count, std::uint32_t* to) {
    for (int i = 0; i < count; ++i) to[i] = from[i];
}

void CheckSize(int size) {
    // INT_MAX is refused because callers store size + 1 words, which would overflow int.
    if (size < 0 || size == INT_MAX) throw std::out_of_range("size: negative or too large");
}

// Words up to the highest non-zero one, at least 1.
int CountToHighestNonZero(std::span<const std::uint32_t> words) {
    int n = static_cast<int>(words.size());
    while (n > 1 && words[n - 1] == 0) --n;
    // An empty span also gives 1, so zero counts as one used word.
    return n < 1 ? 1 : n;
}

// Index of the highest set bit, or -1 when every word is zero.
long long HighestSetBit(std::span<const std::uint32_t> words) {
    for (std::size_t i = words.size(); i-- > 0;)
        if (words[i] != 0) return static_cast<long long>(i) * 32 + 31 - std::countl_zero(words[i]);
    return -1;
}

void CheckRange(std::size_t size, int offset, int length, const char* offsetName) {
    if (offset < 0 || static_cast<std::size_t>(offset) > size)
        throw std::out_of_range(std::string(offsetName) + ": beyond the array");
    // Subtracting from size, after offset is known to fit, avoids the overflow that offset +
    // length could cause. An offset equal to size passes with length 0.
    if (length < 0 || static_cast<std::size_t>(length) > size - static_cast<std::size_t>(offset))
        throw std::out_of_range("length: beyond the array");
}

}  // namespace

DigitsArray::DigitsArray(int size) : DigitsArray(size, 0) {}

DigitsArray::DigitsArray(int size, int used) : m_data(m_inline) {
    Allocate(size, used);
}

// m_data is set to m_inline first because Reserve calls Release, which compares and may delete
// that pointer.
DigitsArray::DigitsArray(std::span<const std::uint32_t> copyFrom) : m_data(m_inline) {
    if (copyFrom.size() >= static_cast<std::size_t>(INT_MAX)) throw std::out_of_range("copyFrom: too large");
    Reserve(static_cast<int>(copyFrom.size()) + 1);
    std::copy(copyFrom.begin(), copyFrom.end(), m_data);
    m_data[m_count - 1] = 0;
    ResetDataUsed();
}

DigitsArray::DigitsArray(const DigitsArray& copyFrom) : DigitsArray(Uninitialized{}, copyFrom.m_count) {
    CopyWords(copyFrom.m_data, m_count, m_data);
    m_dataUsed = copyFrom.m_dataUsed;
}

// A heap block changes hands by pointer, but inline words must be copied, since other.m_data would
// point into the other object.
DigitsArray::DigitsArray(DigitsArray&& other) noexcept
    : m_data(other.OnHeap() ? other.m_data : m_inline), m_count(other.m_count), m_dataUsed(other.m_dataUsed) {
    if (!other.OnHeap()) CopyWords(other.m_inline, m_count, m_inline);
    other.SetToZero();
}

DigitsArray& DigitsArray::operator=(const DigitsArray& other) {
    if (this != &other) {
        // The copy is made before this object is touched, so a failed allocation leaves the old
        // value intact.
        DigitsArray copy(other);
        *this = std::move(copy);
    }
    return *this;
}

DigitsArray& DigitsArray::operator=(DigitsArray&& other) noexcept {
    if (this == &other) return *this;
    Release();
    if (other.OnHeap()) {
        m_data = other.m_data;
    } else {
        m_data = m_inline;
        CopyWords(other.m_inline, other.m_count, m_inline);
    }
    m_count = other.m_count;
    m_dataUsed = other.m_dataUsed;
    // Drops the other object's pointer without deleting it; otherwise both destructors would free
    // the same block.
    other.SetToZero();
    return *this;
}

// The moved-from storage is left holding zero.
void DigitsArray::SetToZero() {
    m_data = m_inline;
    m_inline[0] = 0;
    m_count = 1;
    m_dataUsed = 1;
}

void DigitsArray::Release() {
    if (OnHeap()) delete[] m_data;
    m_data = m_inline;
    m_count = 0;
}

void DigitsArray::Reserve(int count) {
    Release();
    if (count > InlineWords) m_data = new std::uint32_t[static_cast<std::size_t>(count)];
    m_count = count;
    m_dataUsed = 0;
}

void DigitsArray::Grow(int count) {
    if (count <= m_count) return;
    // Allocation comes before any member changes, so a throw here leaves the object as it was. A
    // heap array already has more than InlineWords words, so m_inline is chosen only when it is
    // already in use.
    std::uint32_t* data = count > InlineWords ? new std::uint32_t[static_cast<std::size_t>(count)] : m_inline;
    if (data != m_data) std::copy_n(m_data, m_count, data);
    std::fill(data + m_count, data + count, 0u);
    if (OnHeap() && data != m_data) delete[] m_data;
    m_data = data;
    m_count = count;
}

void DigitsArray::Allocate(int size) {
    Allocate(size, 0);
}

void DigitsArray::Allocate(int size, int used) {
    CheckSize(size);
    if (used < 0 || used > size + 1) throw std::out_of_range("used: beyond the storage");
    // Size 27 gives 28 words and stays inline; size 28 gives 29 and goes to the heap.
    Reserve(size + 1);
    std::fill_n(m_data, m_count, 0u);
    m_dataUsed = used;
}

void DigitsArray::CopyFrom(std::span<const std::uint32_t> source, int sourceOffset, int offset, int length) {
    CheckRange(source.size(), sourceOffset, length, "sourceOffset");
    CheckRange(static_cast<std::size_t>(m_count), offset, length, "offset");
    std::copy_n(source.begin() + sourceOffset, length, m_data + offset);
}

void DigitsArray::CopyTo(std::span<std::uint32_t> array, int offset, int length) const {
    CheckRange(array.size(), offset, length, "offset");
    // The limit is the stored count, not the used count, so words above m_dataUsed are copied as
    // stored.
    if (length > m_count) throw std::out_of_range("length: beyond the storage");
    std::copy_n(m_data, length, array.begin() + offset);
}

void DigitsArray::Set(int index, std::uint32_t word) {
    if (index < 0 || index >= m_count) throw std::out_of_range("index: beyond the storage");
    m_data[index] = word;
}

void DigitsArray::SetDataUsed(int value) {
    if (value < 0 || value > m_count) throw std::out_of_range("value: beyond the storage");
    m_dataUsed = value;
}

// A negative value keeps one AllBits word above its last other word, so {5, AllBits, AllBits} uses
// 2 words, and all-ones storage also uses 2.
void DigitsArray::ResetDataUsed() {
    int used = m_count;
    if (IsNegative()) {
        while (used > 1 && m_data[used - 1] == AllBits) --used;
        ++used;
        // The sign word the normal form asks for is not stored yet.
        if (used > m_count) {
            Grow(used);
            // Grow filled the new top word with zero, which would make the value non-negative
            // until this store.
            m_data[used - 1] = AllBits;
        }
    } else {
        while (used > 1 && m_data[used - 1] == 0) --used;
        if (used == 0) used = 1;
    }
    m_dataUsed = used;
}

int DigitsArray::ShiftRight(int shiftCount) {
    m_dataUsed = ShiftRight(std::span(m_data, static_cast<std::size_t>(m_count)), shiftCount);
    return m_dataUsed;
}

int DigitsArray::ShiftRight(std::span<std::uint32_t> buffer, int shiftCount) {
    const std::size_t n = buffer.size();
    if (shiftCount > 0) {
        const std::size_t words = static_cast<std::size_t>(shiftCount) / 32;
        const int bits = shiftCount % 32;
        // Going upwards is safe in place because sources lie at i or above. A shift of 36 means
        // one word and 4 bits.
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t src = i + words;
            const std::uint32_t lo = src < n ? buffer[src] : 0;
            const std::uint32_t hi = src + 1 < n ? buffer[src + 1] : 0;
            // Zero bits needs its own case, since shifting a 32-bit word by 32 is undefined.
            buffer[i] = bits == 0 ? lo : (lo >> bits) | (hi << (32 - bits));
        }
    }
    return CountToHighestNonZero(buffer);
}

int DigitsArray::ShiftLeft(int shiftCount) {
    m_dataUsed = ShiftLeft(std::span(m_data, static_cast<std::size_t>(m_count)), shiftCount);
    return m_dataUsed;
}

int DigitsArray::ShiftLeft(std::span<std::uint32_t> buffer, int shiftCount) {
    const std::size_t n = buffer.size();
    if (shiftCount > 0) {
        const long long top = HighestSetBit(buffer);
        // Checked before any write. With two words and top bit 40, a shift of 23 reaches bit 63
        // and fits, while 24 throws.
        if (top >= 0 && top + shiftCount >= static_cast<long long>(n) * 32)
            throw std::overflow_error("ShiftLeft: bits carried out of the storage");
        const std::size_t words = static_cast<std::size_t>(shiftCount) / 32;
        const int bits = shiftCount % 32;
        // Runs downwards so that the lower source words are read before they are overwritten.
        for (std::size_t i = n; i-- > 0;) {
            const std::uint32_t hi = i >= words ? buffer[i - words] : 0;
            const std::uint32_t lo = i >= words + 1 ? buffer[i - words - 1] : 0;
            buffer[i] = bits == 0 ? hi : (hi << bits) | (lo >> (32 - bits));
        }
    }
    return CountToHighestNonZero(buffer);
}

int DigitsArray::ShiftLeftWithoutOverflow(int shiftCount) {
    if (shiftCount > 0) {
        const long long top = HighestSetBit(std::span(m_data, static_cast<std::size_t>(m_count)));
        if (top >= 0) {
            // Words needed to hold the moved top bit: top 31 shifted by 33 lands on bit 64, so 64
            // / 32 + 1 = 3. Grow ignores a count that is already covered.
            const long long needed = (top + shiftCount) / 32 + 1;
            if (needed >= INT_MAX) throw std::overflow_error("ShiftLeftWithoutOverflow: too large");
            Grow(static_cast<int>(needed));
        }
    }
    ShiftLeft(shiftCount);
    // Returns the stored count, while m_dataUsed was set by ShiftLeft and may be smaller.
    return m_count;
}

}  // namespace Ostra
