/*
 * Finds applications in the config table and reads their settings, which are rows keyed by the
 * application's identifier, a dot and the property name. Rows valued "Android" or "Universal"
 * supply the identifiers. Both handler lists are built on first use and kept until Reset.
 */
#include "framework/data/tables/TDAppConfig.h"

#include "platform/device/Device.h"
#include "framework/data/i18n/I18Mgr.h"
#include "framework/core/math/RandomHelper.h"

namespace Ostra {

std::string TDAppConfigTable::ConfigHandler::Property(std::string_view property) const {
    const TDAppConfig* row = TDAppConfigTable::GetData(identifier + "." + std::string(property));
    return row ? row->value() : std::string();
}

// For property "name" and prefix "en" tries "name_en", then "name"; a localized row wins even when
// its value is empty.
std::string TDAppConfigTable::ConfigHandler::LocalProperty(std::string_view property) const {
    const std::string local = std::string(property) + "_" + I18Mgr::S().langugePrefix().value_or("");
    if (const TDAppConfig* row = TDAppConfigTable::GetData(identifier + "." + local)) return row->value();
    return Property(property);
}

// Drops both lists together, since the second is copied from the first; pointers and references
// handed out earlier then dangle.
void TDAppConfigTable::Reset() {
    m_ConfigHandlerList.reset();
    m_ExtensionConfig.reset();
}

void TDAppConfigTable::InitConfigHandlerList() {
    // A list built empty also counts as built, so rows are not scanned again.
    if (m_ConfigHandlerList) return;
    auto& list = m_ConfigHandlerList.emplace();
    for (const auto& row : dataList())
        if (row->value() == "Android" || row->value() == "Universal") list.emplace_back(row->id());
}

const std::vector<TDAppConfigTable::ConfigHandler>& TDAppConfigTable::GetConfigHandlerList() {
    InitConfigHandlerList();
    return *m_ConfigHandlerList;
}

const TDAppConfigTable::ConfigHandler* TDAppConfigTable::GetConfigHandler(std::string_view bundleID) {
    for (const ConfigHandler& h : GetConfigHandlerList())
        if (h.identifier == bundleID) return &h;
    return nullptr;
}

// Every handler except the running application's own.
const std::vector<TDAppConfigTable::ConfigHandler>& TDAppConfigTable::GetExtensionConfigList() {
    if (!m_ExtensionConfig) {
        auto& list = m_ExtensionConfig.emplace();
        const std::string running = Hostrun::Device::applicationIdentifier();
        for (const ConfigHandler& h : GetConfigHandlerList())
            if (h.identifier != running) list.push_back(h);
    }
    return *m_ExtensionConfig;
}

const TDAppConfigTable::ConfigHandler* TDAppConfigTable::GetRandomExtensionConfig() {
    const auto& list = GetExtensionConfigList();
    // With no other application there is no element to index.
    if (list.empty()) return nullptr;
    return &list[static_cast<size_t>(RandomHelper::Range(0, static_cast<int32_t>(list.size())))];
}

}  // namespace Ostra
