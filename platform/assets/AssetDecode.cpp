/*
 * Chooses a decoder by a path's extension and names the resulting asset after the file. An
 * extension with no decoder of its own is not an error: the bytes become a FileAsset.
 * Configuration files take a longer way, through JSON parsing, a class created by its "type" in
 * the registry, and that object's own Read.
 */
#include "platform/assets/AssetDecode.h"

#include <nlohmann/json.hpp>

#include "platform/io/Paths.h"
#include "platform/scene/Registry.h"
#include "platform/assets/Template.h"
#include "platform/ui/Font.h"

namespace Hostrun::detail {

std::string_view AssetBaseName(std::string_view path) {
    if (size_t slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    // Folders are gone by now, so a dot in a folder name does not count. "Units/hero.v2.template"
    // gives "hero.v2", and a leading dot is part of the name: ".config" stays whole.
    if (size_t dot = path.rfind('.'); dot != std::string_view::npos && dot > 0) path = path.substr(0, dot);
    return path;
}

std::string_view AssetExtension(std::string_view path) {
    if (size_t slash = path.rfind('/'); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    size_t dot = path.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string_view{} : path.substr(dot);
}

bool IsConfinedPath(std::string_view path) {
    return Paths::IsConfined(path);
}

namespace {

std::unique_ptr<Asset> DecodeConfig(std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Asset> {
        if (error) *error = why;
        return nullptr;
    };
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("not JSON: ") + e.what());
    }
    if (!json.is_object() || !json.contains("type") || !json["type"].is_string())
        return fail("a configuration asset needs a \"type\" text");
    // A reference into `json`, which must stay alive and unchanged while the messages below still
    // use it.
    const std::string& type = json["type"].get_ref<const std::string&>();
    std::unique_ptr<ConfigAsset> config = Registry<ConfigAsset>::Global().Create(type);
    if (!config) return fail("unknown configuration type \"" + type + "\"");
    try {
        // Read belongs to the concrete class and may throw on a missing or mistyped field. The
        // half-filled object is then dropped and the caller gets null with the reason.
        config->Read(json);
    } catch (const std::exception& e) {
        return fail("configuration \"" + type + "\" could not read its fields: " + e.what());
    }
    return config;
}

}  // namespace

std::unique_ptr<Asset> DecodeAsset(std::string_view path, std::string bytes, std::string* error) {
    const std::string_view ext = AssetExtension(path);
    std::unique_ptr<Asset> asset;
    // The comparison is case-sensitive, so "hero.PNG" falls through to FileAsset.
    if (ext == ".template") {
        asset = TemplateAsset::Parse(bytes, error);
    } else if (ext == ".scene") {
        asset = SceneAsset::Parse(bytes, error);
    } else if (ext == ".config") {
        asset = DecodeConfig(bytes, error);
    } else if (ext == ".png") {
        asset = ImageAsset::DecodePng(bytes, error);
    } else if (ext == ".wav") {
        asset = SoundAsset::DecodeWav(bytes, error);
    } else if (ext == ".ogg") {
        asset = SoundAsset::DecodeOgg(bytes, error);
    } else if (ext == ".ttf") {
        // Moving `bytes` is fine because one branch runs and `ext` views the path, not the bytes.
        asset = Font::FromBytes(std::move(bytes), error);
    } else {
        asset = std::make_unique<FileAsset>(std::move(bytes));
    }
    if (asset) asset->SetName(AssetBaseName(path));
    return asset;
}

}  // namespace Hostrun::detail
