#pragma once
// Where the other assets, the UI root template, the asset bundles and the
// tables live: a configuration asset among the built-in resources,
// "Config/ProjectConfig.config", with "Config/DefaultProjectConfig.config"
// as its fallback. Its JSON object names the type and any of the fields
// below by their member names:
//   {"type": "ProjectPathConfig", "m_ABRelativePath": "Assets/", ...}
// A missing field keeps the value of a new asset. Main thread only.
#include <string>
#include <string_view>

#include "platform/assets/Asset.h"
#include "platform/scene/Object.h"

namespace Ostra {

class ProjectPathConfig final : public Hostrun::ConfigAsset {
  public:
    static constexpr std::string_view PROJECT_CONFIG_PATH = "Resources/Config/ProjectConfig";
    static constexpr std::string_view DEFAULT_PROJECT_CONFIG_PATH =
        "Resources/Config/DefaultProjectConfig";
    static constexpr std::string_view DEFAULT_APP_CONFIG_PATH = "Resources/Config/DefaultAppConfig";
    static constexpr std::string_view DEFAULT_TABLE_EXPORT_PATH = "StreamingAssets/config";

    // The loaded asset, loaded on first use. With neither asset loadable
    // (or no world) an error is logged and the values of a new asset serve;
    // the next world tries the files again.
    static ProjectPathConfig* S();
    static ProjectPathConfig* LoadInstance();
    // Unloads the asset and forgets it; the next S loads again.
    static void Reset();

    // The path without its first ten characters (the leading "Resources/").
    static std::string ResourcesPath2Path(std::string_view path);

    static const std::string& appConfigPath() { return S()->m_AppConfigPath; }
    static const std::string& uiRootPath() { return S()->m_UIRootPath; }
    static const std::string& tableFolder() { return S()->m_TableFolder; }
    static const std::string& abRelativePath() { return S()->m_ABRelativePath; }
    static const std::string& abConfigfileName() { return S()->m_ExportABConfigFile; }
    static const std::string& buildProtoCSharpWinShell() { return S()->m_BuildProtoCSharpWinShell; }
    static const std::string& buildCSharpWinShell() { return S()->m_BuildCSharpWinShell; }
    static const std::string& buildTxtDataWinShell() { return S()->m_BuildTxtDataWinShell; }
    static const std::string& buildLrgDataWinShell() { return S()->m_BuildLrgDataWinShell; }
    static const std::string& buildCSharpLinuxShell() { return S()->m_BuildCSharpLinuxShell; }
    static const std::string& buildTxtDataLinuxShell() { return S()->m_BuildTxtDataLinuxShell; }
    static const std::string& buildTxtDataUnixShell() { return S()->m_BuildTxtDataUnixShell; }
    static const std::string& buildLrgDataLinuxShell() { return S()->m_BuildLrgDataLinuxShell; }

    // "StreamingAssets/" + the bundle folder.
    static std::string exportRootFolder();
    // The installed-data folder + the bundle folder.
    static std::string absExportRootFolder();
    // The folder of the installed package + the tools folder.
    static std::string projectToolsFolder();

    // Where the bundle `name` is read from: the downloaded copy when there is
    // one, else the installed one. Bundle names come from the asset table,
    // which may be downloaded: a name that is empty, absolute or holds a ".."
    // segment is refused (logged) and gives "".
    static std::string AssetBundleName2Url(std::string_view name);
    // Where a downloaded bundle is stored; "" for a refused name.
    static std::string AssetBundleName2ExterUrl(std::string_view name);
    // The url without any occurrence of installed-data folder + bundle folder.
    static std::string AssetBundleUrl2Name(std::string_view url);

    void Read(const nlohmann::json& fields) override;

    std::string m_AppConfigPath = "Resources/Config/AppConfig";
    std::string m_UIRootPath = "Resources/UI/UIRoot";
    std::string m_ABRelativePath = "Assets/";
    std::string m_ExportABConfigFile = "asset_bindle_config.bin";
    std::string m_TableFolder = "config/";
    std::string m_BuildProtoCSharpWinShell = "proto/output_proto_csharp.bat";
    std::string m_BuildCSharpWinShell = "table/output_code_csharp.bat";
    std::string m_BuildTxtDataWinShell = "table/output_txt.bat";
    std::string m_BuildLrgDataWinShell = "table/output_xc.bat";
    std::string m_BuildCSharpLinuxShell = "table/output_code_csharp.sh";
    std::string m_BuildTxtDataLinuxShell = "table/output_txt.sh";
    std::string m_BuildTxtDataUnixShell = "table/output_txt_unix.sh";
    std::string m_BuildLrgDataLinuxShell = "table/output_xc.sh";
    std::string m_ProjectToolsFolder = "/../../../Tools/";

  private:
    static inline Hostrun::Handle<ProjectPathConfig> s_Instance;
};

}  // namespace Ostra
