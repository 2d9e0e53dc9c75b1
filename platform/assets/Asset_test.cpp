/*
 * Checks the WAV and PNG decoders on files built in memory, and the asset store on a live World.
 * The WAV and oversized PNG cases patch single fields of a valid file at fixed offsets, so that
 * one property differs at a time. The store test follows one asset and its copy through the count
 * and a handle.
 */
#include "platform/assets/Asset.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/testing/AssetTestSupport.h"
#include "platform/scene/World.h"

using namespace Hostrun;
using Hostrun::Testing::MakePng;
using Hostrun::Testing::MakeWav;

namespace {

std::string Le32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
    return s;
}

// The WAV of MakeWav with its format code replaced and `extra` chunks put
// before the data chunk.
std::string Wav(uint16_t format, const std::string& extra, uint32_t frames = 100) {
    std::string w = MakeWav(1, 1000, frames);
    // The format code sits at byte 20, after the 12-byte file header and the 8-byte chunk header,
    // low byte first. The 16-byte format body ends at 36, where the data chunk begins and `extra`
    // goes in.
    w[20] = static_cast<char>(format);
    w[21] = static_cast<char>(format >> 8);
    w.insert(36, extra);
    return w;
}

TEST(SoundAssetWav, LengthComesFromTheFormatAndDataChunks) {
    struct Case {
        const char* what;
        std::string bytes;
        float length;  // negative: refused
    };
    std::string placeholder = Wav(1, "");
    // Bytes 40 to 43 are the data chunk's length. With the largest value there, the decoder has to
    // count the bytes really present.
    placeholder.replace(40, 4, "\xFF\xFF\xFF\xFF");
    // One hundred frames at 1000 per second last 0.1 s. The "LIST" body of 3 bytes carries a
    // padding byte that must be skipped too. Cutting at 36 removes the data chunk, and cutting at
    // 30 leaves 10 of the 16 format bytes.
    const Case cases[] = {
        {"pcm", Wav(1, ""), 0.1f},
        {"float", Wav(3, ""), 0.1f},
        {"odd-sized chunk before the data", Wav(1, "LIST" + Le32(3) + "abc" + '\0'), 0.1f},
        {"streamed length placeholder", placeholder, 0.1f},
        {"compressed encoding", Wav(2, ""), -1},
        {"no data chunk", Wav(1, "").substr(0, 36), -1},
        {"not RIFF", "RIFX" + Wav(1, "").substr(4), -1},
        {"truncated format", Wav(1, "").substr(0, 30), -1},
    };
    for (const Case& c : cases) {
        std::string error;
        auto sound = SoundAsset::DecodeWav(c.bytes, &error);
        if (c.length < 0) {
            EXPECT_EQ(sound, nullptr) << c.what;
            EXPECT_FALSE(error.empty()) << c.what;
        } else {
            ASSERT_NE(sound, nullptr) << c.what << ": " << error;
            EXPECT_FLOAT_EQ(sound->length(), c.length) << c.what;
            EXPECT_EQ(sound->frequency(), 1000) << c.what;
        }
    }
}

TEST(ImageAssetPng, PixelsComeOutAsRgbaWhateverTheStoredForm) {
    // A grey-and-alpha image stored as such: two pixels.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = PNG_FORMAT_GA;
    const uint8_t ga[] = {10, 255, 200, 0};
    png_alloc_size_t size = 0;
    ASSERT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, ga, 0, nullptr));
    std::string png(size, '\0');
    ASSERT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, ga, 0, nullptr));
    png.resize(size);

    auto decoded = ImageAsset::DecodePng(png);
    ASSERT_NE(decoded, nullptr);
    // Grey is repeated into red, green and blue. The second pixel keeps its 200 at alpha 0, so
    // colours are not multiplied by alpha.
    EXPECT_EQ(decoded->pixels(), (std::vector<uint8_t>{10, 10, 10, 255, 200, 200, 200, 0}));
}

TEST(ImageAssetPng, HeaderPromisingAHugeImageIsRefusedBeforeAllocating) {
    std::string png = MakePng(1, 1, {0, 0, 0, 0});
    // IHDR data starts at 16: width and height, big-endian; then fix its CRC.
    const unsigned char huge[8] = {0, 1, 0, 0, 0, 1, 0, 0};  // 65536 x 65536
    std::memcpy(png.data() + 16, huge, 8);
    // The checksum covers the chunk's name and its data, 4 + 13 = 17 bytes from offset 12, and is
    // stored big-endian at 29. Left stale, it could make libpng refuse the header before the size
    // check is reached.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    std::string error;
    EXPECT_EQ(ImageAsset::DecodePng(png, &error), nullptr);
    // The exact text shows that the pixel limit refused the image, not libpng.
    EXPECT_EQ(error, "PNG image too large");
}

TEST(AssetStore, DestroyAndInstantiateWorkOnTheCurrentWorld) {
    // Must exist before Adopt, which throws without a current world.
    World world;
    Asset* text = Assets::Adopt(std::make_unique<FileAsset>("abc"));
    text->SetName("t");
    auto* copy = Assets::Instantiate(*static_cast<FileAsset*>(text));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "t");
    EXPECT_EQ(copy->text(), "abc");
    EXPECT_EQ(Assets::Count(), 2u);
    Handle<Asset> held(text);
    Assets::Destroy(text);
    // Destroy takes effect at once: the handle is already absent, while the copy lives on as a
    // separate entry.
    EXPECT_FALSE(held);
    EXPECT_EQ(Assets::Count(), 1u);
    Assets::Destroy(nullptr);
    // Lives on the stack, so deleting it would be an error; Destroy looks its address up, finds
    // nothing and returns.
    FileAsset notStored("x");
    Assets::Destroy(&notStored);  // not the store's: left alone
    EXPECT_EQ(Assets::Count(), 1u);
}

}  // namespace
