/*
 * Derives a package's local paths and server addresses by plain joining. No separator is put after
 * the relative path, so a non-empty one has to end in "/" itself.
 */
#include "framework/data/update/ResPackage.h"

#include <algorithm>

#include "framework/data/config/ProjectPathConfig.h"
#include "platform/net/Url.h"
#include "framework/data/update/ResUpdateConfig.h"

namespace Ostra {

ResPackage::ResPackage(std::string packageName, std::string relativePath)
    : m_PackageName(std::move(packageName)), m_RelativePath(std::move(relativePath)) {}

std::string ResPackage::configFile() const {
    return m_RelativePath + m_PackageName + "/" + ProjectPathConfig::abConfigfileName();
}

const std::string& ResPackage::zipFileName() const {
    // Empty means not made yet: a made name holds at least ".zip". "ui/icons" becomes
    // "ui_icons.zip".
    if (m_ZipFileName.empty()) {
        m_ZipFileName = m_PackageName;
        std::replace(m_ZipFileName.begin(), m_ZipFileName.end(), '/', '_');
        m_ZipFileName += ".zip";
    }
    return m_ZipFileName;
}

std::string ResPackage::zipUrl() const {
    return ResUpdateConfig::ZIP_WEB_URL + Hostrun::Url::EncodePath(zipFileName());
}

std::string ResPackage::relativeLocalParentFolder() const {
    // The slash stays on: "ui/icons" gives the relative path plus "ui/", and a name without a
    // slash gives the relative path alone.
    const size_t slash = m_PackageName.rfind('/');
    return m_RelativePath +
           (slash == std::string::npos ? std::string() : m_PackageName.substr(0, slash + 1));
}

std::string ResPackage::GetABLocalRelativePath(std::string_view abName) const {
    return m_RelativePath + std::string(abName);
}

std::string ResPackage::GetAssetUrl(std::string_view path) {
    return ResUpdateConfig::RES_WEB_URL + Hostrun::Url::EncodePath(path);
}

}  // namespace Ostra
