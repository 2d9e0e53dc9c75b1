#include "framework/core/crypto/Base64Simd.h"

#include <immintrin.h>

namespace Ostra::Base64Simd {

Units Best() {
    static const Units best = __builtin_cpu_supports("avx2")    ? Units::kAvx2
                              : __builtin_cpu_supports("ssse3") ? Units::kSsse3
                                                                : Units::kNone;
    return best;
}

namespace {

// The constants of both widths, one 16-byte row each (AVX2 repeats a row in
// its two lanes, as its byte shuffles work within a lane).
using Row = char[16];

// Encode: each 32-bit lane gets the bytes b, a, c, b of a group a b c, so
// that two multiplies move its four sextets into the lane's four bytes.
constexpr Row kSpread = {1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10};
// Digit = sextet + shift, the shift looked up by the sextet's range: 0..25,
// 26..51, then each of 52..61 (one shift for all), 62 and 63.
constexpr Row kDigitShifts = {'A',      'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                              '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 0,        0};

// Decode checks a character by its two nibbles. The high nibble's row holds
// one bit, standing for the low nibbles that make no digit under it; the low
// nibble's row holds the bits of every set it is in. A character is a digit
// when its two rows share no bit. Bytes from 0x80 up have high nibbles 8 to
// 15 and so fail too.
enum : char {
    kPlusSlash = 1,  // 0x2_: only B ('+') and F ('/') are digits
    kFigures = 2,    // 0x3_: 0 to 9
    kFromA = 4,      // 0x4_ and 0x6_: all but 0 ('@', '`')
    kToZ = 8,        // 0x5_ and 0x7_: 0 to A (up to 'Z', 'z')
    kNever = 16,     // no digit has this high nibble
};
constexpr Row kHighRows = {kNever, kNever, kPlusSlash, kFigures, kFromA, kToZ, kFromA, kToZ,
                           kNever, kNever, kNever,     kNever,   kNever, kNever, kNever, kNever};
constexpr Row kLowRows = {
    kNever | kPlusSlash | kFromA,         kNever | kPlusSlash, kNever | kPlusSlash, kNever | kPlusSlash,
    kNever | kPlusSlash,                  kNever | kPlusSlash, kNever | kPlusSlash, kNever | kPlusSlash,
    kNever | kPlusSlash,                  kNever | kPlusSlash, kNever | kPlusSlash | kFigures,
    kNever | kFigures | kToZ,             kNever | kPlusSlash | kFigures | kToZ,
    kNever | kPlusSlash | kFigures | kToZ, kNever | kPlusSlash | kFigures | kToZ,
    kNever | kFigures | kToZ};
// Sextet = character + shift, the shift looked up by the high nibble; '/'
// shares 0x2_ with '+', so its nibble is taken one lower, to row 1.
constexpr Row kSextetShifts = {0, 63 - '/', 62 - '+', 52 - '0', -'A', -'A', 26 - 'a', 26 - 'a',
                               0, 0,        0,        0,        0,    0,    0,        0};
// The three bytes of each 32-bit lane, first byte highest, in text order.
constexpr Row kGather = {2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1};

__attribute__((target("ssse3"))) inline __m128i Load(const Row& row) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
}

__attribute__((target("avx2"))) inline __m256i Load2(const Row& row) {
    return _mm256_broadcastsi128_si256(Load(row));
}

__attribute__((target("ssse3"))) inline __m128i Digits128(__m128i groups) {
    const __m128i high =
        _mm_mulhi_epu16(_mm_and_si128(groups, _mm_set1_epi32(0x0fc0fc00)), _mm_set1_epi32(0x04000040));
    const __m128i low = _mm_mullo_epi16(_mm_and_si128(groups, _mm_set1_epi32(0x003f03f0)), _mm_set1_epi32(0x01000010));
    const __m128i sextets = _mm_or_si128(high, low);
    // 0..51 -> 0 and 52..63 -> 1..12, then from 26 up one more.
    const __m128i ranges = _mm_sub_epi8(_mm_subs_epu8(sextets, _mm_set1_epi8(51)),
                                        _mm_cmpgt_epi8(sextets, _mm_set1_epi8(25)));
    return _mm_add_epi8(sextets, _mm_shuffle_epi8(Load(kDigitShifts), ranges));
}

__attribute__((target("avx2"))) inline __m256i Digits256(__m256i groups) {
    const __m256i high =
        _mm256_mulhi_epu16(_mm256_and_si256(groups, _mm256_set1_epi32(0x0fc0fc00)), _mm256_set1_epi32(0x04000040));
    const __m256i low =
        _mm256_mullo_epi16(_mm256_and_si256(groups, _mm256_set1_epi32(0x003f03f0)), _mm256_set1_epi32(0x01000010));
    const __m256i sextets = _mm256_or_si256(high, low);
    const __m256i ranges = _mm256_sub_epi8(_mm256_subs_epu8(sextets, _mm256_set1_epi8(51)),
                                           _mm256_cmpgt_epi8(sextets, _mm256_set1_epi8(25)));
    const __m256i shifts = Load2(kDigitShifts);
    return _mm256_add_epi8(sextets, _mm256_shuffle_epi8(shifts, ranges));
}

__attribute__((target("ssse3"))) size_t EncodeSsse3(char* to, const uint8_t* from, size_t size, size_t done) {
    const __m128i spread = Load(kSpread);
    for (; size - done >= 16; done += 12, to += 16) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + done));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), Digits128(_mm_shuffle_epi8(in, spread)));
    }
    return done;
}

