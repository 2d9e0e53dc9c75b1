/*
 * Loads the project's path settings and builds bundle, export and tool paths from them. The static
 * getters go through S, which returns the asset held in s_Instance or has LoadInstance try the
 * configured file, then the default file, then a new object. Bundle names are checked before they
 * are joined to a folder, and a refused one gives an empty string. Reset drops the held asset, so
 * strings obtained by reference from the getters must not be kept across it.
 */
#include "framework/data/config/ProjectPathConfig.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/assets/BuiltIns.h"
#include "framework/core/files/FilePath.h"
#include "framework/core/log/Log.h"
#include "platform/io/Paths.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

namespace Ostra {

namespace {

// Inside its folder: not empty, not absolute, no ".." segment.
bool IsConfinedName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    size_t start = 0;
    // Walks the segments between slashes of either kind: "ui/../x" gives "ui", then ".." at index
    // 3, and is refused. When a name ends in a slash, start equals the size and one last empty
    // segment is examined; the next step moves past the end and stops the loop.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

bool CheckBundleName(std::string_view name) {
    if (IsConfinedName(name)) return true;
    Log::e("Refused asset bundle name \"" + std::string(name) + "\"");
    return false;
}

}  // namespace

ProjectPathConfig* ProjectPathConfig::S() {
    if (ProjectPathConfig* config = s_Instance.get()) return config;
    return LoadInstance();
}

ProjectPathConfig* ProjectPathConfig::LoadInstance() {
    // This object is not stored in s_Instance, so a later call with a world present still tries
    // the files.
    if (!Hostrun::World::Current()) {
        // Built-in resources need a world; answer with the values of a new asset.
        Log::e("Not Find Default Project Config File!");
        static ProjectPathConfig builtIn;
        return &builtIn;
    }
    // The file names its class in "type", so the class is registered before the first Load.
    Hostrun::Registry<Hostrun::ConfigAsset>::Global().Add<ProjectPathConfig>();
    auto* config =
        Hostrun::BuiltIns::Load<ProjectPathConfig>(ResourcesPath2Path(PROJECT_CONFIG_PATH));
    if (!config) {
        Log::w("Not Find Project Config File, Try Load Default Config.");
        config = Hostrun::BuiltIns::Load<ProjectPathConfig>(
            ResourcesPath2Path(DEFAULT_PROJECT_CONFIG_PATH));
    }
    if (!config) {
        // The build ships the default asset; without it the program still runs.
        Log::e("Not Find Default Project Config File!");
        // Adopt takes over ownership; s_Instance is only a handle. Storing the new object below
        // also keeps later calls from repeating the failed loads and their log lines.
        config = static_cast<ProjectPathConfig*>(
            Hostrun::Assets::Adopt(std::make_unique<ProjectPathConfig>()));
    }
    s_Instance = config;
    return config;
}

void ProjectPathConfig::Reset() {
    if (ProjectPathConfig* config = s_Instance.get()) Hostrun::Assets::Destroy(config);
    s_Instance.Reset();
}

std::string ProjectPathConfig::ResourcesPath2Path(std::string_view path) {
    // "Resources/UI/UIRoot" becomes "UI/UIRoot". A path of ten characters or fewer gives an empty
    // string, which also keeps substr within its range.
    return path.size() > 10 ? std::string(path.substr(10)) : std::string();
}

std::string ProjectPathConfig::exportRootFolder() {
    return "StreamingAssets/" + abRelativePath();
}

std::string ProjectPathConfig::absExportRootFolder() {
    return FilePath::streamingAssetsPath() + abRelativePath();
}

std::string ProjectPathConfig::projectToolsFolder() {
    std::string folder =
        std::filesystem::path(Hostrun::Paths::PackageFile()).parent_path().string();
    // parent_path ends without a slash, so the tools folder has to begin with one, as its default
    // does.
    return folder + S()->m_ProjectToolsFolder;
}

std::string ProjectPathConfig::AssetBundleName2Url(std::string_view name) {
    if (!CheckBundleName(name)) return {};
    return FilePath::GetResPathInPersistentOrStream(abRelativePath() + std::string(name));
}

std::string ProjectPathConfig::AssetBundleName2ExterUrl(std::string_view name) {
    if (!CheckBundleName(name)) return {};
    return FilePath::persistentDataPath4Res() + abRelativePath() + std::string(name);
}

std::string ProjectPathConfig::AssetBundleUrl2Name(std::string_view url) {
    const std::string root = absExportRootFolder();
    std::string name(url);
    // An empty root would be found at every position and erase nothing, so the loop below would
    // never end.
    if (root.empty()) return name;
    // The search resumes at the same index because erasing moves the remaining text there.
    for (size_t at = name.find(root); at != std::string::npos; at = name.find(root, at))
        name.erase(at, root.size());
    return name;
}

void ProjectPathConfig::Read(const nlohmann::json& j) {
    // Each field passes its current value as the fallback, so a missing key changes nothing. A key
    // whose value has the wrong type throws.
    m_AppConfigPath = j.value("m_AppConfigPath", m_AppConfigPath);
    m_UIRootPath = j.value("m_UIRootPath", m_UIRootPath);
    m_ABRelativePath = j.value("m_ABRelativePath", m_ABRelativePath);
    m_ExportABConfigFile = j.value("m_ExportABConfigFile", m_ExportABConfigFile);
    m_TableFolder = j.value("m_TableFolder", m_TableFolder);
    m_BuildProtoCSharpWinShell = j.value("m_BuildProtoCSharpWinShell", m_BuildProtoCSharpWinShell);
    m_BuildCSharpWinShell = j.value("m_BuildCSharpWinShell", m_BuildCSharpWinShell);
    m_BuildTxtDataWinShell = j.value("m_BuildTxtDataWinShell", m_BuildTxtDataWinShell);
    m_BuildLrgDataWinShell = j.value("m_BuildLrgDataWinShell", m_BuildLrgDataWinShell);
    m_BuildCSharpLinuxShell = j.value("m_BuildCSharpLinuxShell", m_BuildCSharpLinuxShell);
    m_BuildTxtDataLinuxShell = j.value("m_BuildTxtDataLinuxShell", m_BuildTxtDataLinuxShell);
    m_BuildTxtDataUnixShell = j.value("m_BuildTxtDataUnixShell", m_BuildTxtDataUnixShell);
    m_BuildLrgDataLinuxShell = j.value("m_BuildLrgDataLinuxShell", m_BuildLrgDataLinuxShell);
    m_ProjectToolsFolder = j.value("m_ProjectToolsFolder", m_ProjectToolsFolder);
}

}  // namespace Ostra
