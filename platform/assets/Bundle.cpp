/*
 * Opens a zip archive as an asset that in turn loads the assets inside it. The constructor builds
 * a case-folded index of the entries, FindEntry searches it, and LoadAsset reads, decodes and
 * remembers the result. Index and loaded map both rest on pointers into the archive or the index,
 * so the archive is closed only in Unload, just before the bundle is destroyed. Work that runs
 * later, such as asynchronous loads and scene builders, holds a Handle to the bundle and copes
 * with it being gone.
 */
#include "platform/assets/Bundle.h"

#include "platform/assets/AssetDecode.h"
#include "platform/log/EngineLog.h"
#include "platform/assets/Template.h"
#include "platform/scene/World.h"
#include "platform/io/ZipArchive.h"

namespace Hostrun {

struct Bundle::Entry {
    // Points into the archive's entry list, so it is valid only while zip_ is open.
    const ZipArchive::Entry* zip;
    std::string folded;      // whole name
    std::string foldedPath;  // without extension
    std::string foldedBase;  // file name without extension
};

namespace {

// Folds A to Z only and leaves other bytes as they are, so the result does not depend on the
// locale and UTF-8 names stay intact.
std::string Fold(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view WithoutExtension(std::string_view path) {
    // The extension includes its dot: "ui/Main.template" has 16 characters, less 9 leaves
    // "ui/Main".
    return path.substr(0, path.size() - detail::AssetExtension(path).size());
}

}  // namespace

Bundle::Bundle(std::string file, std::unique_ptr<ZipArchive> zip) : file_(std::move(file)), zip_(std::move(zip)) {
    // Reads file_ because the parameter has been moved from. Without a slash rfind gives npos, and
    // npos + 1 is 0, so the whole name is kept.
    SetName(file_.substr(file_.rfind('/') + 1));
    for (const ZipArchive::Entry& e : zip_->entries()) {
        if (e.IsFolder()) continue;
        if (!detail::IsConfinedPath(e.name)) {
            EngineLog::Write(LogKind::Warning, "Bundle " + file_ + ": entry \"" + e.name + "\" refused");
            continue;
        }
        // Entries are added only here. The vector must not grow later, as loaded_ is keyed by the
        // addresses of its elements.
        entries_.push_back({&e, Fold(e.name), Fold(WithoutExtension(e.name)), Fold(detail::AssetBaseName(e.name))});
        names_.push_back(e.name);
    }
}

Bundle::~Bundle() = default;

namespace {

// A bundle file, or a bundle stored in an archive named "<archive>/!/<entry>"
// (the installed package); the entry name is matched ignoring letter case.
std::unique_ptr<ZipArchive> OpenZip(const std::string& path) {
    const size_t bang = path.find("/!/");
    // "pkg.zip/!/a/b.bundle" splits at 7 into the archive "pkg.zip" and, three characters on, the
    // entry "a/b.bundle". A path without the marker is opened as a file.
    if (bang == std::string::npos) return std::make_unique<ZipArchive>(path);
    ZipArchive outer(path.substr(0, bang));
    const std::string entryName = path.substr(bang + 3);
    const ZipArchive::Entry* entry = outer.Find(entryName, false);
    // The exact spelling goes first, so it wins over an entry that differs only in letter case.
    if (!entry) entry = outer.Find(entryName, true);
    if (!entry) throw ZipError("no " + entryName + " in " + outer.fileName());
    // The inner archive is given the entry's bytes, as the outer one closes on return.
    return std::make_unique<ZipArchive>(path, outer.Read(*entry));
}

}  // namespace

Bundle* Bundle::Open(const std::string& file, std::string* error) {
    std::unique_ptr<ZipArchive> zip;
    try {
        zip = OpenZip(file);
    } catch (const ZipError& e) {
        if (error) *error = e.what();
        return nullptr;
    }
    // The constructor is private, which rules out make_unique. Assets owns the bundle from here
    // on; the pointer returned is only a view.
    auto* bundle = static_cast<Bundle*>(Assets::Adopt(std::unique_ptr<Asset>(new Bundle(file, std::move(zip)))));
    bundle->RegisterScenes();
    return bundle;
}

std::shared_ptr<AssetRequest> Bundle::OpenAsync(const std::string& file) {
    return AssetRequest::Start([file](std::string& error) -> Asset* { return Open(file, &error); });
}

const Bundle::Entry* Bundle::FindEntry(std::string_view name) const {
    const std::string folded = Fold(name);
    // One full pass for each form of the name, so a closer form wins over archive order. With
    // "a/x.txt" stored before "x.txt", "x" finds the second: its path matches in the second pass,
    // before base names are compared.
    for (auto member : {&Entry::folded, &Entry::foldedPath, &Entry::foldedBase})
        for (const Entry& e : entries_)
            if (e.*member == folded) return &e;
    return nullptr;
}

Asset* Bundle::LoadAsset(std::string_view name, std::string* error) {
    // Only content that cannot be read or decoded is logged; a missing name is left to the caller,
    // who may just be probing.
    auto fail = [&](std::string why, bool log) -> Asset* {
        if (log) EngineLog::Write(LogKind::Error, why);
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (!zip_) return fail("bundle " + file_ + " is unloaded", false);
    const Entry* entry = FindEntry(name);
    if (!entry) return fail("no asset \"" + std::string(name) + "\" in bundle " + file_, false);
    if (auto it = loaded_.find(entry); it != loaded_.end()) {
        if (Asset* a = it->second.get()) return a;
    }
    std::string bytes;
    try {
        std::vector<uint8_t> data = zip_->Read(*entry->zip);
        bytes.assign(data.begin(), data.end());
    } catch (const ZipError& e) {
        return fail("bundle " + file_ + ": " + e.what(), true);
    }
    std::string why;
    std::unique_ptr<Asset> asset = detail::DecodeAsset(entry->zip->name, std::move(bytes), &why);
    if (!asset) return fail("bundle " + file_ + ", \"" + entry->zip->name + "\": " + why, true);
    Asset* raw = Assets::Adopt(std::move(asset));
    // Replaces the handle left by an asset destroyed since its last load.
    loaded_[entry] = raw;
    return raw;
}

std::shared_ptr<AssetRequest> Bundle::LoadAssetAsync(std::string_view name) {
    // Holds a handle and a copy of the name, as both the bundle and the caller's string may be
    // gone when the request completes.
    return AssetRequest::Start([self = Handle<Bundle>(this), name = std::string(name)](std::string& error) -> Asset* {
        Bundle* bundle = self.get();
        if (!bundle) {
            error = "the bundle was unloaded";
            return nullptr;
        }
        return bundle->LoadAsset(name, &error);
    });
}

void Bundle::Unload(bool destroyLoadedAssets) {
    if (!zip_) return;
    if (destroyLoadedAssets)
        for (auto& [entry, asset] : loaded_) Assets::Destroy(asset.get());
    loaded_.clear();
    // The loaded assets were decoded from bytes read out of the archive, so those that are kept do
    // not need it open.
    zip_.reset();
    Assets::Destroy(this);  // last: frees this bundle
}

void Bundle::RegisterScenes() {
    World* world = World::Current();
    for (const Entry& e : entries_) {
        if (detail::AssetExtension(e.zip->name) != ".scene") continue;
        std::string sceneName(detail::AssetBaseName(e.zip->name));
        // The registration stays with the world after the bundle goes, so the builder captures
        // copies and a handle, never a reference to an entry. It asks by the full entry name,
        // which FindEntry compares first.
        world->RegisterScene(sceneName, [self = Handle<Bundle>(this), sceneName, entryName = e.zip->name] {
            std::string error;
            SceneAsset* scene = self ? self->LoadAsset<SceneAsset>(entryName, &error) : nullptr;
            if (scene) {
                scene->Build();
            } else {
                EngineLog::Write(LogKind::Error, "Scene \"" + sceneName + "\" cannot be built: " +
                                                     (self ? error : std::string("its bundle is unloaded")));
            }
        });
    }
}

}  // namespace Hostrun
