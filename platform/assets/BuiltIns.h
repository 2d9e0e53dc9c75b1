#pragma once
// Built-in resources: assets shipped with the program, loaded by path without
// extension ("Config/AppConfig" finds "Config/AppConfig.config"; the
// extensions tried, in order, are in AssetDecode.h). They are read from a
// folder on disk when one is set, else from the "assets/Resources/" entries
// of the installed package (Paths::PackageFile()). Names are case-sensitive;
// absolute paths and ".." segments are refused.
//
// A path loads once per world: later loads give the same asset until it is
// unloaded or destroyed. Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/Asset.h"
#include "platform/assets/AssetRequest.h"

namespace Hostrun {

struct BuiltIns {
    // The folder read from; empty to read from the package.
    static void SetFolder(std::string folder);
    static const std::string& folder();

    // The asset, or null with the reason in `error` (nothing at that path, a
    // refused path, or a file that is not what its extension says; the last
    // is also logged).
    static Asset* Load(std::string_view path, std::string* error = nullptr);
    template <class T>
    static T* Load(std::string_view path, std::string* error = nullptr) {
        return dynamic_cast<T*>(Load(path, error));
    }
    // Completes between frames; its asset is null when the load failed.
    static std::shared_ptr<AssetRequest> LoadAsync(std::string_view path);
    // Destroys one loaded asset; the next load reads it again.
    static void Unload(Asset* asset) { Assets::Destroy(asset); }

    // Whether built-ins can be read at all, with `path` among them reading
    // whole: the package opens as a zip archive (or the folder holds the
    // file) and the entry's data is sound. False with the reason, naming the
    // package, in `why`. Needs no world: an application asks before it starts.
    static bool CanServe(std::string_view path, std::string* why);

    // Lets World::LoadScene(sceneName) build the scene asset at `path`.
    static void RegisterScene(const std::string& sceneName, std::string path);
};

}  // namespace Hostrun
