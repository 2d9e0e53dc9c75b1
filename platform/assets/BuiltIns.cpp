/*
 * Turns a path without extension into a file of the set folder or an entry of the installed
 * package, decodes it and hands the asset to Assets. Load and LoadAsync both end in LoadNow, which
 * checks the path, locates the source, looks in the current world's cache and only then reads and
 * decodes. The folder is shared by the whole process, while the cache and the opened package sit
 * in a service of the World. CanServe does its own lookup without that cache, since it has to
 * answer before a world exists.
 */
#include "platform/assets/BuiltIns.h"

#include <filesystem>
#include <optional>
#include <unordered_map>

#include "platform/assets/AssetDecode.h"
#include "platform/log/EngineLog.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"
#include "platform/assets/Template.h"
#include "platform/scene/World.h"
#include "platform/io/ZipArchive.h"

namespace Hostrun {

namespace {

// Built on the first call, so code running during static initialisation still finds a constructed
// string.
std::string& Folder() {
    static std::string folder;
    return folder;
}

// What this world loaded, by the file it came from, and the package it reads.
class BuiltInCache final : public WorldService {
public:
    // Handles, not owners: the assets belong to Assets. Once one is destroyed its handle gives
    // null, and the next load puts a new one under the same key.
    std::unordered_map<std::string, Handle<Asset>> loaded;
    std::unique_ptr<ZipArchive> package;
    std::string packageFile;  // the one `package` is, or failed to be
};

constexpr std::string_view kPackageFolder = "assets/Resources/";

// The archive of the installed package, opened on first use.
ZipArchive* Package(BuiltInCache& cache) {
    const std::string& file = Paths::PackageFile();
    if (file.empty()) return nullptr;
    if (file != cache.packageFile) {
        // The name is recorded before the archive is opened, so a package that fails to open is
        // logged once and not tried again until the name changes.
        cache.packageFile = file;
        cache.package.reset();
        try {
            cache.package = std::make_unique<ZipArchive>(file);
        } catch (const ZipError& e) {
            EngineLog::Write(LogKind::Error, std::string("Built-in resources: ") + e.what());
        }
    }
    return cache.package.get();
}

struct Located {
    std::string key;                           // the file, or the package entry
    const ZipArchive::Entry* entry = nullptr;  // in the package
};

std::optional<Located> Locate(const std::string& path, BuiltInCache& cache) {
    const std::string& folder = Folder();
    // A set folder shuts the package out: a path missing from the folder is not looked for in the
    // archive.
    if (!folder.empty()) {
        for (std::string_view ext : detail::kAssetExtensions) {
            std::string file = folder + "/" + path;
            file += ext;
            std::error_code ec;
            // The overload with an error code gives false for a missing or unreadable path where
            // the other would throw.
            if (std::filesystem::is_regular_file(file, ec)) return Located{std::move(file)};
        }
        return std::nullopt;
    }
    ZipArchive* package = Package(cache);
    if (!package) return std::nullopt;
    for (std::string_view ext : detail::kAssetExtensions) {
        std::string name(kPackageFolder);
        name += path;
        name += ext;
        // "Config/Server" becomes the key "!/assets/Resources/Config/Server.config". The "!/" is
        // not part of the entry's name; the end of the key still carries the extension for
        // DecodeAsset.
        if (const ZipArchive::Entry* e = package->Find(name, false)) return Located{"!/" + name, e};
    }
    return std::nullopt;
}

std::optional<std::string> Read(const Located& at, BuiltInCache& cache) {
    if (!at.entry) return Files::Read(at.key);
    try {
        // The entry points into the archive held by the cache, so it must be read before Package()
        // swaps that archive for another. LoadNow does both steps in one call.
        std::vector<uint8_t> data = cache.package->Read(*at.entry);
        return std::string(data.begin(), data.end());
    } catch (const ZipError& e) {
        EngineLog::Write(LogKind::Error, std::string("Built-in resources: ") + e.what());
        return std::nullopt;
    }
}

Asset* LoadNow(const std::string& path, std::string& error) {
    World* world = World::Current();
    if (!world) throw std::logic_error("built-in resources need a world");
    // Checked before the path is joined to a folder or entry name, so a ".." segment never reaches
    // the file system.
    if (!detail::IsConfinedPath(path)) {
        error = "refused resource path \"" + path + "\"";
        return nullptr;
    }
    BuiltInCache& cache = world->Service<BuiltInCache>();
    // The key includes the extension found, so locating comes before the cache lookup. An asset
    // already loaded is therefore not returned once its file has gone.
    std::optional<Located> at = Locate(path, cache);
    if (!at) {
        error = "no built-in resource \"" + path + "\"";
        return nullptr;
    }
    if (auto it = cache.loaded.find(at->key); it != cache.loaded.end()) {
        // A null handle means the asset was destroyed since; fall through and read it again.
        if (Asset* a = it->second.get()) return a;
    }
    std::optional<std::string> bytes = Read(*at, cache);
    if (!bytes) {
        error = "built-in resource \"" + path + "\" cannot be read";
        EngineLog::Write(LogKind::Error, error);
        return nullptr;
    }
    std::string why;
    std::unique_ptr<Asset> asset = detail::DecodeAsset(at->key, std::move(*bytes), &why);
    if (!asset) {
        error = "built-in resource \"" + path + "\": " + why;
        EngineLog::Write(LogKind::Error, error);
        return nullptr;
    }
    Asset* raw = Assets::Adopt(std::move(asset));
    // Assignment, not insertion: the key may still hold the handle of a destroyed asset, which has
    // to be replaced.
    cache.loaded[at->key] = raw;
    return raw;
}

}  // namespace

void BuiltIns::SetFolder(std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // "data//" is kept as "data", because the lookups add their own slash. A lone "/" stays, as
    // stripping it would leave the empty string that selects the package.
    Folder() = std::move(folder);
}

const std::string& BuiltIns::folder() {
    return Folder();
}

Asset* BuiltIns::Load(std::string_view path, std::string* error) {
    std::string why;
    Asset* asset = LoadNow(std::string(path), why);
    // Written on success too, which clears text left from an earlier call.
    if (error) *error = why;
    return asset;
}

std::shared_ptr<AssetRequest> BuiltIns::LoadAsync(std::string_view path) {
    // The path is copied because the load runs later, when the caller's view may no longer be
    // valid.
    return AssetRequest::Start([path = std::string(path)](std::string& error) { return LoadNow(path, error); });
}

bool BuiltIns::CanServe(std::string_view path, std::string* why) {
    auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    const std::string& folder = Folder();
    if (!folder.empty()) {
        for (std::string_view ext : detail::kAssetExtensions) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(folder + "/" + std::string(path) + std::string(ext), ec))
                return true;
        }
        return fail("the folder " + folder + " holds no built-in resource \"" + std::string(path) + "\"");
    }
    const std::string& file = Paths::PackageFile();
    if (file.empty()) return fail("no package is set");
    try {
        // Opened for this call alone, so a broken package shows up here as a reason in `why` and
        // not as a log entry.
        const ZipArchive package(file);
        for (std::string_view ext : detail::kAssetExtensions) {
            const std::string name = std::string(kPackageFolder) + std::string(path) + std::string(ext);
            if (const ZipArchive::Entry* e = package.Find(name, false)) {
                package.Read(*e);  // checked against its CRC
                return true;
            }
        }
        return fail("the package " + file + " holds no built-in resource \"" + std::string(path) + "\"");
    } catch (const ZipError& e) {
        return fail(e.what());
    }
}

void BuiltIns::RegisterScene(const std::string& sceneName, std::string path) {
    World* world = World::Current();
    if (!world) throw std::logic_error("scenes need a world");
    world->RegisterScene(sceneName, [sceneName, path = std::move(path)] {
        std::string error;
        // Load leaves the error empty when the asset loaded but has another type, hence the
        // separate "is not a scene" text below.
        if (auto* scene = Load<SceneAsset>(path, &error)) {
            scene->Build();
        } else {
            EngineLog::Write(LogKind::Error, "Scene \"" + sceneName + "\" cannot be built: " +
                                                 (error.empty() ? "\"" + path + "\" is not a scene" : error));
        }
    });
}

}  // namespace Hostrun
