#pragma once
// Base64 of whole blocks with SSSE3 vector units, for the codec in
// EncryptUtil.cpp: the bulk of a text goes here and the rest, ends and
// anything that is not plain digits, to the scalar code. Call only when
// Available().
#include <cstddef>
#include <cstdint>

namespace Ostra::Base64Simd {

// The CPU has the units (checked once).
bool Available();

// Twelve bytes to sixteen digits per block, while at least sixteen bytes are
// left to read (a block loads sixteen); answers the bytes encoded, a multiple
// of 12. `to` has room for their digits.
size_t Encode(char* to, const uint8_t* from, size_t size);

// Sixteen digits to twelve bytes per block, while a whole block of digits
// (no padding, blank or other character) is left; answers the characters
// decoded, a multiple of 16. Each block stores sixteen bytes: `to` has room
// for four bytes beyond the decoded ones.
size_t Decode(uint8_t* to, const unsigned char* from, size_t size);

}  // namespace Ostra::Base64Simd
