/*
 * Checks the EncryptUtil helpers against results made outside them, with the openssl program,
 * published digest examples or direct EVP calls, and then by round trips and by input that must
 * fail. The AesStr tests share kKey and kIv, and two of them also depend on kKeyHex and kIvHex
 * being the forms FormatByte derives from those texts. Failure is part of what is pinned: an
 * exception type, the start of a message, an empty optional or a fixed text, depending on the
 * helper. The tests keep no state between them, and the one that changes the environment does so
 * in a child process.
 */
#include "framework/core/crypto/EncryptUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include <openssl/evp.h>
#include <unistd.h>

// GCC 12 takes the texts built here ("x" + std::string, inserts into a text)
// for overlapping copies: a false -Wrestrict of its own string code at -O2.
#pragma GCC diagnostic ignored "-Wrestrict"

namespace Ostra {
namespace {

using Bytes = EncryptUtil::Bytes;

// Both texts are 17 bytes, but FormatByte takes in just the first 12, here "ostra-test-k" and
// "ostra-test-i". The key and IV therefore differ in their last byte alone. Changing either text
// within those 12 bytes means new hex constants and new fixed cipher texts below.
constexpr std::string_view kKey = "ostra-test-key-01";
constexpr std::string_view kIv = "ostra-test-iv-001";
// FormatByte of kKey and kIv, in hex for the openssl command line.
constexpr std::string_view kKeyHex = "42334e30434d45544447565a44433152";
constexpr std::string_view kIvHex = "42334e30434d45544447565a44433150";

// Copies the characters as raw bytes, without a terminator, so a literal can be compared with a
// Bytes result.
Bytes B(std::string_view text) {
    return {text.begin(), text.end()};
}

// Cipher texts from: printf '<plain>' | openssl enc -aes-128-cbc -base64 -A -K kKeyHex -iv kIvHex
TEST(EncryptUtilAesStr, MatchesOpensslForKnownTexts) {
    // The views point at string literals, so they stay valid for the whole test.
    struct Case {
        std::string_view plain, cipher;
    };
    // The plain texts are 0, 14, 16 and 28 bytes long. PKCS#7 adds at least one byte, so they
    // encrypt to 16, 16, 32 and 32 bytes, which is 24, 24, 44 and 44 Base64 characters. The
    // 16-byte text shows the extra block that a full last block needs, and the last one shows that
    // UTF-8 bytes go in unchanged.
    const Case cases[] = {
        {"", "nJqPWnGtLDz+IwYluB8VHA=="},
        {"Hello, Tambro!", "4LvZtJW4b4GdCBLPNo5lMQ=="},
        {"0123456789abcdef", "4wp6TgMgXXTkMFUghFz1TADZJ7/xeqFrKQBa8nIj+eY="},
        {R"({"gold":120,"name":"士兵"})", "lNTLZu+OvySKTv2GbK5INY02Y8jB0E49JX9XREISVSc="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(EncryptUtil::AesStr(c.plain, kKey, kIv), c.cipher);
        EXPECT_EQ(EncryptUtil::UnAesStr(c.cipher, kKey, kIv), c.plain);
    }
}

TEST(EncryptUtilAesStr, MatchesOpensslCommandLine) {
    // The shell returns a non-zero status when the program is not found, and the test then skips
    // instead of failing on machines without it.
    if (std::system("openssl version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl on PATH";
    std::string plain;
    // Gives 7890 bytes, which encrypt to 7904 and encode to 10540 characters. That is long enough
    // to need several pieces in AesStr and several reads of the pipe below.
    for (int i = 0; i < 500; ++i) plain += "line " + std::to_string(i) + " 军队 ";
    // The process id keeps test processes running at the same time from overwriting each other's
    // file.
    const auto path = std::filesystem::temp_directory_path() /
                      ("aesstr_plain_" + std::to_string(::getpid()) + ".txt");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // openssl opens the file.
    std::ofstream(path, std::ios::binary) << plain;
    // With -A openssl writes the Base64 on one line without a line break, which is the form AesStr
    // gives.
    const std::string command = "openssl enc -aes-128-cbc -base64 -A -K " + std::string(kKeyHex) +
                                " -iv " + std::string(kIvHex) + " -in " + path.string();
    std::string expected;
    // A command that fails to start or prints nothing leaves expected empty, which the assertion
    // after the cleanup reports.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char chunk[4096];
        while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) expected.append(chunk, n);
        ::pclose(pipe);
    }
    // Must come before the ASSERT, which returns from the test on failure and would leave the file
    // behind.
    std::filesystem::remove(path);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(EncryptUtil::AesStr(plain, kKey, kIv), expected);
}

TEST(EncryptUtilAesStr, RoundTripsAnyText) {
    // Lengths 15, 16 and 17 lie on both sides of the AES block size, and the last text is far
    // longer than one piece.
    const std::string texts[] = {"",
                                 "x",
                                 std::string(15, 'a'),
                                 std::string(16, 'b'),
                                 std::string(17, 'c'),
                                 "士兵 and 坦克",
                                 std::string(100000, 'z')};
    for (const auto& t : texts) {
        const std::string cipher = EncryptUtil::AesStr(t, kKey, kIv);
        // Padding fills up the last block or adds a whole one: 15 bytes become 16, while 16 and 17
        // both become 32. Base64 then turns each started group of three bytes into four
        // characters, so 16 bytes give 24 characters and 32 give 44.
        const size_t cipherBytes = (t.size() / 16 + 1) * 16;
        EXPECT_EQ(cipher.size(), 4 * ((cipherBytes + 2) / 3));
        EXPECT_EQ(EncryptUtil::UnAesStr(cipher, kKey, kIv), t);
    }
    EXPECT_EQ(EncryptUtil::AesStr("", kKey, kIv).size(), 24u);
}

// The cipher text is Base64-encoded in pieces as it comes: at every length
// around a piece's end it must be what the whole cipher text encoded at once
// gives, and read back.
TEST(EncryptUtilAesStr, MatchesTheWholeCipherTextEncodedAtOnce) {
    const Bytes key = EncryptUtil::FormatByte(kKey), iv = EncryptUtil::FormatByte(kIv);
    // Encrypts the text with a single update call and encodes the result in one go, so no piece
    // boundary can affect it. It takes the key and IV from FormatByte, so this test checks the
    // cutting into pieces, not the key derivation.
    auto reference = [&](std::string_view plain) {
        std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                            &EVP_CIPHER_CTX_free);
        // Padding adds at most one 16-byte block to the plain text.
        std::vector<unsigned char> cipher(plain.size() + 16);
        int n = 0, last = 0;
        EVP_EncryptInit_ex2(ctx.get(), EVP_aes_128_cbc(), key.data(), iv.data(), nullptr);
        EVP_EncryptUpdate(ctx.get(), cipher.data(), &n, reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size()));
        // The final call writes the padded last block, which belongs directly after the n bytes
        // already written.
        EVP_EncryptFinal_ex(ctx.get(), cipher.data() + n, &last);
        // EVP_EncodeBlock also writes a closing NUL, hence the extra byte, but leaves it out of
        // the length it returns. For 16 cipher bytes the buffer has 25 characters and is cut to
        // 24.
        std::string text(4 * ((n + last + 2) / 3) + 1, '\0');
        text.resize(static_cast<size_t>(
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), cipher.data(), n + last)));
        return text;
    };
    std::string plain;
    // Yields printable characters that repeat only after 95 positions, so a lost, doubled or
    // swapped piece changes the text. The 9280 bytes cover the longest length tried, 9216 + 17.
    for (size_t i = 0; plain.size() < 3 * 3072 + 64; ++i) plain += static_cast<char>(' ' + i * 37 % 95);
    // These sizes are multiples of both 16 and 3, so whole AES blocks and whole Base64 groups end
    // together there: 3072 bytes are 192 blocks and 4096 characters. Going 17 bytes to either side
    // crosses a block edge both ways. The smallest start is 48 - 17 = 31, so the unsigned
    // subtraction does not wrap.
    for (size_t piece : {size_t{48}, size_t{3072}, size_t{2 * 3072}, size_t{3 * 3072}}) {
        for (size_t length = piece - 17; length <= piece + 17; ++length) {
            const std::string_view text = std::string_view(plain).substr(0, length);
            const std::string cipher = EncryptUtil::AesStr(text, kKey, kIv);
            ASSERT_EQ(cipher, reference(text)) << length;
            ASSERT_EQ(EncryptUtil::UnAesStr(cipher, kKey, kIv), text) << length;
        }
    }
}

