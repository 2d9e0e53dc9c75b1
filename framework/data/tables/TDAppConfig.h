#pragma once
// Other applications of the same publisher: the table "app_config". A row
// whose Value is "Android" or "Universal" names an application offered here
// by its bundle identifier; rows "<identifier>.<property>" hold its
// properties (version, name, desc, app_id, download_android, icon,
// preview_image; name and desc also per language prefix, "name_fr").
// Main thread.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/tables/TDTable.h"

namespace Ostra {

class TDAppConfig : public TDRow<TDAppConfig> {
public:
    const std::string& id() const { return m_Id; }
    const std::string& value() const { return m_Value; }

    const std::string& TableKey() const { return m_Id; }
    static std::span<const Column> Columns() {
        static constexpr Column columns[] = {{"Id", &TDAppConfig::m_Id}, {"Value", &TDAppConfig::m_Value}};
        return columns;
    }

private:
    std::string m_Id;
    std::string m_Value;
};

class TDAppConfigTable : public TDTable<TDAppConfigTable, TDAppConfig> {
public:
    static constexpr std::string_view TableName = "app_config";

    // One offered application. Each property is read from the current rows;
    // a missing row gives "" and the table's missing-key warning.
    class ConfigHandler {
    public:
        explicit ConfigHandler(std::string id) : identifier(std::move(id)) {}
        std::string identifier;

        std::string version() const { return Property("version"); }
        // The row for the current language prefix, else the plain one.
        std::string name() const { return LocalProperty("name"); }
        std::string desc() const { return LocalProperty("desc"); }
        std::string app_id() const { return Property("app_id"); }
        std::string download_url() const { return Property("download_android"); }
        std::string icon() const { return Property("icon"); }
        std::string preview_image() const { return Property("preview_image"); }

    private:
        std::string Property(std::string_view property) const;
        std::string LocalProperty(std::string_view property) const;
    };

    // Forgets the derived lists so they are built again from the current rows.
    static void Reset();
    // Once, while no list exists: one entry per offered application, in file
    // order.
    static void InitConfigHandlerList();
    static const std::vector<ConfigHandler>& GetConfigHandlerList();
    static const ConfigHandler* GetConfigHandler(std::string_view bundleID);
    // Once: the entries other than the running application.
    static const std::vector<ConfigHandler>& GetExtensionConfigList();
    // One of them at random; null when there is none.
    static const ConfigHandler* GetRandomExtensionConfig();

    // The running application's bundle identifier, which the extension list
    // leaves out. Set by the application at start-up.

private:
    static inline std::optional<std::vector<ConfigHandler>> m_ConfigHandlerList;
    static inline std::optional<std::vector<ConfigHandler>> m_ExtensionConfig;
};

}  // namespace Ostra
