/*
 * Moves portrait pixels between render textures, sprites and PNG files. Saving goes from ReadAll,
 * or from a sprite's own texture, into WriteImage; loading goes from GetImageByte through the PNG
 * decoder into SpriteOver. Names become paths in PathOf alone, and a new file operation must go
 * through it as well to stay inside the folder.
 */
#include "game/flow/portrait/PortraitSaver.h"

#include <filesystem>
#include <system_error>

#include "framework/core/files/FilePath.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "framework/core/log/Log.h"
#include "platform/text/Text.h"

namespace Tambro::Game {

namespace {

using Hostrun::ImageAsset;
using Hostrun::Sprite;

bool WriteImage(const ImageAsset& image, std::string_view name) {
    const std::optional<std::string> path = PortraitSaver::PathOf(name);
    if (!path) return false;
    // Four bytes a pixel: a 2 x 2 image must hold 16. The cast comes first so that the product is
    // computed as size_t and not as int.
    if (image.pixels().size() != static_cast<size_t>(image.width()) * image.height() * 4) {
        Ostra::Log::e("Portrait {0}: the texture's pixels do not fill it", name);
        return false;
    }
    std::string error;
    const std::string png = image.EncodePng(&error);
    // Encoding and writing report into the same string, so one log line covers both. Nothing is
    // written when encoding gave no bytes.
    if (png.empty() || !Hostrun::Files::WriteAtomic(*path, png, &error)) {
        Ostra::Log::e("Portrait {0} not saved: {1}", name, error);
        return false;
    }
    return true;
}

// The texture and a sprite over all of it held at its lower left, both in
// the world's asset store.
Sprite* SpriteOver(std::unique_ptr<ImageAsset> texture, std::string_view name) {
    // The size is read before the move below, which leaves texture null.
    const Hostrun::SpriteRect whole{0, 0, texture->width(), texture->height()};
    // The store owns the texture from here on; the sprite is built on the pointer it returns.
    auto* adopted = static_cast<ImageAsset*>(Hostrun::Assets::Adopt(std::move(texture)));
    adopted->SetName(name);
    auto sprite = std::make_unique<Sprite>(name, adopted, whole);
    sprite->SetPivot({0, 0});
    return static_cast<Sprite*>(Hostrun::Assets::Adopt(std::move(sprite)));
}

// All of the render texture, read as the active one; the one before is put
// back.
std::unique_ptr<ImageAsset> ReadAll(Hostrun::RenderTexture* texture) {
    using Hostrun::RenderTexture;
    if (!texture) return nullptr;
    RenderTexture* previous = RenderTexture::active();
    RenderTexture::SetActive(texture);
    std::unique_ptr<ImageAsset> pixels =
        RenderTexture::ReadPixels({0, 0, float(texture->width()), float(texture->height())});
    // Put back before the result is looked at, so a failed read also leaves the earlier texture
    // active.
    RenderTexture::SetActive(previous);
    return pixels;
}

}  // namespace

std::string PortraitSaver::portraitFolder() { return Ostra::FilePath::GetPersistentPath("portrait/"); }

std::optional<std::string> PortraitSaver::PathOf(std::string_view name) {
    if (!Hostrun::Paths::IsConfined(name)) {
        Ostra::Log::e("Portrait name refused (it would leave its folder): {0}", name);
        return std::nullopt;
    }
    std::string file(name);
    // The lower-case copy serves the test alone and the name keeps its letters: "Face.PNG" stays,
    // "hero" becomes "hero.png".
    if (!Hostrun::Text::AsciiToLower(file).ends_with(".png")) file += ".png";
    return portraitFolder() + file;
}

bool PortraitSaver::Save(Hostrun::RenderTexture* renderTexture, std::string_view name) {
    const std::unique_ptr<ImageAsset> pixels = ReadAll(renderTexture);
    if (!pixels) {
        Ostra::Log::e("Portrait {0} not saved: there is no render texture to read", name);
        return false;
    }
    return WriteImage(*pixels, name);
}

Sprite* PortraitSaver::GetSprite(Hostrun::RenderTexture* renderTexture) {
    std::unique_ptr<ImageAsset> pixels = ReadAll(renderTexture);
    // A missing texture is not logged here, unlike in Save.
    return pixels ? SpriteOver(std::move(pixels), "") : nullptr;
}

bool PortraitSaver::SaveSprite(const Sprite& sprite, std::string_view name) {
    if (!sprite.texture()) {
        Ostra::Log::e("Portrait {0} not saved: the sprite has no texture", name);
        return false;
    }
    return WriteImage(*sprite.texture(), name);
}

void PortraitSaver::Delete(std::string_view name) {
    if (const std::optional<std::string> path = PathOf(name)) {
        std::error_code ec;
        // With an error code, a missing file or a failed removal passes silently and does not
        // throw.
        std::filesystem::remove(*path, ec);
    }
}

std::optional<std::string> PortraitSaver::GetImageByte(std::string_view name) {
    const std::optional<std::string> path = PathOf(name);
    // A folder of that name counts as missing too.
    if (!path || !std::filesystem::is_regular_file(*path)) return std::nullopt;
    return Hostrun::Files::Read(*path);
}

Sprite* PortraitSaver::LoadTexture2Sprite(std::string_view name) {
    const std::optional<std::string> bytes = GetImageByte(name);
    if (!bytes) return nullptr;
    std::string error;
    std::unique_ptr<ImageAsset> texture = ImageAsset::DecodePng(*bytes, &error);
    if (!texture) {
        Ostra::Log::e("Portrait {0} not loaded: {1}", name, error);
        return nullptr;
    }
    return SpriteOver(std::move(texture), name);
}

}  // namespace Tambro::Game