// The Base64 text is decoded in pieces of 4096 characters as it is
// decrypted: blanks, padding and damage at a piece's end read as they do
// anywhere, and a text that is no Base64 fails as such, not as a cipher.
TEST(EncryptUtilAesStr, DecodesAcrossPiecesAndFailsAsBase64First) {
    // Turns the outcome into a text that can be compared: the message of an EncryptError, or
    // "none" when decryption succeeds. Another type of exception passes through and fails the
    // test.
    auto error = [](const std::string& text) -> std::string {
        try {
            EncryptUtil::UnAesStr(text, kKey, kIv);
        } catch (const EncryptError& e) {
            return e.what();
        }
        return "none";
    };
    std::string plain;
    for (size_t i = 0; plain.size() < 3100; ++i) plain += static_cast<char>('a' + i % 26);
    // The lengths give 3056, 3072, 3088 or 3104 cipher bytes, so the Base64 ends in one, no, two
    // or one '=' sign. Lengths 3060 to 3070 give exactly 4096 characters, a text that ends with
    // the piece.
    for (size_t length = 3040; length <= 3090; length += 5) {
        const std::string text = plain.substr(0, length);
        const std::string cipher = EncryptUtil::AesStr(text, kKey, kIv);  // 4076 to 4140 characters
        // Four positions lie around the 4096-character edge, and the other three fall in the last
        // quartet, where the padding is.
        for (size_t at : {size_t{4094}, size_t{4095}, size_t{4096}, size_t{4097}, cipher.size() - 3,
                          cipher.size() - 2, cipher.size() - 1}) {
            // The shortest cipher text has 4076 characters, and inserting beyond its end would
            // throw std::out_of_range. A position equal to the size is kept and appends.
            if (at > cipher.size()) continue;
            std::string spaced = cipher;
            // One blank or two shift the rest of the text by different amounts against the piece
            // edge.
            spaced.insert(at, at % 2 ? " " : "\r\n");
            ASSERT_EQ(EncryptUtil::UnAesStr(spaced, kKey, kIv), text) << length << " " << at;
            std::string bad = cipher;
            bad.insert(at, "*");
            // The character message is expected even where the '*' lands between two closing '='
            // signs, so a bad character takes precedence over misplaced padding.
            EXPECT_EQ(error(bad), "invalid Base64 text: character") << length << " " << at;
            if (at / 4 * 4 == cipher.size()) continue;  // padding at the end is Base64
            // Rounding down to a multiple of four inserts a complete, valid quartet: position 4094
            // becomes 4092. What makes the text wrong is that more characters follow its padding.
            std::string padded = cipher;
            padded.insert(at / 4 * 4, "AA==");
            EXPECT_EQ(error(padded), "invalid Base64 text: padding") << length << " " << at;
        }
        // One character less leaves an incomplete quartet.
        EXPECT_EQ(error(cipher.substr(0, cipher.size() - 1)), "invalid Base64 text: length") << length;
        // Without its last quartet the text is still valid Base64 but no longer whole blocks: 3072
        // bytes become 3069. The error must then come from the cipher. Calling rfind with position
        // 0 tests for a prefix, which leaves the rest of the message open.
        EXPECT_EQ(error(cipher.substr(0, cipher.size() - 4)).rfind("decryption failed", 0), 0u) << length;
    }
    // Empty text is valid Base64 for no bytes, yet padded cipher text has at least one block.
    EXPECT_EQ(error("").rfind("decryption failed", 0), 0u);
}

