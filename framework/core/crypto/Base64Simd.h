#pragma once
// Base64 of whole blocks with vector units, for the codec in EncryptUtil.cpp:
// the bulk of a text goes here and the rest, ends and anything that is not
// plain digits, to the scalar code. The widest units the CPU has are chosen
// once; call only when Available().
#include <cstddef>
#include <cstdint>

namespace Ostra::Base64Simd {

// Vector widths, narrowest first. Every width gives the same answers: the
// same blocks taken and the same bytes or digits.
enum class Units { kNone, kSsse3, kAvx2 };

// The widest units the CPU has (checked once).
Units Best();

// The CPU has units to use.
inline bool Available() { return Best() != Units::kNone; }

// Twelve bytes to sixteen digits per block, while at least sixteen bytes are
// left to read (a block loads sixteen); answers the bytes encoded, a multiple
// of 12. `to` has room for their digits. `units` are the CPU's (Best() or
// narrower).
size_t Encode(char* to, const uint8_t* from, size_t size, Units units = Best());

// Sixteen digits to twelve bytes per block, while a whole block of digits
// (no padding, blank or other character) is left; answers the characters
// decoded, a multiple of 16. `to` has room for four bytes beyond the decoded
// ones of all `size` characters: blocks store past their own bytes.
size_t Decode(uint8_t* to, const unsigned char* from, size_t size, Units units = Best());

}  // namespace Ostra::Base64Simd
