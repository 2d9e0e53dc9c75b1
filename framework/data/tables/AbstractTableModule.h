#pragma once
// A module that loads the application's start-up tables when it wakes and
// reads the language table again when the language changes. A subclass names
// its tables in InitPreLoadTableMetaData and hears of the end in
// OnTableLoadFinish. The routines run on the module's actor.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/actors/AbstractModule.h"
#include "platform/scene/Boxed.h"
#include "framework/core/events/Run.h"
#include "framework/data/tables/TDTableMetaData.h"

namespace Ostra {

class AbstractTableModule : public AbstractModule {
public:
    bool isTableLoadFinish() const { return m_IsTableLoadFinish; }

    // Empty hooks: the end of the start-up load (before the flag is set), and
    // the place to fill TableConfig::preLoadTableArray.
    virtual void OnTableLoadFinish() {}
    virtual void InitPreLoadTableMetaData() {}

    void HandleTableLoadFinish();
    void OnLanguageSwitch(int32_t key, std::span<const Hostrun::Boxed> args);
    // Reads the language table of the current prefix; `key` is not used.
    void SwitchLanguage(int32_t key);
    void OnLanguageSwitchLoadFinish();
    void ReloadTable(std::vector<TDTableMetaData> tables, Run<> callback);
    // "{0}_{1}"
    static std::string FormatTableName(std::string_view rawName, std::string_view key);

protected:
    void OnComAwake() override;
    // Stops listening: the bus must not call a module that is gone.
    void OnComDestroy() override;

private:
    bool m_IsTableLoadFinish = false;
};

}  // namespace Ostra