// CBC does not detect a wrong key as such; it normally shows up as broken padding. About one wrong
// key in 256 leaves padding that looks valid and gives garbage instead, which the first check
// allows for. The second demands the exception and holds because these inputs are fixed, so a new
// key, IV or text may need a different otherKey.
TEST(EncryptUtilAesStr, WrongKeyDoesNotGiveTheTextBack) {
    const std::string cipher = EncryptUtil::AesStr("the save of the day", kKey, kIv);
    const std::string_view otherKey = "another-key-text";
    try {
        EXPECT_NE(EncryptUtil::UnAesStr(cipher, otherKey, kIv), "the save of the day");
    } catch (const EncryptError&) {
    }
    EXPECT_THROW(EncryptUtil::UnAesStr(cipher, otherKey, kIv), EncryptError);
}

TEST(EncryptUtilAesStr, BadCipherTextFails) {
    // In order: no block at all, a short quartet, a '=' inside a quartet, too much padding, 15 of
    // the 16 bytes of a valid cipher text, and a character outside the alphabet.
    for (std::string_view bad :
         {"", "abc", "ab=c", "A===", "nJqPWnGtLDz+IwYluB8V", "nJqPWnGt*Dz+IwYluB8VHA=="}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(EncryptUtil::UnAesStr(bad, kKey, kIv), EncryptError);
    }
}

