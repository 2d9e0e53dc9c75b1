#pragma once
// Assets: what the engine loads from built-in resources, bundles and web
// requests. The world's asset store owns every asset; callers get plain
// pointers and keep `Handle<T>` for anything held past the current call, since
// an asset dies when it is unloaded or destroyed (its bundle unloaded with
// destruction, or the world ending). Main thread only.
//
// Kinds, by file name extension:
//   ".template"  TemplateAsset (Template.h): a scenit tree, JSON
//   ".scene"     SceneAsset (Template.h): roots of a scene, JSON
//   ".config"    ConfigAsset: a typed object read from JSON
//   ".png"       ImageAsset: RGBA pixels
//   ".wav", ".ogg"  SoundAsset: a sound clip
//   ".ttf"       Font (ui/Font.h): a TrueType face
//   anything else ("txt", "json", "bytes", ...): FileAsset, bytes and text
// The asset's name is its file name without the extension.
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Object.h"

namespace Hostrun {

class Asset : public Object {
public:
    ~Asset() override = default;

protected:
    Asset() = default;
    Asset(const Asset&) = default;
    friend struct Assets;
    // A private copy for Assets::Instantiate; null where a kind cannot be copied.
    virtual std::unique_ptr<Asset> Clone() const { return nullptr; }
};

// A file's bytes, also readable as UTF-8 text.
class FileAsset final : public Asset {
public:
    explicit FileAsset(std::string bytes) : bytes_(std::move(bytes)) {}
    const std::string& bytes() const { return bytes_; }
    // The bytes without a leading UTF-8 byte order mark.
    std::string_view text() const;

private:
    std::unique_ptr<Asset> Clone() const override { return std::make_unique<FileAsset>(*this); }
    std::string bytes_;
};

// 8-bit RGBA pixels, rows from the top.
class ImageAsset final : public Asset {
public:
    ImageAsset(int width, int height, std::vector<uint8_t> rgba)
        : width_(width), height_(height), pixels_(std::move(rgba)) {}
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // For pixels written in place (render textures are drawn into theirs):
    // the size stays, and the version moves on, so that copies made of the
    // picture (a renderer's textures) are made again.
    std::vector<uint8_t>& EditPixels() {
        ++version_;
        return pixels_;
    }
    uint64_t version() const { return version_; }
    // A PNG file's image; null with the reason in `error` when it is not one.
    static std::unique_ptr<ImageAsset> DecodePng(std::string_view bytes, std::string* error = nullptr);
    // A PNG file's bytes for `width` x `height` RGBA pixels; empty with the
    // reason in `error` when there are too few pixels or libpng refuses them.
    static std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgba,
                                 std::string* error = nullptr);
    std::string EncodePng(std::string* error = nullptr) const { return EncodePng(width_, height_, pixels_, error); }

private:
    std::unique_ptr<Asset> Clone() const override { return std::make_unique<ImageAsset>(*this); }
    int width_, height_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 0;
};

// A sound clip: its format and length, and the file it came from, which the
// audio output decodes when it first plays the clip.
class SoundAsset final : public Asset {
public:
    SoundAsset(int channels, int frequency, int64_t samples, std::shared_ptr<const std::string> file = {})
        : channels_(channels), frequency_(frequency), samples_(samples), file_(std::move(file)) {}
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames per channel.
    int64_t samples() const { return samples_; }
    // Seconds.
    float length() const { return frequency_ > 0 ? static_cast<float>(samples_) / frequency_ : 0.f; }
    // A WAV file's format; null with the reason in `error` when it is not one.
    static std::unique_ptr<SoundAsset> DecodeWav(std::string_view bytes, std::string* error = nullptr);
    // An Ogg Vorbis file's format.
    static std::unique_ptr<SoundAsset> DecodeOgg(std::string_view bytes, std::string* error = nullptr);
    // WAV or Ogg Vorbis, told apart by their first bytes.
    static std::unique_ptr<SoundAsset> Decode(std::string_view bytes, std::string* error = nullptr);
    // The samples as interleaved 16-bit frames; false with the reason when
    // the clip has no file or it does not decode.
    bool ReadSamples(std::vector<int16_t>& out, std::string* error = nullptr) const;

private:
    std::unique_ptr<Asset> Clone() const override { return std::make_unique<SoundAsset>(*this); }
    int channels_, frequency_;
    int64_t samples_;
    std::shared_ptr<const std::string> file_;
};

// Base of configuration assets. A ".config" file is a JSON object whose
// "type" names a class allowed in Registry<ConfigAsset>; a new object of that
// class reads its fields from the whole object. Instantiate makes a private
// copy through the class's copy constructor.
class ConfigAsset : public Asset {
public:
    virtual void Read(const nlohmann::json& /*fields*/) {}

protected:
    std::unique_ptr<Asset> Clone() const override;
};

struct Assets {
    // Hands an asset to the current world's store.
    static Asset* Adopt(std::unique_ptr<Asset> asset);
    // Destroys an asset now; handles to it read absent. A bundle is unloaded
    // with everything loaded from it.
    static void Destroy(Asset* asset);
    // A private copy in the store, or null for a kind that cannot be copied.
    static Asset* Instantiate(const Asset& original);
    template <class T>
    static T* Instantiate(const T& original) {
        return static_cast<T*>(Instantiate(static_cast<const Asset&>(original)));
    }
    // Assets alive in the current world's store.
    static size_t Count();
};

}  // namespace Hostrun