// Twenty-four bytes per block, twelve in each lane, from two loads; the last
// blocks are the SSSE3 ones.
__attribute__((target("avx2"))) size_t EncodeAvx2(char* to, const uint8_t* from, size_t size) {
    const __m256i spread = Load2(kSpread);
    size_t done = 0;
    for (; size - done >= 28; done += 24, to += 32) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + done));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + done + 12));
        const __m256i in = _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), Digits256(_mm256_shuffle_epi8(in, spread)));
    }
    return EncodeSsse3(to, from, size, done);
}

// Sextets in bytes to 24 bits per 32-bit lane: pairs to 12 bits, then pairs
// of those.
__attribute__((target("ssse3"))) inline __m128i Groups128(__m128i sextets) {
    const __m128i pairs = _mm_maddubs_epi16(sextets, _mm_set1_epi32(0x01400140));
    return _mm_madd_epi16(pairs, _mm_set1_epi32(0x00011000));
}

__attribute__((target("ssse3"))) size_t DecodeSsse3(uint8_t* to, const unsigned char* from, size_t size,
                                                     size_t done) {
    const __m128i highRows = Load(kHighRows);
    const __m128i lowRows = Load(kLowRows);
    const __m128i shifts = Load(kSextetShifts);
    const __m128i nibble = _mm_set1_epi8(0x0f);
    for (; size - done >= 16; done += 16, to += 12) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + done));
        const __m128i high = _mm_and_si128(_mm_srli_epi32(c, 4), nibble);
        const __m128i clash = _mm_and_si128(_mm_shuffle_epi8(highRows, high),
                                            _mm_shuffle_epi8(lowRows, _mm_and_si128(c, nibble)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(clash, _mm_setzero_si128())) != 0xFFFF) break;
        const __m128i row = _mm_add_epi8(high, _mm_cmpeq_epi8(c, _mm_set1_epi8('/')));
        const __m128i sextets = _mm_add_epi8(c, _mm_shuffle_epi8(shifts, row));
        const __m128i bytes = _mm_shuffle_epi8(Groups128(sextets), Load(kGather));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), bytes);
    }
    return done;
}

// Thirty-two digits per block; its 24 bytes are stored as 32, so a block
// runs only while eight more characters are left, whose room (six bytes and
// the four beyond) takes the eight extra. The last blocks are the SSSE3 ones.
__attribute__((target("avx2"))) size_t DecodeAvx2(uint8_t* to, const unsigned char* from, size_t size) {
    const __m256i highRows = Load2(kHighRows);
    const __m256i lowRows = Load2(kLowRows);
    const __m256i shifts = Load2(kSextetShifts);
    const __m256i gather = Load2(kGather);
    const __m256i nibble = _mm256_set1_epi8(0x0f);
    size_t done = 0;
    for (; size - done >= 40; done += 32, to += 24) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + done));
        const __m256i high = _mm256_and_si256(_mm256_srli_epi32(c, 4), nibble);
        const __m256i highRow = _mm256_shuffle_epi8(highRows, high);
        const __m256i lowRow = _mm256_shuffle_epi8(lowRows, _mm256_and_si256(c, nibble));
        if (!_mm256_testz_si256(highRow, lowRow)) break;
        const __m256i row = _mm256_add_epi8(high, _mm256_cmpeq_epi8(c, _mm256_set1_epi8('/')));
        const __m256i sextets = _mm256_add_epi8(c, _mm256_shuffle_epi8(shifts, row));
        const __m256i pairs = _mm256_maddubs_epi16(sextets, _mm256_set1_epi32(0x01400140));
        const __m256i groups = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
        // Each lane's twelve bytes, then the lanes side by side.
        const __m256i lanes = _mm256_shuffle_epi8(groups, gather);
        const __m256i bytes = _mm256_permutevar8x32_epi32(lanes, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), bytes);
    }
    return DecodeSsse3(to, from, size, done);
}

}  // namespace

size_t Encode(char* to, const uint8_t* from, size_t size, Units units) {
    switch (units) {
        case Units::kAvx2:
            return EncodeAvx2(to, from, size);
        case Units::kSsse3:
            return EncodeSsse3(to, from, size, 0);
        case Units::kNone:
            break;
    }
    return 0;
}

size_t Decode(uint8_t* to, const unsigned char* from, size_t size, Units units) {
    switch (units) {
        case Units::kAvx2:
            return DecodeAvx2(to, from, size);
        case Units::kSsse3:
            return DecodeSsse3(to, from, size, 0);
        case Units::kNone:
            break;
    }
    return 0;
}

}  // namespace Ostra::Base64Simd