TEST(EncryptUtilFormatByte, DerivesUpperCasedBase64Prefix) {
    // The Base64 of "ostra-test-k" is "b3N0cmEtdGVzdC1r", and upper-casing gives the expected
    // bytes.
    EXPECT_EQ(EncryptUtil::FormatByte(kKey), B("B3N0CMETDGVZDC1R"));
    // Only the first 12 bytes reach the 16 Base64 characters.
    EXPECT_EQ(EncryptUtil::FormatByte("ostra-test-kXXXXX"), EncryptUtil::FormatByte(kKey));
    // The changed character is the 12th byte, the last one that still counts.
    EXPECT_NE(EncryptUtil::FormatByte("ostra-test-Xey-01"), EncryptUtil::FormatByte(kKey));
    // "aaa" and "aaG" are "YWFh" and "YWFH" in Base64.
    EXPECT_EQ(EncryptUtil::FormatByte("aaa123456789"), EncryptUtil::FormatByte("aaG123456789"));
    // Ten bytes is the least that fills the key: they encode to 16 characters including "==",
    // while nine would give only 12.
    EXPECT_EQ(EncryptUtil::FormatByte("0123456789").size(), 16u);
}

TEST(EncryptUtilFormatByte, ShortTextsAreRejectedByName) {
    // Catches only std::invalid_argument, so a cipher error in its place would escape and fail the
    // test.
    auto message = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([] { EncryptUtil::FormatByte("123456789"); }).rfind("strVal", 0), 0u);
    EXPECT_EQ(message([] { EncryptUtil::AesStr("v", "short", kIv); }).rfind("keyVal", 0), 0u);
    // "v" is not valid Base64 either, so this also pins that the key and IV are checked before the
    // cipher text is decoded.
    EXPECT_EQ(message([] { EncryptUtil::UnAesStr("v", kKey, "short"); }).rfind("ivVal", 0), 0u);
}

// openssl enc -aes-256-cbc -K <"secret" + 26 blanks> -iv <"iv" + 14 blanks>
TEST(EncryptUtilAesByte, PadsKeyAndIvWithBlanks) {
    const Bytes plain = B("bytes to hide");
    const Bytes expected = EncryptUtil::StrToHexByte("370ced9a109927de7c315aca840ef9cb");
    EXPECT_EQ(EncryptUtil::AesByte(plain, "secret", "iv"), expected);
    // "secret" and 26 blanks fill the 32 key bytes, so "tail" is cut off and the result stays the
    // same.
    EXPECT_EQ(EncryptUtil::AesByte(plain, "secret" + std::string(26, ' ') + "tail", "iv"),
              expected);
    EXPECT_EQ(EncryptUtil::UnAesByte(expected, "secret", "iv"), plain);
}

