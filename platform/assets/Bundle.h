#pragma once
// Asset bundles: zip files whose entries are assets (kinds by extension, as in
// Asset.h). Entry names that are absolute or hold a ".." segment are refused
// when the bundle opens: they are neither listed nor loadable.
//
// A bundle's ".scene" entries become loadable scenes, named after the entry's
// file without extension, while the bundle is open (World::LoadScene).
//
// The bundle is an asset itself; Unload destroys it, so keep a Handle<Bundle>.
// Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/assets/AssetRequest.h"

namespace Hostrun {

class ZipArchive;

class Bundle final : public Asset {
public:
    // The bundle in `file`, or null with the reason in `error`. A bundle
    // inside an archive (the installed package) is named
    // "<archive>/!/<entry>" and read into memory.
    static Bundle* Open(const std::string& file, std::string* error = nullptr);
    // Completes between frames with the bundle as its asset (null on failure).
    static std::shared_ptr<AssetRequest> OpenAsync(const std::string& file);

    ~Bundle() override;

    const std::string& file() const { return file_; }
    bool isOpen() const { return zip_ != nullptr; }
    // Entry names of its assets as stored, in archive order.
    const std::vector<std::string>& assetNames() const { return names_; }
    bool Contains(std::string_view name) const { return FindEntry(name) != nullptr; }

    // An asset by entry name ("ui/MainPanel.template"), by entry name without
    // extension ("ui/MainPanel") or by file name without extension
    // ("MainPanel"), ignoring letter case; the first match in archive order.
    // Loading it again gives the same asset while it lives.
    Asset* LoadAsset(std::string_view name, std::string* error = nullptr);
    template <class T>
    T* LoadAsset(std::string_view name, std::string* error = nullptr) {
        return dynamic_cast<T*>(LoadAsset(name, error));
    }
    // Completes between frames; null asset when the name is missing or the
    // bundle was unloaded meanwhile.
    std::shared_ptr<AssetRequest> LoadAssetAsync(std::string_view name);

    // Closes the bundle and destroys it. With `destroyLoadedAssets` every
    // asset loaded from it is destroyed too; without, they live on as assets
    // of their own.
    void Unload(bool destroyLoadedAssets);

private:
    struct Entry;
    Bundle(std::string file, std::unique_ptr<ZipArchive> zip);
    const Entry* FindEntry(std::string_view name) const;
    void RegisterScenes();

    std::string file_;
    std::unique_ptr<ZipArchive> zip_;
    std::vector<Entry> entries_;
    std::vector<std::string> names_;
    std::unordered_map<const Entry*, Handle<Asset>> loaded_;
};

}  // namespace Hostrun
