#pragma once
// One downloadable resource package: a folder group of bundles with its own
// asset table, found locally and on the file server under the same relative
// path, and the bundles never to update.
//
// On the server (ResUpdateConfig::RES_WEB_URL): configFile() is the
// package's asset table, GetABLocalRelativePath(bundle) each bundle; the
// whole package zipped is ZIP_WEB_URL + zipFileName(). Names from a
// downloaded table are percent-encoded per segment in addresses.
#include <string>
#include <string_view>
#include <vector>

namespace Ostra {

class ResPackage {
  public:
    ResPackage(std::string packageName, std::string relativePath);

    const std::string& packageName() const { return m_PackageName; }
    const std::string& relativePath() const { return m_RelativePath; }
    const std::vector<std::string>& updateBlackList() const { return m_UpdateBlackList; }
    void updateBlackList(std::vector<std::string> names) { m_UpdateBlackList = std::move(names); }

    // relativePath + packageName + "/" + the asset table's file name.
    std::string configFile() const;
    // packageName with "/" turned into "_", then ".zip".
    const std::string& zipFileName() const;
    std::string zipUrl() const;
    // relativePath + packageName up to and including its last "/".
    std::string relativeLocalParentFolder() const;
    std::string relativeLocalPackageFolder() const { return m_RelativePath + m_PackageName; }
    std::string GetABLocalRelativePath(std::string_view abName) const;
    // RES_WEB_URL + the path, percent-encoded per segment.
    static std::string GetAssetUrl(std::string_view path);

  private:
    std::string m_PackageName;
    std::string m_RelativePath;
    mutable std::string m_ZipFileName;  // made on first use
    std::vector<std::string> m_UpdateBlackList;
};

}  // namespace Ostra