TEST(EncryptUtilAesByte, CipherFailuresGiveNothing) {
    // Dereferencing relies on encryption succeeding; the optional is not checked first.
    const Bytes cipher = *EncryptUtil::AesByte(B("bytes to hide"), "secret", "iv");
    EXPECT_EQ(EncryptUtil::UnAesByte(cipher, "other", "iv"), std::nullopt);
    // Five bytes are not a whole block.
    EXPECT_EQ(EncryptUtil::UnAesByte(B("12345"), "secret", "iv"), std::nullopt);
    EXPECT_EQ(EncryptUtil::UnAesByte({}, "secret", "iv"), std::nullopt);
    // Empty input encrypts to one block of padding and decrypts to an engaged optional holding no
    // bytes. Callers must keep that apart from std::nullopt, which means failure.
    EXPECT_EQ(EncryptUtil::UnAesByte(*EncryptUtil::AesByte({}, "k", "v"), "k", "v"), Bytes{});
}

// printf 'hello ecb' | openssl enc -aes-128-ecb -K <"ecbkey" + 10 zero bytes>
TEST(EncryptUtilAesEcb, HexCipherTextAndKeyCut) {
    const std::string expected = "EE59507CF32DFE522AE5679497C54362";
    EXPECT_EQ(EncryptUtil::AesStr_EPHU("hello ecb", "ecbkey"), expected);
    EXPECT_EQ(EncryptUtil::AesStr_EPHU("hello ecb", "ecbkey", "0123456789abcdef"), expected);
    EXPECT_EQ(EncryptUtil::UnAesStr_EPHU(expected, "ecbkey"), "hello ecb");
    // A long key is cut to 16 bytes, and a short one such as "ecbkey" is filled with zero bytes,
    // not with blanks as in AesByte.
    EXPECT_EQ(EncryptUtil::AesStr_EPHU("x", "0123456789abcdefTAIL"),
              EncryptUtil::AesStr_EPHU("x", "0123456789abcdef"));
    // The one-byte key is accepted, so the exception comes from the 8-byte IV. It is
    // std::invalid_argument, while damaged cipher text gives EncryptError.
    EXPECT_THROW(EncryptUtil::AesStr_EPHU("x", "k", "short iv"), std::invalid_argument);
    // Dropping the first digit leaves 31, an odd count.
    EXPECT_THROW(EncryptUtil::UnAesStr_EPHU(expected.substr(1), "ecbkey"), EncryptError);
    EXPECT_THROW(EncryptUtil::UnAesStr_EPHU(expected, "otherkey"), EncryptError);
}

