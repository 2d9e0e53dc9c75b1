#include "crypto/Base64Simd.h"

#include <immintrin.h>

namespace Ostra::Base64Simd {

bool Available() {
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    return ssse3;
}

__attribute__((target("ssse3"))) size_t Encode(char* to, const uint8_t* from, size_t size) {
    // Each 32-bit lane gets the bytes b, a, c, b of a group a b c, so that
    // two multiplies move its four sextets into the lane's four bytes.
    const __m128i spread = _mm_set_epi8(10, 11, 9, 10, 7, 8, 6, 7, 4, 5, 3, 4, 1, 2, 0, 1);
    // Digit = sextet + shift; the shift is looked up by the sextet's range.
    const __m128i shifts = _mm_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                                         '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
    size_t done = 0;
    for (; size - done >= 16; done += 12, to += 16) {
        __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + done));
        in = _mm_shuffle_epi8(in, spread);
        const __m128i high = _mm_mulhi_epu16(_mm_and_si128(in, _mm_set1_epi32(0x0fc0fc00)), _mm_set1_epi32(0x04000040));
        const __m128i low = _mm_mullo_epi16(_mm_and_si128(in, _mm_set1_epi32(0x003f03f0)), _mm_set1_epi32(0x01000010));
        const __m128i sextets = _mm_or_si128(high, low);
        // 0..25 -> 13, 26..51 -> 0, 52..61 -> 1..10, 62 -> 11, 63 -> 12.
        __m128i range = _mm_subs_epu8(sextets, _mm_set1_epi8(51));
        const __m128i upper = _mm_cmpgt_epi8(_mm_set1_epi8(26), sextets);
        range = _mm_or_si128(range, _mm_and_si128(upper, _mm_set1_epi8(13)));
        const __m128i digits = _mm_add_epi8(_mm_shuffle_epi8(shifts, range), sextets);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), digits);
    }
    return done;
}

namespace {

// Bytes from lo to hi (signed compares: bytes from 0x80 up are outside).
__attribute__((target("ssse3"))) inline __m128i Within(__m128i c, char lo, char hi) {
    return _mm_and_si128(_mm_cmpgt_epi8(c, _mm_set1_epi8(static_cast<char>(lo - 1))),
                         _mm_cmplt_epi8(c, _mm_set1_epi8(static_cast<char>(hi + 1))));
}

}  // namespace

__attribute__((target("ssse3"))) size_t Decode(uint8_t* to, const unsigned char* from, size_t size) {
    size_t done = 0;
    for (; size - done >= 16; done += 16, to += 12) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + done));
        const __m128i upper = Within(c, 'A', 'Z');
        const __m128i lower = Within(c, 'a', 'z');
        const __m128i digit = Within(c, '0', '9');
        const __m128i plus = _mm_cmpeq_epi8(c, _mm_set1_epi8('+'));
        const __m128i slash = _mm_cmpeq_epi8(c, _mm_set1_epi8('/'));
        const __m128i known = _mm_or_si128(_mm_or_si128(upper, lower), _mm_or_si128(digit, _mm_or_si128(plus, slash)));
        if (_mm_movemask_epi8(known) != 0xFFFF) break;
        __m128i shift = _mm_and_si128(upper, _mm_set1_epi8(-'A'));
        shift = _mm_or_si128(shift, _mm_and_si128(lower, _mm_set1_epi8(26 - 'a')));
        shift = _mm_or_si128(shift, _mm_and_si128(digit, _mm_set1_epi8(52 - '0')));
        shift = _mm_or_si128(shift, _mm_and_si128(plus, _mm_set1_epi8(62 - '+')));
        shift = _mm_or_si128(shift, _mm_and_si128(slash, _mm_set1_epi8(63 - '/')));
        const __m128i sextets = _mm_add_epi8(c, shift);
        // Pairs of sextets to 12 bits, pairs of those to 24 bits per lane,
        // then the lanes' three bytes in text order.
        const __m128i pairs = _mm_maddubs_epi16(sextets, _mm_set1_epi32(0x01400140));
        const __m128i groups = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00011000));
        const __m128i bytes =
            _mm_shuffle_epi8(groups, _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), bytes);
    }
    return done;
}

}  // namespace Ostra::Base64Simd
