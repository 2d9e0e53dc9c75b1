/*
 * Hands out and takes back slot cells for heap elements, and holds the heap's growth rule and its
 * errors. Free cells are marked in two levels of bits, which Acquire reads from the top down and
 * Release sets from the bottom up.
 */
#include "framework/core/time/BinaryHeap.h"

#include <algorithm>
#include <stdexcept>

#include "platform/text/Text.h"

namespace Ostra {

int32_t BinaryHeapSlotTable::Acquire() {
    if (m_FreeCount == 0) {
        // An empty table is a constant, there before any other static.
        if (m_Slots.empty()) m_Slots.push_back(0);  // kNoCell
        m_Slots.push_back(0);
        return static_cast<int32_t>(m_Slots.size() - 1);
    }
    // A count above zero means some word from here on is set, which ends the search.
    size_t top = m_FirstFreeWord;
    while (m_FreeWords[top] == 0) ++top;
    m_FirstFreeWord = top;
    const size_t word = top * 64 + static_cast<size_t>(__builtin_ctzll(m_FreeWords[top]));
    const size_t cell = word * 64 + static_cast<size_t>(__builtin_ctzll(m_FreeBits[word]));
    // Clears the lowest set bit, which is the cell just found.
    m_FreeBits[word] &= m_FreeBits[word] - 1;
    if (m_FreeBits[word] == 0) m_FreeWords[top] &= ~(uint64_t{1} << (word % 64));
    --m_FreeCount;
    m_Slots[cell] = 0;
    return static_cast<int32_t>(cell);
}

// Cell 70 sets bit 6 of word 1, and bit 1 of top word 0. Give a cell back once per Acquire: the
// count rises even when the bit is already set.
void BinaryHeapSlotTable::Release(int32_t cell) {
    if (cell == kNoCell) return;
    const size_t c = static_cast<size_t>(cell), word = c / 64, top = word / 64;
    if (word >= m_FreeBits.size()) m_FreeBits.resize(m_Slots.size() / 64 + 1, 0);
    if (top >= m_FreeWords.size()) m_FreeWords.resize(m_FreeBits.size() / 64 + 1, 0);
    m_FreeBits[word] |= uint64_t{1} << (c % 64);
    m_FreeWords[top] |= uint64_t{1} << (word % 64);
    ++m_FreeCount;
    // Acquire starts its search here, so a lower release must pull it back.
    if (top < m_FirstFreeWord) m_FirstFreeWord = top;
}

}  // namespace Ostra

namespace Ostra::BinaryHeapDetail {

void ThrowNullElement() {
    throw std::invalid_argument("BinaryHeap Not Support Insert Null Object");
}

int32_t GrownLength(int32_t length) {
    // Single precision, halves to even: 10, 16, 26, 42, ...
    float grown = Hostrun::Text::RoundHalfEven(static_cast<float>(length) * m_GrowthFactor);
    // The +4 wins for small arrays: 1 gives 5, where x1.6 would give 2.
    int64_t next = std::max<int64_t>(int64_t{length} + 4, static_cast<int64_t>(grown));
    CheckLength(next);
    return static_cast<int32_t>(next);
}

void CheckLength(int64_t length) {
    if (length > 1073741824)
        throw std::length_error(
            "Binary Heap Size really large (2^18). A heap size this large is probably the cause of "
            "pathfinding "
            "running in an infinite loop. \nRemove this check (in BinaryHeap) if you are sure that "
            "it is not "
            "caused by a bug");
}

}  // namespace Ostra::BinaryHeapDetail
