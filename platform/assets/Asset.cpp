/*
 * Keeps the current world's assets in one store and converts file bytes to and from images and
 * sounds. Adopt hands ownership to the store, and Instantiate, Destroy and Count work on the same
 * map, so they need a current world. Images pass through libpng's simplified interface in both
 * directions. Sound decoding takes just the format and length and keeps the whole file, from which
 * ReadSamples later decodes the samples through libsndfile.
 */
#include "platform/assets/Asset.h"

#include <png.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include "platform/assets/Bundle.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

namespace Hostrun {

namespace {

class AssetStore final : public WorldService {
public:
    // Keyed by the address of the asset that the value owns, so a caller's plain pointer is enough
    // to find its owner, and an address the store does not hold is simply not found.
    std::unordered_map<const Asset*, std::unique_ptr<Asset>> assets;
};

AssetStore& Store() {
    World* world = World::Current();
    // Adopt and Destroy return on null before they get here, so those calls work without a world;
    // other uses of the store throw.
    if (!world) throw std::logic_error("assets need a world");
    return world->Service<AssetStore>();
}

}  // namespace

Asset* Assets::Adopt(std::unique_ptr<Asset> asset) {
    if (!asset) return nullptr;
    // Taken before the move, which leaves `asset` null.
    Asset* raw = asset.get();
    Store().assets.emplace(raw, std::move(asset));
    return raw;
}

void Assets::Destroy(Asset* asset) {
    if (!asset) return;
    // An open bundle is not erased here but told to unload along with its assets. On the second
    // call isOpen() is false, and the bundle is erased like other assets.
    if (auto* bundle = dynamic_cast<Bundle*>(asset); bundle && bundle->isOpen()) {
        bundle->Unload(true);  // comes back here once closed
        return;
    }
    auto& assets = Store().assets;
    auto it = assets.find(asset);
    if (it == assets.end()) return;
    // Moved out first so that the destructor runs after erase has finished and never in the middle
    // of a change to the map.
    std::unique_ptr<Asset> dying = std::move(it->second);
    assets.erase(it);
}

Asset* Assets::Instantiate(const Asset& original) {
    std::unique_ptr<Asset> copy = original.Clone();
    if (!copy) return nullptr;
    copy->SetName(original.name());
    return Adopt(std::move(copy));
}

size_t Assets::Count() {
    return Store().assets.size();
}

std::unique_ptr<Asset> ConfigAsset::Clone() const {
    return Registry<ConfigAsset>::Global().Copy(*this);
}

// The view points into bytes_ and is valid no longer than the asset. A file holding the mark and
// "abc" reads "abc" here, while bytes() still returns all six bytes.
std::string_view FileAsset::text() const {
    std::string_view t = bytes_;
    if (t.starts_with("\xEF\xBB\xBF")) t.remove_prefix(3);
    return t;
}

// Images ------------------------------------------------------------------------

std::unique_ptr<ImageAsset> ImageAsset::DecodePng(std::string_view bytes, std::string* error) {
    // A header may promise any size; refuse what no sane image needs.
    constexpr uint64_t kMaxPixels = uint64_t{1} << 26;
    // libpng expects this structure zeroed and its version set before the first call.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    auto fail = [&](const std::string& why) -> std::unique_ptr<ImageAsset> {
        if (error) *error = why;
        // Releases what the read has allocated so far. The reason was already copied into `why`,
        // so freeing the image cannot disturb it.
        png_image_free(&image);
        return nullptr;
    };
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return fail(std::string("not a PNG image: ") + image.message);
    // Multiplied in 64 bits, because 65536 x 65536 is 2^32 and would wrap to 0 in 32. The limit
    // itself is allowed: 8192 x 8192 is exactly 2^26 pixels, or 256 MiB as RGBA.
    if (uint64_t{image.width} * image.height > kMaxPixels) return fail("PNG image too large");
    // Must be set before PNG_IMAGE_SIZE, which computes the buffer size from the format. libpng
    // then converts grey, palette or 16-bit files to these four bytes per pixel.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return fail(std::string("damaged PNG image: ") + image.message);
    png_image_free(&image);
    return std::make_unique<ImageAsset>(static_cast<int>(image.width), static_cast<int>(image.height),
                                        std::move(pixels));
}

std::string ImageAsset::EncodePng(int width, int height, const std::vector<uint8_t>& rgba, std::string* error) {
    // The product is taken in size_t so that large sides do not overflow int. A 2 x 2 image needs
    // 16 bytes; a longer buffer is accepted and its tail ignored.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        if (error) *error = "no pixels to write";
        return {};
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    std::string bytes;
    // With a null buffer libpng only reports the size needed. The second call writes the file and
    // updates `size`, to which the string is then cut.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
        bytes.resize(size);
        if (png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr)) {
            bytes.resize(size);
            return bytes;
        }
    }
    if (error) *error = std::string("PNG encoding failed: ") + image.message;
    return {};
}

// Sounds ------------------------------------------------------------------------

namespace {
uint32_t Le32(const unsigned char* p) {
    // The top byte is widened to unsigned before its shift, since 0x80 or more shifted by 24 would
    // not fit an int. Bytes 64 01 00 00 (hex) give 100 + 256 = 356.
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24;
}
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
}  // namespace

