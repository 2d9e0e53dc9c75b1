/*
 * Decodes base-128 varints into 32-bit integers; the other two functions build on the decodeUInt32
 * that takes an offset, and decodeSInt32 then undoes the ZigZag mapping.
 */
#include "framework/core/crypto/Decoder.h"

#include <stdexcept>

namespace Ostra {

uint32_t Decoder::decodeUInt32(size_t offset, std::span<const uint8_t> bytes, size_t& length) {
    if (offset > bytes.size()) throw std::out_of_range("offset: past the end of bytes");
    uint64_t value = 0;
    unsigned shift = 0;
    size_t at = offset;
    while (at < bytes.size()) {
        const uint8_t b = bytes[at++];
        if (const uint64_t group = b & 0x7F; group != 0) {
            // Zero groups add nothing however far out they are.
            if (shift >= 32 || (value += group << shift) > UINT32_MAX)
                throw std::overflow_error("varint beyond 32 bits");
        }
        // Stops counting at 70, so a long run of zero groups cannot wrap the shift.
        if (shift < 64) shift += 7;
        if (b < 0x80) break;
    }
    length = at - offset;
    return static_cast<uint32_t>(value);
}

uint32_t Decoder::decodeUInt32(std::span<const uint8_t> bytes) {
    size_t length = 0;
    return decodeUInt32(0, bytes, length);
}

int32_t Decoder::decodeSInt32(std::span<const uint8_t> bytes) {
    const uint32_t n = decodeUInt32(bytes);
    // The low bit selects the sign: 3 gives 1 ^ 0xFFFFFFFF, which is -2, and 4 gives 2 ^ 0.
    return static_cast<int32_t>((n >> 1) ^ (0u - (n & 1)));
}

}  // namespace Ostra
