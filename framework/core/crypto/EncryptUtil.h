#pragma once
// Text-in, text-out cipher, digest and encoding helpers. Stateless: every call
// builds and frees its own cipher objects, and no key is kept here.
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Ostra {

// A cipher, decoding or parsing step failed on the data it was given
// (bad Base64 or hex, wrong key or IV, broken padding).
class EncryptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class HashAlgorithm { MD5, SHA1, SHA256, SHA384, SHA512 };

class EncryptUtil {
  public:
    using Bytes = std::vector<uint8_t>;
    EncryptUtil() = delete;

    // AES-128-CBC, PKCS#7, Base64 text out; key and IV come from FormatByte.
    // This is the save-file cipher: its output must stay byte-for-byte stable.
    static std::string AesStr(std::string_view value, std::string_view keyVal,
                              std::string_view ivVal);
    static std::string UnAesStr(std::string_view value, std::string_view keyVal,
                                std::string_view ivVal);
    // The same texts, written at the start of `room`, which is grown when too
    // small and never shrunk (its bytes past the text are left as they are),
    // so a buffer the caller keeps is reused; the view is of `room`. After a
    // failure its bytes mean nothing.
    static std::string_view AesStrInto(std::string& room, std::string_view value, std::string_view keyVal,
                                       std::string_view ivVal);
    static std::string_view UnAesStrInto(std::string& room, std::string_view value, std::string_view keyVal,
                                         std::string_view ivVal);

    // AES-256-CBC of bytes; nothing on any cipher failure.
    static std::optional<Bytes> AesByte(std::span<const uint8_t> data, std::string_view keyVal,
                                        std::string_view ivVal);
    static std::optional<Bytes> UnAesByte(std::span<const uint8_t> data, std::string_view keyVal,
                                          std::string_view ivVal);

    // AES-128-ECB with upper-case hex cipher text. ECB uses no IV; a given one
    // is only checked to be 16 bytes.
    static std::string AesStr_EPHU(std::string_view text, std::string_view key,
                                   std::string_view iv = {});
    static std::string UnAesStr_EPHU(std::string_view data, std::string_view keyVal,
                                     std::string_view iv = {});

    // DES-CBC with "0A-1B-FF" cipher text; failures answer the fixed texts below.
    static std::string Des(std::string_view value, std::string_view keyVal, std::string_view ivVal);
    static std::string UnDes(std::string_view value, std::string_view keyVal,
                             std::string_view ivVal);
    static constexpr std::string_view kDesError = "转换出错！";
    static constexpr std::string_view kUnDesError = "解密出错！";

    static std::string Md532(std::string_view value);
    // With a salt the digest is of value + "『" + salt + "』".
    static std::string Md532(std::string_view value, std::optional<std::string_view> salt);
    static std::string Sha1(std::string_view value);
    static std::string Sha256(std::string_view value);
    static std::string Sha512(std::string_view value);

    static std::string HmacSha1(std::string_view value, std::string_view keyVal);
    static std::string HmacSha256(std::string_view value, std::string_view keyVal);
    static std::string HmacSha384(std::string_view value, std::string_view keyVal);
    static std::string HmacSha512(std::string_view value, std::string_view keyVal);
    static std::string HmacMd5(std::string_view value, std::string_view keyVal);

    static std::string Base64(std::string_view value);
    static std::string UnBase64(std::string_view value);
    // Text is UTF-8 throughout, so the default encoding is UTF-8 as well.
    static std::string Base64Encrypt(std::string_view value);
    static std::string Base64Decrypt(std::string_view ciphervalue);

    static std::string ToHexString(std::span<const uint8_t> bytes);
    // Spaces are dropped; an odd digit count fails.
    static Bytes StrToHexByte(std::string_view hexString);
    // Spaces are dropped; an odd last digit is ignored.
    static Bytes Str2Bytes(std::string_view source);
    // formatStr is a composite format of one byte argument, "{0:X2}" by default.
    static std::string Bytes2Str(std::span<const uint8_t> source,
                                 std::string_view formatStr = "{0:X2}");

    // The 16-byte AES-128 key or IV of a text: the first 16 characters of its
    // Base64 form, upper-cased. Texts under 10 bytes are too short.
    static Bytes FormatByte(std::string_view strVal);
    static std::string HashAlgorithmBase(HashAlgorithm hashAlgorithmObj, std::string_view source);
};

}  // namespace Ostra
