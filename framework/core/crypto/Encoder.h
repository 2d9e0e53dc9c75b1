#pragma once
// Base-128 varints as Protocol Buffers writes them: seven bits a byte, low
// group first, the top bit set on every byte but the last. Signed values are
// ZigZag-mapped first (0, -1, 1, -2 become 0, 1, 2, 3).
#include <cstdint>
#include <string_view>
#include <vector>

namespace Ostra {

class Encoder {
  public:
    Encoder() = delete;
    static std::vector<uint8_t> encodeUInt32(uint32_t n);
    // Text forms: an optional sign and decimal digits, blanks around allowed;
    // anything else, or a value out of range, throws std::invalid_argument.
    static std::vector<uint8_t> encodeUInt32(std::string_view n);
    static std::vector<uint8_t> encodeSInt32(int32_t n);
    static std::vector<uint8_t> encodeSInt32(std::string_view n);
    // Number of UTF-8 bytes of the text.
    static int32_t byteLength(std::string_view msg);
};

}  // namespace Ostra
