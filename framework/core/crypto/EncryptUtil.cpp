#include "framework/core/crypto/EncryptUtil.h"

#include "framework/core/crypto/Base64Simd.h"

#include "platform/text/Text.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstring>
#include <memory>

namespace Ostra {

namespace {

using Bytes = EncryptUtil::Bytes;

std::span<const uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Takes the oldest queued OpenSSL error as text and leaves the queue empty,
// so a later call on this thread does not see stale errors.
std::string TakeOpenSslError(std::string_view what) {
    std::string message(what);
    if (unsigned long code = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        message += ": ";
        message += text;
    }
    ERR_clear_error();
    return message;
}

int CheckedLength(size_t size) {
    if (size > INT_MAX) throw EncryptError("input too large");
    return static_cast<int>(size);
}

// Bytes as UTF-8 text; an ill-formed sequence becomes U+FFFD, as a standard
// UTF-8 decoder does.
std::string DecodeUtf8(std::span<const uint8_t> bytes) {
    return Hostrun::Text::ToValidUtf8({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// The UTF-8 bytes of a text padded on the right with blanks to `size`
// characters, cut at `size` bytes. Padding by characters or by bytes gives
// the same first `size` bytes, so bytes it is.
Bytes PaddedKey(std::string_view text, size_t size) {
    Bytes key(text.begin(), text.end());
    key.resize(size, ' ');
    return key;
}

// The ASCII bytes of the first `count` UTF-16 units of a text. Anything
// outside ASCII becomes one '?', a surrogate pair included, as an ASCII
// encoder writes it.
Bytes AsciiPrefix(std::string_view text, size_t count) {
    Bytes out;
    size_t units = 0, i = 0;
    while (i < text.size() && units < count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        units += length == 4 ? 2 : 1;
        out.push_back(lead < 0x80 ? lead : '?');
        i += length;
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

uint8_t HexPair(char high, char low, const char* argName) {
    const int h = HexDigit(high), l = HexDigit(low);
    if (h < 0 || l < 0) throw EncryptError(std::string(argName) + ": not a hexadecimal digit pair");
    return static_cast<uint8_t>(h * 16 + l);
}

std::string WithoutSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ') out.push_back(c);
    return out;
}

constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two digits of every 12 bits, so that three bytes take two look-ups.
constexpr auto kBase64Pairs = [] {
    std::array<std::array<char, 2>, 4096> pairs{};
    for (size_t v = 0; v < pairs.size(); ++v) pairs[v] = {kBase64Digits[v >> 6], kBase64Digits[v & 63]};
    return pairs;
}();

size_t Base64Length(size_t bytes) { return 4 * ((bytes + 2) / 3); }

// Room kept by a caller is only grown: what lies past its text is not
// cleared again on the next use.
void AtLeast(std::string& room, size_t size) {
    if (room.size() < size) room.resize(size);
}

// Standard Base64 with "=" padding into `to`, which has room for
// Base64Length(size); answers the end of what it wrote.
char* Base64EncodeTo(char* to, const uint8_t* from, size_t size) {
    const uint8_t* const whole = from + size / 3 * 3;
    if (whole - from >= 16 && Base64Simd::Available()) {
        const size_t done = Base64Simd::Encode(to, from, static_cast<size_t>(whole - from));
        from += done;
        to += done / 3 * 4;
    }
    // Six bytes to eight digits per step, from one load of eight bytes.
    for (; whole - from >= 8; from += 6, to += 8) {
        uint64_t w;
        std::memcpy(&w, from, 8);
        w = __builtin_bswap64(w) >> 16;  // the six bytes, first one highest
        std::memcpy(to, kBase64Pairs[w >> 36].data(), 2);
        std::memcpy(to + 2, kBase64Pairs[(w >> 24) & 0xFFF].data(), 2);
        std::memcpy(to + 4, kBase64Pairs[(w >> 12) & 0xFFF].data(), 2);
        std::memcpy(to + 6, kBase64Pairs[w & 0xFFF].data(), 2);
    }
    for (; from != whole; from += 3, to += 4) {
        const uint32_t v = uint32_t{from[0]} << 16 | uint32_t{from[1]} << 8 | from[2];
        std::memcpy(to, kBase64Pairs[v >> 12].data(), 2);
        std::memcpy(to + 2, kBase64Pairs[v & 0xFFF].data(), 2);
    }
    if (size % 3 != 0) {
        const bool two = size % 3 == 2;
        const uint32_t v = uint32_t{from[0]} << 16 | (two ? uint32_t{from[1]} << 8 : 0);
        to[0] = kBase64Digits[v >> 18];
        to[1] = kBase64Digits[(v >> 12) & 63];
        to[2] = two ? kBase64Digits[(v >> 6) & 63] : '=';
        to[3] = '=';
        to += 4;
    }
    return to;
}

std::string Base64Encode(std::span<const uint8_t> bytes) {
    CheckedLength(bytes.size());
    std::string out(Base64Length(bytes.size()), '\0');
    Base64EncodeTo(out.data(), bytes.data(), bytes.size());
    return out;
}

// Standard Base64 with "=" padding; blanks and line breaks anywhere are
// skipped. Decoded in one pass, in parts as the text comes: Decode each part,
// then Finish.
class Base64Reader {
public:
    // Room `to` needs for a part of `chars` characters.
    static constexpr size_t Room(size_t chars) { return chars / 4 * 3 + 4; }

    // Answers the end of the bytes written.
    uint8_t* Decode(std::string_view part, uint8_t* to) {
        const auto* p = reinterpret_cast<const unsigned char*>(part.data());
        const auto* const end = p + part.size();
        // Whole quartets without blanks or padding, the bulk of a text: each
        // digit's table places its six bits where they land in the bytes, so
        // a quartet is four look-ups and one store of four bytes (the fourth
        // is room, or overwritten next).
        if (m_Kept % 4 == 0 && m_Padding == 0) {
            if (end - p >= 16 && Base64Simd::Available()) {
                const size_t done = Base64Simd::Decode(to, p, static_cast<size_t>(end - p));
                p += done;
                to += done / 4 * 3;
                m_Kept += done;
            }
            for (; end - p >= 4; p += 4, to += 3, m_Kept += 4) {
                const uint32_t v = kPlaced[0][p[0]] | kPlaced[1][p[1]] | kPlaced[2][p[2]] | kPlaced[3][p[3]];
                if (v >> 24) break;
                std::memcpy(to, &v, 4);
            }
        }
        for (; p < end; ++p) {
            uint32_t v = kValue[*p];
            if (v == kSkip) continue;
            if (v == kRefuse) throw EncryptError("invalid Base64 text: character");
            if (v == kPad) {
                ++m_Padding;
                v = 0;
            } else if (m_Padding > 0) {
                m_PadInside = true;
            }
            m_Quad = m_Quad << 6 | v;
            if (++m_Kept % 4 == 0) {
                to[0] = static_cast<uint8_t>(m_Quad >> 16);
                to[1] = static_cast<uint8_t>(m_Quad >> 8);
                to[2] = static_cast<uint8_t>(m_Quad);
                to += 3;
                m_Quad = 0;
            }
        }
        return to;
    }

    // Throws for a text that is no Base64; else answers how many of the last
    // bytes written stand for padding and are not part of the bytes.
    size_t Finish() const {
        if (m_Kept % 4 != 0) throw EncryptError("invalid Base64 text: length");
        if (m_Padding > 2 || m_PadInside) throw EncryptError("invalid Base64 text: padding");
        return m_Padding;
    }

private:
    enum : uint8_t { kPad = 64, kSkip = 65, kRefuse = 66 };
    static constexpr auto kValue = [] {
        std::array<uint8_t, 256> table{};
        table.fill(kRefuse);
        for (int c = 0; c < 26; ++c) table['A' + c] = static_cast<uint8_t>(c), table['a' + c] = static_cast<uint8_t>(26 + c);
        for (int c = 0; c < 10; ++c) table['0' + c] = static_cast<uint8_t>(52 + c);
        table['+'] = 62;
        table['/'] = 63;
        table['='] = kPad;
        table[' '] = table['\t'] = table['\r'] = table['\n'] = kSkip;
        return table;
    }();
    // Little-endian bytes of a quartet's digits, by place; 1 << 24 for a
    // character that is no digit.
    static constexpr auto kPlaced = [] {
        std::array<std::array<uint32_t, 256>, 4> placed{};
        for (size_t c = 0; c < 256; ++c) {
            const uint32_t d = kValue[c];
            const bool digit = d < 64;
            placed[0][c] = digit ? d << 2 : 1u << 24;
            placed[1][c] = digit ? (d >> 4) | (d & 15) << 12 : 1u << 24;
            placed[2][c] = digit ? (d >> 2) << 8 | (d & 3) << 22 : 1u << 24;
            placed[3][c] = digit ? d << 16 : 1u << 24;
        }
        return placed;
    }();
    static_assert(std::endian::native == std::endian::little);

    size_t m_Kept = 0;  // digits and padding so far
    size_t m_Padding = 0;
    bool m_PadInside = false;
    uint32_t m_Quad = 0;
};

// The bytes (or text) of a whole Base64 text.
template <class Out = Bytes>
Out Base64Decode(std::string_view text) {
    Out out;
    out.resize(Base64Reader::Room(text.size()));
    Base64Reader reader;
    auto* const begin = reinterpret_cast<uint8_t*>(out.data());
    const uint8_t* const end = reader.Decode(text, begin);
    out.resize(static_cast<size_t>(end - begin) - reader.Finish());
    return out;
}

// Providers for DES: asking for the legacy one switches off the implicit
// default, so both are loaded. Done once for the process.
bool LegacyProviderLoaded() {
    static const bool loaded = [] {
        OSSL_PROVIDER* base = OSSL_PROVIDER_load(nullptr, "default");
        OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        ERR_clear_error();
        return base != nullptr && legacy != nullptr;
    }();
    return loaded;
}

const EVP_CIPHER* Aes128Cbc() {
    static EVP_CIPHER* const cipher = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
    return cipher;
}
const EVP_CIPHER* Aes256Cbc() {
    static EVP_CIPHER* const cipher = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
    return cipher;
}
const EVP_CIPHER* Aes128Ecb() {
    static EVP_CIPHER* const cipher = EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr);
    return cipher;
}
const EVP_CIPHER* DesCbc() {
    static EVP_CIPHER* const cipher =
        LegacyProviderLoaded() ? EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr) : nullptr;
    if (!cipher) ERR_clear_error();
    return cipher;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// A context set up for one pass; key and IV lengths checked.
CipherContext StartCipher(const EVP_CIPHER* cipher, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                          bool encrypt) {
    if (!cipher) throw EncryptError("cipher not available");
    if (key.size() != static_cast<size_t>(EVP_CIPHER_get_key_length(cipher)))
        throw EncryptError("key has the wrong length");
    if (iv.size() != static_cast<size_t>(EVP_CIPHER_get_iv_length(cipher)))
        throw EncryptError("IV has the wrong length");
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx || !EVP_CipherInit_ex2(ctx.get(), cipher, key.data(), iv.empty() ? nullptr : iv.data(),
                                    encrypt ? 1 : 0, nullptr))
        throw EncryptError(TakeOpenSslError(encrypt ? "encryption failed" : "decryption failed"));
    return ctx;
}

// Encrypts with a block cipher and PKCS#7 padding straight into Base64: the
// cipher text passes through a small buffer in pieces of whole Base64
// quartets, and the text is written at the start of `out`, which is grown
// once, up front, if it is too small, and never shrunk; answers its length.
size_t EncryptToBase64(const EVP_CIPHER* cipher, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                       std::span<const uint8_t> input, std::string& out) {
    CheckedLength(input.size());
    CipherContext ctx = StartCipher(cipher, key, iv, true);
    const auto block = static_cast<size_t>(EVP_CIPHER_get_block_size(cipher));
    AtLeast(out, Base64Length((input.size() / block + 1) * block));
    char* to = out.data();
    // 48 is a whole number of cipher blocks and of Base64 groups.
    constexpr size_t kPiece = 48 * 64;
    uint8_t buffer[kPiece + 64];
    size_t held = 0;  // cipher bytes in the buffer, under 3 between pieces
    auto fail = [] { throw EncryptError(TakeOpenSslError("encryption failed")); };
    for (size_t at = 0; at < input.size(); at += kPiece) {
        const size_t piece = std::min(kPiece, input.size() - at);
        int written = 0;
        if (!EVP_CipherUpdate(ctx.get(), buffer + held, &written, input.data() + at, static_cast<int>(piece))) fail();
        held += static_cast<size_t>(written);
        const size_t whole = held / 3 * 3;
        to = Base64EncodeTo(to, buffer, whole);
        std::memmove(buffer, buffer + whole, held - whole);
        held -= whole;
    }
    int written = 0;
    if (!EVP_CipherFinal_ex(ctx.get(), buffer + held, &written)) fail();
    to = Base64EncodeTo(to, buffer, held + static_cast<size_t>(written));
    return static_cast<size_t>(to - out.data());
}

// Decrypts a Base64 text with a block cipher and PKCS#7 padding: the text is
// decoded in pieces into a small buffer and decrypted from there into the
// answer. A bad Base64 text fails as such before any cipher error, as when
// it is decoded first. Written and answered as EncryptToBase64 does.
size_t DecryptBase64(const EVP_CIPHER* cipher, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                     std::string_view text, std::string& out) {
    CipherContext ctx = StartCipher(cipher, key, iv, false);
    const auto block = static_cast<size_t>(EVP_CIPHER_get_block_size(cipher));
    constexpr size_t kPiece = 4096;  // characters
    uint8_t buffer[2 + Base64Reader::Room(kPiece)];
    AtLeast(out, text.size() / 4 * 3 + block);
    auto* const begin = reinterpret_cast<uint8_t*>(out.data());
    uint8_t* to = begin;
    Base64Reader reader;
    size_t held = 0;  // the last two bytes of each piece wait: they may be padding
    size_t bytes = 0;
    bool failed = false;
    auto update = [&](size_t count) {
        int written = 0;
        failed = failed || (count > 0 && !EVP_CipherUpdate(ctx.get(), to, &written, buffer, static_cast<int>(count)));
        to += written;
        bytes += count;
    };
    for (size_t at = 0; at < text.size(); at += kPiece) {
        held = static_cast<size_t>(reader.Decode(text.substr(at, kPiece), buffer + held) - buffer);
        const size_t ready = held > 2 ? held - 2 : 0;
        update(ready);
        std::memmove(buffer, buffer + ready, held - ready);
        held -= ready;
    }
    update(held - reader.Finish());
    CheckedLength(bytes);
    int finished = 0;
    if (failed || !EVP_CipherFinal_ex(ctx.get(), to, &finished))
        throw EncryptError(TakeOpenSslError("decryption failed"));
    return static_cast<size_t>(to + finished - begin);
}

// One cipher pass with PKCS#7 padding, into bytes or a text.
template <class Out = Bytes>
Out Crypt(const EVP_CIPHER* cipher, std::span<const uint8_t> key, std::span<const uint8_t> iv,
            std::span<const uint8_t> input, bool encrypt) {
    CipherContext ctx = StartCipher(cipher, key, iv, encrypt);
    const int inLength = CheckedLength(input.size());
    Out out;
    out.resize(input.size() + static_cast<size_t>(EVP_CIPHER_get_block_size(cipher)));
    auto* to = reinterpret_cast<uint8_t*>(out.data());
    int updated = 0, finished = 0;
    if ((inLength > 0 && !EVP_CipherUpdate(ctx.get(), to, &updated, input.data(), inLength)) ||
        !EVP_CipherFinal_ex(ctx.get(), to + updated, &finished)) {
        throw EncryptError(TakeOpenSslError(encrypt ? "encryption failed" : "decryption failed"));
    }
    out.resize(static_cast<size_t>(updated + finished));
    return out;
}

const char* DigestName(HashAlgorithm algorithm) {
    switch (algorithm) {
        case HashAlgorithm::MD5:
            return "MD5";
        case HashAlgorithm::SHA1:
            return "SHA1";
        case HashAlgorithm::SHA256:
            return "SHA256";
        case HashAlgorithm::SHA384:
            return "SHA384";
        case HashAlgorithm::SHA512:
            return "SHA512";
    }
    throw std::invalid_argument("hashAlgorithmObj: unknown digest");
}

std::string Hmac(HashAlgorithm algorithm, std::string_view value, std::string_view keyVal) {
    unsigned char out[EVP_MAX_MD_SIZE];
    size_t length = 0;
    // A non-null key pointer even for the empty key, which HMAC allows.
    static const unsigned char kNoKey = 0;
    const unsigned char* key =
        keyVal.empty() ? &kNoKey : reinterpret_cast<const unsigned char*>(keyVal.data());
    if (!EVP_Q_mac(nullptr, "HMAC", nullptr, DigestName(algorithm), nullptr, key, keyVal.size(),
                   reinterpret_cast<const unsigned char*>(value.data()), value.size(), out,
                   sizeof out, &length))
        throw EncryptError(TakeOpenSslError("HMAC failed"));
    return EncryptUtil::ToHexString({out, length});
}

// The key or IV of AesStr; `argName` names the text in the error.
Bytes DeriveKey(std::string_view text, const char* argName) {
    std::string base64 = Base64Encode(AsBytes(text));
    if (base64.size() < 16)
        throw std::invalid_argument(std::string(argName) +
                                    ": text too short for a key (needs 10 or more bytes)");
    Bytes key(base64.begin(), base64.begin() + 16);
    for (auto& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
    return key;
}

Bytes EcbKey(std::string_view key) {
    Bytes out(16, 0);
    std::copy_n(key.begin(), std::min<size_t>(key.size(), 16), out.begin());
    return out;
}

// ECB has no IV; one that is given must still fit the block.
void CheckEcbIv(std::string_view iv) {
    if (!iv.empty() && iv.size() != 16)
        throw std::invalid_argument("iv: must be 16 bytes when given");
}

// Appends one byte formatted by a one-argument composite format.
}  // namespace

std::string EncryptUtil::AesStr(std::string_view value, std::string_view keyVal,
                                std::string_view ivVal) {
    std::string text;
    text.resize(AesStrInto(text, value, keyVal, ivVal).size());
    return text;
}

std::string_view EncryptUtil::AesStrInto(std::string& room, std::string_view value, std::string_view keyVal,
                                         std::string_view ivVal) {
    const Bytes key = DeriveKey(keyVal, "keyVal");
    const Bytes iv = DeriveKey(ivVal, "ivVal");
    const size_t size = EncryptToBase64(Aes128Cbc(), key, iv, AsBytes(value), room);
    return {room.data(), size};
}

std::string EncryptUtil::UnAesStr(std::string_view value, std::string_view keyVal,
                                  std::string_view ivVal) {
    std::string text;
    text.resize(UnAesStrInto(text, value, keyVal, ivVal).size());
    return text;
}

std::string_view EncryptUtil::UnAesStrInto(std::string& room, std::string_view value, std::string_view keyVal,
                                           std::string_view ivVal) {
    const Bytes key = DeriveKey(keyVal, "keyVal");
    const Bytes iv = DeriveKey(ivVal, "ivVal");
    const size_t size = DecryptBase64(Aes128Cbc(), key, iv, value, room);
    const std::string_view text(room.data(), size);
    if (Hostrun::Text::IsValidUtf8(text)) return text;
    const std::string mended = Hostrun::Text::ToValidUtf8(text);
    AtLeast(room, mended.size());
    std::memcpy(room.data(), mended.data(), mended.size());
    return {room.data(), mended.size()};
}

std::optional<Bytes> EncryptUtil::AesByte(std::span<const uint8_t> data, std::string_view keyVal,
                                          std::string_view ivVal) {
    try {
        return Crypt(Aes256Cbc(), PaddedKey(keyVal, 32), PaddedKey(ivVal, 16), data, true);
    } catch (const EncryptError&) {
        return std::nullopt;
    }
}

std::optional<Bytes> EncryptUtil::UnAesByte(std::span<const uint8_t> data, std::string_view keyVal,
                                            std::string_view ivVal) {
    try {
        return Crypt(Aes256Cbc(), PaddedKey(keyVal, 32), PaddedKey(ivVal, 16), data, false);
    } catch (const EncryptError&) {
        return std::nullopt;
    }
}

std::string EncryptUtil::AesStr_EPHU(std::string_view text, std::string_view key,
                                     std::string_view iv) {
    CheckEcbIv(iv);
    return ToHexString(Crypt(Aes128Ecb(), EcbKey(key), {}, AsBytes(text), true));
}

std::string EncryptUtil::UnAesStr_EPHU(std::string_view data, std::string_view keyVal,
                                       std::string_view iv) {
    CheckEcbIv(iv);
    return DecodeUtf8(Crypt(Aes128Ecb(), EcbKey(keyVal), {}, StrToHexByte(data), false));
}

std::string EncryptUtil::Des(std::string_view value, std::string_view keyVal,
                             std::string_view ivVal) {
    try {
        const Bytes cipher =
            Crypt(DesCbc(), AsciiPrefix(keyVal, 8), AsciiPrefix(ivVal, 8), AsBytes(value), true);
        std::string out;
        out.reserve(cipher.size() * 3);
        for (size_t i = 0; i < cipher.size(); ++i) {
            if (i > 0) out.push_back('-');
            out += ToHexString(std::span(&cipher[i], 1));
        }
        return out;
    } catch (const std::exception&) {
        return std::string(kDesError);
    }
}

std::string EncryptUtil::UnDes(std::string_view value, std::string_view keyVal,
                               std::string_view ivVal) {
    try {
        Bytes cipher;
        size_t start = 0;
        while (true) {
            const size_t dash = value.find('-', start);
            std::string_view part = value.substr(
                start, dash == std::string_view::npos ? std::string_view::npos : dash - start);
            const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
            while (!part.empty() && blank(part.front())) part.remove_prefix(1);
            while (!part.empty() && blank(part.back())) part.remove_suffix(1);
            if (part.size() == 1)
                cipher.push_back(HexPair('0', part[0], "value"));
            else if (part.size() == 2)
                cipher.push_back(HexPair(part[0], part[1], "value"));
            else
                throw EncryptError("value: not a hexadecimal byte");
            if (dash == std::string_view::npos) break;
            start = dash + 1;
        }
        return DecodeUtf8(
            Crypt(DesCbc(), AsciiPrefix(keyVal, 8), AsciiPrefix(ivVal, 8), cipher, false));
    } catch (const std::exception&) {
        return std::string(kUnDesError);
    }
}

std::string EncryptUtil::Md532(std::string_view value) {
    return HashAlgorithmBase(HashAlgorithm::MD5, value);
}

std::string EncryptUtil::Md532(std::string_view value, std::optional<std::string_view> salt) {
    if (!salt) return Md532(value);
    std::string salted(value);
    salted += "『";
    salted += *salt;
    salted += "』";
    return Md532(salted);
}

std::string EncryptUtil::Sha1(std::string_view value) {
    return HashAlgorithmBase(HashAlgorithm::SHA1, value);
}
std::string EncryptUtil::Sha256(std::string_view value) {
    return HashAlgorithmBase(HashAlgorithm::SHA256, value);
}
std::string EncryptUtil::Sha512(std::string_view value) {
    return HashAlgorithmBase(HashAlgorithm::SHA512, value);
}

std::string EncryptUtil::HmacSha1(std::string_view value, std::string_view keyVal) {
    return Hmac(HashAlgorithm::SHA1, value, keyVal);
}
std::string EncryptUtil::HmacSha256(std::string_view value, std::string_view keyVal) {
    return Hmac(HashAlgorithm::SHA256, value, keyVal);
}
std::string EncryptUtil::HmacSha384(std::string_view value, std::string_view keyVal) {
    return Hmac(HashAlgorithm::SHA384, value, keyVal);
}
std::string EncryptUtil::HmacSha512(std::string_view value, std::string_view keyVal) {
    return Hmac(HashAlgorithm::SHA512, value, keyVal);
}
std::string EncryptUtil::HmacMd5(std::string_view value, std::string_view keyVal) {
    return Hmac(HashAlgorithm::MD5, value, keyVal);
}

std::string EncryptUtil::Base64(std::string_view value) {
    return Base64Encode(AsBytes(value));
}

std::string EncryptUtil::UnBase64(std::string_view value) {
    std::string text = Base64Decode<std::string>(value);
    Hostrun::Text::MakeValidUtf8(text);
    return text;
}

std::string EncryptUtil::Base64Encrypt(std::string_view value) {
    return Base64(value);
}

std::string EncryptUtil::Base64Decrypt(std::string_view ciphervalue) {
    return UnBase64(ciphervalue);
}

std::string EncryptUtil::ToHexString(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out(bytes.size() * 2, '0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 15];
    }
    return out;
}

EncryptUtil::Bytes EncryptUtil::StrToHexByte(std::string_view hexString) {
    const std::string digits = WithoutSpaces(hexString);
    if (digits.size() % 2 != 0) throw EncryptError("hexString: odd number of hexadecimal digits");
    Bytes out(digits.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = HexPair(digits[2 * i], digits[2 * i + 1], "hexString");
    return out;
}

EncryptUtil::Bytes EncryptUtil::Str2Bytes(std::string_view source) {
    const std::string digits = WithoutSpaces(source);
    Bytes out(digits.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = HexPair(digits[2 * i], digits[2 * i + 1], "source");
    return out;
}

std::string EncryptUtil::Bytes2Str(std::span<const uint8_t> source, std::string_view formatStr) {
    std::string out;
    try {
        for (uint8_t b : source) out += Hostrun::Text::Format(formatStr, static_cast<int32_t>(b));
    } catch (const Hostrun::Text::FormatError& e) {
        throw std::invalid_argument(std::string("formatStr: ") + e.what());
    }
    return out;
}

EncryptUtil::Bytes EncryptUtil::FormatByte(std::string_view strVal) {
    return DeriveKey(strVal, "strVal");
}

std::string EncryptUtil::HashAlgorithmBase(HashAlgorithm hashAlgorithmObj,
                                           std::string_view source) {
    unsigned char out[EVP_MAX_MD_SIZE];
    size_t length = 0;
    if (!EVP_Q_digest(nullptr, DigestName(hashAlgorithmObj), nullptr, source.data(), source.size(),
                      out, &length))
        throw EncryptError(TakeOpenSslError("digest failed"));
    return ToHexString({out, length});
}

}  // namespace Ostra