// printf 'hello des' | openssl enc -des-cbc -provider legacy -provider default
//     -K <"12345678"> -iv <"abcdefgh">
TEST(EncryptUtilDes, DashedHexAndErrorTexts) {
    // DES has 8-byte blocks, so nine bytes of text are padded to 16, written as 16 dashed pairs.
    const std::string expected = "1E-72-4B-7F-8E-58-FE-48-6C-49-C1-F3-8D-45-D5-8D";
    EXPECT_EQ(EncryptUtil::Des("hello des", "12345678", "abcdefgh"), expected);
    // Only the first eight bytes of the key and IV count.
    EXPECT_EQ(EncryptUtil::Des("hello des", "12345678-tail", "abcdefgh-tail"), expected);
    EXPECT_EQ(EncryptUtil::UnDes(expected, "12345678", "abcdefgh"), "hello des");
    // Reading is looser than writing: lower-case digits and blanks are accepted, even inside a
    // pair.
    EXPECT_EQ(EncryptUtil::UnDes(" 1e -72-4b-7f-8e-58-fe-48-6c-49-c1-f3-8d-45-d5- 8d ", "12345678",
                                 "abcdefgh"),
              "hello des");
    EXPECT_EQ(EncryptUtil::UnDes(EncryptUtil::Des("士兵", "k1k2k3k4", "v1v2v3v4"), "k1k2k3k4",
                                 "v1v2v3v4"),
              "士兵");

    // DES needs eight bytes of key and of IV. Too few give the fixed text as an ordinary return
    // value, so callers have to compare the result to notice a failure. The texts are spelled out
    // here, so a change to kDesError or kUnDesError fails the test.
    EXPECT_EQ(EncryptUtil::Des("hello des", "12345", "abcdefgh"), "转换出错！");
    EXPECT_EQ(EncryptUtil::Des("hello des", "12345678", "abc"), "转换出错！");
    // Covers empty input, two bytes instead of a block, digits that are not hex, an empty group
    // and a group of three digits.
    for (std::string_view bad : {"", "1E-72", "1E-ZZ-4B-7F-8E-58-FE-48", "1E--72", "123-45"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(EncryptUtil::UnDes(bad, "12345678", "abcdefgh"), "解密出错！");
    }
    EXPECT_EQ(EncryptUtil::UnDes(expected, "87654321", "abcdefgh"), "解密出错！");
    EXPECT_EQ(EncryptUtil::UnDes(expected, "12345", "abcdefgh"), "解密出错！");
}

TEST(EncryptUtilDes, MissingLegacyProviderFailsCleanly) {
    // The fast style would fork this process, where earlier DES tests may already have loaded the
    // provider; threadsafe runs the program anew for the child. The AES round trip there checks
    // that the failed lookup leaves the other ciphers working. The child reports through its exit
    // code, and its environment changes do not reach this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child starts afresh, so its first DES call is the one that looks for
    // the provider, and finds none.
    EXPECT_EXIT(
        {
            ::setenv("OPENSSL_MODULES", "/nonexistent-openssl-modules", 1);
            ::setenv("OPENSSL_CONF", "/dev/null", 1);
            const bool ok =
                EncryptUtil::Des("x", "12345678", "abcdefgh") == "转换出错！" &&
                EncryptUtil::UnDes("00-11-22-33-44-55-66-77", "12345678", "abcdefgh") ==
                    "解密出错！" &&
                EncryptUtil::UnAesStr(EncryptUtil::AesStr("x", kKey, kIv), kKey, kIv) == "x";
            std::_Exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Expected values: openssl dgst -<digest> [-hmac <key>], RFC 2202 and RFC 4231 (test case 2).
TEST(EncryptUtilDigest, MatchesKnownDigests) {
    using E = EncryptUtil;
    // This is the message; the key of these examples is the text "Jefe".
    const std::string_view jefe = "what do ya want for nothing?";
    struct Case {
        const char* name;
        std::string actual, expected;
    };
    // The actual values are computed while the table is built, so an exception in one entry ends
    // the test before the comparisons start. Expected digests are in upper case, as the helpers
    // write them, and adjacent literals join into one value.
    const Case cases[] = {
        {"md5 empty", E::Md532(""), "D41D8CD98F00B204E9800998ECF8427E"},
        {"md5", E::Md532("abc"), "900150983CD24FB0D6963F7D28E17F72"},
        {"md5 salted", E::Md532("abc", "pepper"), "A7C60949A569D1F7CDB136BB9C19978B"},
        {"md5 no salt", E::Md532("abc", std::nullopt), "900150983CD24FB0D6963F7D28E17F72"},
        {"sha1", E::Sha1("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {"sha256 utf8", E::Sha256("士兵"),
         "EAA8DD04FD6812C86800F56D49BEEA7370C5ACD08AC2F97D19CC335820C03ABC"},
        {"sha512", E::Sha512("abc"),
         "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23A"
         "3"
         "FEEBBD454D4423643CE80E2A9AC94FA54CA49F"},
        {"sha384 by object", E::HashAlgorithmBase(HashAlgorithm::SHA384, "abc"),
         "CB00753F45A35E8BB5A03D699AC65007272C32AB0EDED1631A8B605A43FF5BED8086072BA1E7CC2358BAECA1"
         "34C825A7"},
        {"hmac md5", E::HmacMd5(jefe, "Jefe"), "750C783E6AB0B503EAA86E310A5DB738"},
        {"hmac sha1", E::HmacSha1(jefe, "Jefe"), "EFFCDF6AE5EB2FA2D27416D5F184DF9C259A7C79"},
        {"hmac sha256", E::HmacSha256(jefe, "Jefe"),
         "5BDCC146BF60754E6A042426089575C75A003F089D2739839DEC58B964EC3843"},
        {"hmac sha384", E::HmacSha384(jefe, "Jefe"),
         "AF45D2E376484031617F78D2B58A6B1B9C7EF464F5A01B47E42EC3736322445E8E2240CA5E69E2C78B3239EC"
         "FAB21649"},
        {"hmac sha512", E::HmacSha512(jefe, "Jefe"),
         "164B7A7BFCF819E2E395FBE73B56E0A387BD64222E831FD610270CD7EA2505549758BF75C05A994A6D034F65"
         "F8F0E6FDCAEAB1A34D4A6B4B636E070A38BCE737"},
        {"hmac md5 empty key", E::HmacMd5("abc", ""), "DD2701993D29FDD0B032C233CEC63403"},
        {"hmac sha256 empty key", E::HmacSha256("data", ""),
         "E528C4D99E6177F5841F712A143B90843299A4AA181A06501422D9CA862BD2A5"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(EncryptUtilBase64, EncodesUtf8AndDecodesLeniently) {
    // The text is 15 bytes in UTF-8, a multiple of three, so its 20 characters carry no padding.
    EXPECT_EQ(EncryptUtil::Base64("士兵 soldiers"), "5aOr5YW1IHNvbGRpZXJz");
    EXPECT_EQ(EncryptUtil::Base64Encrypt("士兵 soldiers"), "5aOr5YW1IHNvbGRpZXJz");
    EXPECT_EQ(EncryptUtil::UnBase64("5aOr5YW1\r\nIHNv bGRp\tZXJz"), "士兵 soldiers");
    EXPECT_EQ(EncryptUtil::Base64Decrypt("5aOr5YW1IHNvbGRpZXJz"), "士兵 soldiers");
    EXPECT_EQ(EncryptUtil::Base64(""), "");
    EXPECT_EQ(EncryptUtil::UnBase64(""), "");
    EXPECT_EQ(EncryptUtil::UnBase64("YQ=="), "a");
    EXPECT_EQ(EncryptUtil::UnBase64("YWI="), "ab");
    // Bytes that are no UTF-8 come back as U+FFFD, as a text decoder gives them.
    EXPECT_EQ(EncryptUtil::UnBase64("wyg="), "\xEF\xBF\xBD(");  // C3 28
    // These bytes are ED A0 80. ED may not be followed by A0, so each byte is replaced on its own,
    // whereas the cut-off E2 82 below is a valid beginning and becomes a single U+FFFD.
    EXPECT_EQ(EncryptUtil::UnBase64("7aCA"),
              "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");         // a surrogate
    EXPECT_EQ(EncryptUtil::UnBase64("4oI="), "\xEF\xBF\xBD");  // E2 82, cut short
    // Padding is required and may stand only at the end of the last quartet, with at most two
    // signs.
    for (std::string_view bad : {"YQ", "Y===", "Y=Q=", "YQ=a", "YQ!="}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(EncryptUtil::UnBase64(bad), EncryptError);
    }
}

TEST(EncryptUtilBase64, EncodesEveryLengthAsOpensslDoes) {
    std::string bytes;
    // One byte is appended per round, so bytes holds exactly n of them here.
    for (size_t n = 0; n <= 200; ++n) {
        std::string expected(4 * ((n + 2) / 3) + 1, '\0');
        expected.resize(static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(expected.data()),
                                                            reinterpret_cast<const unsigned char*>(bytes.data()),
                                                            static_cast<int>(n))));
        ASSERT_EQ(EncryptUtil::Base64(bytes), expected) << n;
        bytes += static_cast<char>(n * 151 + 7);  // every byte value over the run
    }
}

// Whole quartets are decoded on a fast path until a blank, a padding or a
// bad character: each must still be handled wherever it falls.
TEST(EncryptUtilBase64, DecodesEveryLengthWithBlanksAnywhere) {
    std::string plain;
    // Plain lengths 0 to 39 cover the three padding cases many times, with up to 52 encoded
    // characters.
    for (int n = 0; n < 40; ++n) {
        const std::string encoded = EncryptUtil::Base64(plain);
        EXPECT_EQ(EncryptUtil::UnBase64(encoded), plain);
        // The position after the last character is included, so trailing blanks are tried, and for
        // the empty text a blank on its own.
        for (size_t at = 0; at <= encoded.size(); ++at) {
            std::string spaced = encoded;
            spaced.insert(at, at % 2 ? "\r\n" : " ");
            EXPECT_EQ(EncryptUtil::UnBase64(spaced), plain) << spaced;
        }
        // Stays within printable ASCII, because UnBase64 would replace bytes that are not UTF-8
        // and the round trip would fail.
        plain += static_cast<char>('!' + n * 7 % 90);
    }
    // The bits below the last whole byte are ignored.
    EXPECT_EQ(EncryptUtil::UnBase64("YR=="), "a");
    // Forty characters are ten whole quartets, so the damage comes after decoding is well under
    // way.
    const std::string run(40, 'Q');
    for (const std::string& bad : {run + "YQ!=", run + "YQ==" + run, run + "YQ=", run + "Y==="}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(EncryptUtil::UnBase64(bad), EncryptError);
    }
}

TEST(EncryptUtilHex, ConvertsBothWays) {
    const Bytes bytes{0x0A, 0x1B, 0xFF};
    EXPECT_EQ(EncryptUtil::ToHexString(bytes), "0A1BFF");
    EXPECT_EQ(EncryptUtil::ToHexString({}), "");
    EXPECT_EQ(EncryptUtil::StrToHexByte("0a 1B ff"), bytes);
    EXPECT_EQ(EncryptUtil::Str2Bytes(" 0a1B ff"), bytes);
    // An odd last digit: ignored by one, refused by the other.
    EXPECT_EQ(EncryptUtil::Str2Bytes("0A1BFF7"), bytes);
    EXPECT_THROW(EncryptUtil::StrToHexByte("0A1BFF7"), EncryptError);
    EXPECT_THROW(EncryptUtil::StrToHexByte("0G"), EncryptError);
    // The 'x' is not a hex digit, so a "0x" prefix is refused, not skipped.
    EXPECT_THROW(EncryptUtil::Str2Bytes("0x"), EncryptError);
}

TEST(EncryptUtilHex, Bytes2StrFormatsEachByte) {
    const Bytes bytes{0x0A, 0x1B, 0xFF};
    EXPECT_EQ(EncryptUtil::Bytes2Str(bytes), "0A1BFF");
    EXPECT_EQ(EncryptUtil::Bytes2Str(bytes, "{0:x2}-"), "0a-1b-ff-");
    // Without a width the leading zero goes, so 0A prints as "A" and the bytes can no longer be
    // told apart in the output.
    EXPECT_EQ(EncryptUtil::Bytes2Str(bytes, "{0:X}"), "A1BFF");
    EXPECT_EQ(EncryptUtil::Bytes2Str(bytes, "{0},"), "10,27,255,");
    // D4 pads the decimal value to four digits: 0010, 0027 and 0255.
    EXPECT_EQ(EncryptUtil::Bytes2Str(bytes, "{0:D4}"), "001000270255");
    // Doubled braces stand for literal ones, so the outer pairs print "{" and "}" around the 10.
    EXPECT_EQ(EncryptUtil::Bytes2Str({bytes.data(), 1}, "{{{0}}}"), "{10}");
    // With no bytes the result is empty, and the index 9, which has no argument, raises no error.
    EXPECT_EQ(EncryptUtil::Bytes2Str({}, "{9}"), "");
    EXPECT_EQ(EncryptUtil::Bytes2Str({bytes.data(), 1}, "{0:X2x}"), "X2x");  // a digit pattern, all literal
    // An index other than 0, an unknown format letter, an unclosed brace and a lone closing brace
    // are the caller's mistakes, hence std::invalid_argument and not EncryptError.
    for (std::string_view bad : {"{1}", "{0:Q2}", "{0", "}"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(EncryptUtil::Bytes2Str(bytes, bad), std::invalid_argument);
    }
}

}  // namespace
}  // namespace Ostra
