#pragma once
// Reads the varints that Encoder writes.
#include <cstddef>
#include <cstdint>
#include <span>

namespace Ostra {

class Decoder {
  public:
    Decoder() = delete;
    // Adds up groups from `offset` until a byte below 0x80 or the end of the
    // bytes (an unterminated run gives the sum so far); `length` gets the
    // number of bytes consumed. A value beyond 32 bits throws
    // std::overflow_error.
    static uint32_t decodeUInt32(size_t offset, std::span<const uint8_t> bytes, size_t& length);
    static uint32_t decodeUInt32(std::span<const uint8_t> bytes);
    static int32_t decodeSInt32(std::span<const uint8_t> bytes);
};

}  // namespace Ostra
