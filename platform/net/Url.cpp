/*
 * Percent-encodes text for URL paths byte by byte; EncodePath splits at each slash and leaves the
 * pieces to EncodeSegment.
 */
#include "platform/net/Url.h"

namespace Hostrun::Url {

std::string EncodeSegment(std::string_view segment) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, or a byte above 0x7F could be negative and index outside kHex. The two UTF-8 bytes
    // C3 A9 become "%C3%A9".
    for (unsigned char c : segment) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string EncodePath(std::string_view path) {
    std::string out;
    for (size_t start = 0;;) {
        const size_t slash = path.find('/', start);
        out += EncodeSegment(path.substr(start, slash - start));
        if (slash == std::string_view::npos) return out;
        out += '/';
        start = slash + 1;
    }
}

}  // namespace Hostrun::Url
