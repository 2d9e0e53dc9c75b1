#pragma once
// Portrait images kept as PNG files in the persistent data folder's
// "portrait/" (created when missing). A name gets ".png" unless it ends in
// it, in any letter case. What a caller must know: names are confined to
// that folder; an absolute name or one with a ".." part is refused (logged,
// and the call does nothing). Textures and sprites made here go to the
// current world's asset store. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/Asset.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Image.h"

namespace Tambro::Game {

class PortraitSaver {
public:
    PortraitSaver() = delete;

    // The folder, ending in "/".
    static std::string portraitFolder();

    // Writes what the render texture holds as a PNG file, created or
    // replaced whole; it is read as the active render texture, and the one
    // active before is put back. False (logged) without a texture or when
    // the file cannot be written.
    static bool Save(Hostrun::RenderTexture* renderTexture, std::string_view name);
    // What the render texture holds as a new texture with a sprite over all
    // of it, pivot at its lower left; null without a texture.
    static Hostrun::Sprite* GetSprite(Hostrun::RenderTexture* renderTexture);
    // Writes the sprite's whole texture as a PNG file; the sprite stays as
    // it is. False (logged) without a texture or when the write fails.
    static bool SaveSprite(const Hostrun::Sprite& sprite, std::string_view name);
    static void Delete(std::string_view name);
    // The file's bytes; nothing when it does not exist.
    static std::optional<std::string> GetImageByte(std::string_view name);
    // The file's image as a new texture with a sprite over all of it, pivot
    // at its lower left; nothing when the file does not exist or is no PNG
    // image (logged).
    static Hostrun::Sprite* LoadTexture2Sprite(std::string_view name);

    // The file of a name, or nothing for a refused name.
    static std::optional<std::string> PathOf(std::string_view name);
};

}  // namespace Tambro::Game
