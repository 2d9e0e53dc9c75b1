/*
 * Runs table reads as routines on the module's actor and tracks them with one flag. Waking clears
 * the flag and reads the start-up tables; a language change clears it again and reads the language
 * table alone. Each of these reads ends in its own handler, which sets the flag.
 */
#include "framework/data/tables/AbstractTableModule.h"

#include "framework/core/actors/AbstractActor.h"
#include "framework/data/i18n/AutoTranslation.h"
#include "framework/core/events/EventSystem.h"
#include "framework/core/log/Log.h"
#include "framework/data/i18n/TDLanguage.h"
#include "framework/data/tables/TableMgr.h"
#include "platform/text/Text.h"

namespace Ostra {

void AbstractTableModule::OnComAwake() {
    // Has to come first: it fills the list that the read below works from.
    InitPreLoadTableMetaData();
    m_IsTableLoadFinish = false;
    actor()->StartRoutine(TableMgr::S().PreReadAll(Run<>(this, &AbstractTableModule::HandleTableLoadFinish)));
    EventSystem::S().Register(EngineEventID::OnLanguageChange,
                              OnEvent::Bind<&AbstractTableModule::OnLanguageSwitch>(this));
}

void AbstractTableModule::OnComDestroy() {
    // The delegate is built anew, so it must name the same method and object as in OnComAwake to
    // match that registration.
    EventSystem::S().UnRegister(EngineEventID::OnLanguageChange,
                                OnEvent::Bind<&AbstractTableModule::OnLanguageSwitch>(this));
}

void AbstractTableModule::HandleTableLoadFinish() {
    OnTableLoadFinish();
    m_IsTableLoadFinish = true;
}

void AbstractTableModule::OnLanguageSwitch(int32_t key, std::span<const Hostrun::Boxed> /*args*/) {
    SwitchLanguage(key);
}

void AbstractTableModule::SwitchLanguage(int32_t /*key*/) {
    m_IsTableLoadFinish = false;
    actor()->StartRoutine(TableMgr::S().ReadAll({*TDLanguageTable::GetLanguageMetaData()},
                                                Run<>(this, &AbstractTableModule::OnLanguageSwitchLoadFinish)));
}

void AbstractTableModule::OnLanguageSwitchLoadFinish() {
    m_IsTableLoadFinish = true;
    Log::i("OnLanguageSwitchLoadFinish.");
    AutoTranslation::ReTranslationAll();
    // Sent last, so listeners find the flag set and the texts already translated again.
    EventSystem::S().Send(EngineEventID::OnLanguageTableSwitchFinish);
}

void AbstractTableModule::ReloadTable(std::vector<TDTableMetaData> tables, Run<> callback) {
    // Leaves the flag alone; only the callback tells when these tables are in.
    actor()->StartRoutine(TableMgr::S().ReadAll(std::move(tables), std::move(callback)));
}

std::string AbstractTableModule::FormatTableName(std::string_view rawName, std::string_view key) {
    return Hostrun::Text::Format("{0}_{1}", rawName, key);
}

}  // namespace Ostra