std::unique_ptr<SoundAsset> SoundAsset::DecodeWav(std::string_view bytes, std::string* error) {
    auto fail = [&](const char* why) -> std::unique_ptr<SoundAsset> {
        if (error) *error = why;
        return nullptr;
    };
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
        return fail("not a WAV file");
    int channels = 0, frequency = 0, blockAlign = 0;
    bool haveFormat = false;
    size_t at = 12;
    // Walks the chunks, each an eight-byte header (name, length) and a body. Unknown chunks are
    // skipped, and the format must come before the data because the frame count needs its block
    // alignment.
    while (at + 8 <= size) {
        const unsigned char* chunk = p + at;
        const uint64_t length = Le32(chunk + 4);
        const size_t body = at + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16 || body + 16 > size) return fail("damaged WAV format chunk");
            const uint16_t format = Le16(p + body);
            // PCM, IEEE float and the extensible form: frames are block-aligned.
            if (format != 1 && format != 3 && format != 0xFFFE) return fail("unsupported WAV encoding");
            channels = Le16(p + body + 2);
            frequency = static_cast<int>(Le32(p + body + 4));
            blockAlign = Le16(p + body + 12);
            if (channels == 0 || frequency <= 0 || blockAlign == 0) return fail("damaged WAV format chunk");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return fail("WAV data before its format");
            // Writers that stream put a placeholder length; count what is there.
            const uint64_t present = std::min<uint64_t>(length, size - body);
            // Whole frames only: 201 bytes present at a block alignment of 2 make 100 frames. The
            // clip keeps its own copy of the entire file, since `bytes` belongs to the caller.
            return std::make_unique<SoundAsset>(channels, frequency, static_cast<int64_t>(present / blockAlign),
                                                std::make_shared<const std::string>(bytes));
        }
        // Chunks start at even offsets, so an odd body has a padding byte its length leaves out: a
        // length of 3 moves on by 8 + 3 + 1 = 12.
        at = body + length + (length & 1);
    }
    return fail("WAV file without data");
}

namespace {
// libsndfile reads from memory through these.
struct MemoryFile {
    std::string_view bytes;
    sf_count_t at = 0;
};
sf_count_t MemLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }
sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t size = static_cast<sf_count_t>(f->bytes.size());
    sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? f->at + offset : size + offset;
    // Keeps `at` between 0 and the size, so the remaining count in MemRead never goes negative.
    f->at = std::clamp<sf_count_t>(to, 0, size);
    return f->at;
}
sf_count_t MemRead(void* out, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t n = std::min<sf_count_t>(count, static_cast<sf_count_t>(f->bytes.size()) - f->at);
    std::memcpy(out, f->bytes.data() + f->at, static_cast<size_t>(n));
    f->at += n;
    return n;
}
// Files are opened for reading; this just fills the table's slot.
sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemTell(void* user) { return static_cast<MemoryFile*>(user)->at; }

// An open sound file over bytes; closes itself.
struct SoundFile {
    MemoryFile file;
    SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    SF_INFO info{};
    SNDFILE* sf = nullptr;
    explicit SoundFile(std::string_view bytes) : file{bytes} { sf = sf_open_virtual(&io, SFM_READ, &info, &file); }
    ~SoundFile() {
        if (sf) sf_close(sf);
    }
    // libsndfile holds the address of `file` while the file is open, so a copy would share one
    // SNDFILE, tied to the first object's memory, and close it twice.
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;
};
}  // namespace

std::unique_ptr<SoundAsset> SoundAsset::DecodeOgg(std::string_view bytes, std::string* error) {
    SoundFile f(bytes);
    // libsndfile opens many formats, so a successful open is not enough; a WAV file gets this far
    // and is refused by its type.
    if (!f.sf || (f.info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_OGG) {
        if (error) *error = f.sf ? "not an Ogg file" : std::string("not an Ogg file: ") + sf_strerror(nullptr);
        return nullptr;
    }
    if (f.info.channels <= 0 || f.info.samplerate <= 0) {
        if (error) *error = "damaged Ogg file";
        return nullptr;
    }
    return std::make_unique<SoundAsset>(f.info.channels, f.info.samplerate, static_cast<int64_t>(f.info.frames),
                                        std::make_shared<const std::string>(bytes));
}

std::unique_ptr<SoundAsset> SoundAsset::Decode(std::string_view bytes, std::string* error) {
    if (bytes.substr(0, 4) == "OggS") return DecodeOgg(bytes, error);
    return DecodeWav(bytes, error);
}

bool SoundAsset::ReadSamples(std::vector<int16_t>& out, std::string* error) const {
    out.clear();
    if (!file_) {
        if (error) *error = "the clip has no file";
        return false;
    }
    SoundFile f(*file_);
    if (!f.sf) {
        if (error) *error = std::string("the clip does not decode: ") + sf_strerror(nullptr);
        return false;
    }
    // Sized for values, while sf_readf_short counts frames: 100 stereo frames need 200 values. If
    // just 60 frames arrive, the second resize leaves 120, and a short read still returns true.
    out.resize(static_cast<size_t>(samples_) * static_cast<size_t>(channels_));
    sf_count_t got = sf_readf_short(f.sf, out.data(), samples_);
    out.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0)) * static_cast<size_t>(channels_));
    return true;
}

}  // namespace Hostrun
