/*
 * Finds how far a run of ASCII bytes reaches from a position and, on request, counts the LFs in
 * it. End() picks the loop for the units asked for, and the AVX2 loop leaves its remainder to the
 * SSE2 one. Only whole blocks are read, so the result is either the first byte above ASCII or a
 * place with fewer than sixteen bytes left, which the caller has to examine itself. Without vector
 * units the position comes back unchanged.
 */
#include "platform/text/AsciiRuns.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Hostrun::Text::AsciiRuns {

#if defined(__x86_64__)

Units Best() {
    // The processor is asked once. SSE2 belongs to every x86-64 processor, so the fallback needs
    // no check.
    static const Units best = __builtin_cpu_supports("avx2") ? Units::kAvx2 : Units::kSse2;
    return best;
}

namespace {

// LFs are counted per byte lane, in counters summed before any can pass 255.
constexpr unsigned kMostBlocks = 255;

// The first byte above ASCII in a block whose mask of such bytes is `high`
// (not zero); with kCount, the LFs before it are added.
template <bool kCount>
size_t Stop(size_t at, unsigned high, unsigned lineFeedMask, size_t& count) {
    // Bit n of a mask stands for byte n. With `high` 0b1000, `before` is 3 and the mask 0b111
    // keeps the LFs of bytes 0 to 2.
    const auto before = static_cast<unsigned>(__builtin_ctz(high));
    if constexpr (kCount) count += static_cast<size_t>(__builtin_popcount(lineFeedMask & ((1u << before) - 1)));
    return at + before;
}

template <bool kCount>
size_t EndSse2(const char* s, size_t i, size_t size, size_t& count) {
    const __m128i lf = _mm_set1_epi8('\n');
    // The subtraction is unsigned, so `i` must not be past `size`.
    while (size - i >= 16) {
        __m128i counters = _mm_setzero_si128();
        unsigned high = 0;
        __m128i block;
        for (unsigned blocks = 0; blocks < kMostBlocks && size - i >= 16; ++blocks, i += 16) {
            block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            // Collects the top bit of each byte, which is set exactly for values from 0x80.
            high = static_cast<unsigned>(_mm_movemask_epi8(block));
            // Leaves before the block is counted and before `i` moves on, so Stop() can count its
            // LFs up to the high byte.
            if (high != 0) break;
            // A matching lane is 0xFF, that is -1, so subtracting it adds one.
            if constexpr (kCount) counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(block, lf));
        }
        if constexpr (kCount) {
            // Adds up the eight lanes of each half. A half is at most 8 * 255 = 2040, so its
            // lowest 16 bits hold it all.
            const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
            count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
        }
        if (high != 0) {
            const unsigned lineFeeds = kCount ? static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf))) : 0;
            return Stop<kCount>(i, high, lineFeeds, count);
        }
    }
    return i;
}

// Thirty-two bytes per block (64 per step when no LFs are counted); the last
// sixteen-byte block is the SSE2 one.
template <bool kCount>
__attribute__((target("avx2"))) size_t EndAvx2(const char* s, size_t i, size_t size, size_t& count) {
    if constexpr (!kCount) {
        for (; size - i >= 64; i += 64) {
            // A high byte in either half ends this loop with `i` unmoved; the 32-byte loop below
            // then finds the exact place.
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i + 32));
            if (_mm256_movemask_epi8(_mm256_or_si256(a, b)) != 0) break;
        }
    }
    const __m256i lf = _mm256_set1_epi8('\n');
    while (size - i >= 32) {
        __m256i counters = _mm256_setzero_si256();
        unsigned high = 0;
        __m256i block;
        for (unsigned blocks = 0; blocks < kMostBlocks && size - i >= 32; ++blocks, i += 32) {
            block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
            high = static_cast<unsigned>(_mm256_movemask_epi8(block));
            if (high != 0) break;
            if constexpr (kCount) counters = _mm256_sub_epi8(counters, _mm256_cmpeq_epi8(block, lf));
        }
        if constexpr (kCount) {
            const __m256i sums = _mm256_sad_epu8(counters, _mm256_setzero_si256());
            // Folds the four 64-bit sums into two, which are then added to the count.
            const __m128i pairs = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
            count += static_cast<size_t>(_mm_cvtsi128_si64(pairs)) + static_cast<size_t>(_mm_extract_epi64(pairs, 1));
        }
        if (high != 0) {
            const unsigned lineFeeds =
                kCount ? static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(block, lf))) : 0;
            return Stop<kCount>(i, high, lineFeeds, count);
        }
    }
    return EndSse2<kCount>(s, i, size, count);
}

}  // namespace

// LFs are added to `*lineFeeds`, so the caller sets its starting value; null selects the loops
// that do not count. The processor is not checked here: kAvx2 may be passed only where it has
// AVX2, as Best() reports.
size_t End(std::string_view bytes, size_t at, size_t* lineFeeds, Units units) {
    size_t ignored = 0;
    switch (units) {
        case Units::kAvx2:
            return lineFeeds ? EndAvx2<true>(bytes.data(), at, bytes.size(), *lineFeeds)
                             : EndAvx2<false>(bytes.data(), at, bytes.size(), ignored);
        case Units::kSse2:
            return lineFeeds ? EndSse2<true>(bytes.data(), at, bytes.size(), *lineFeeds)
                             : EndSse2<false>(bytes.data(), at, bytes.size(), ignored);
        case Units::kNone:
            break;
    }
    return at;
}

#else

Units Best() { return Units::kNone; }

size_t End(std::string_view, size_t at, size_t*, Units) { return at; }

#endif

}  // namespace Hostrun::Text::AsciiRuns
