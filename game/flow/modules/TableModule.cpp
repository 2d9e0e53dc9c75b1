/*
 * Builds the list of start-up tables, gives it to the table reader through static arrays in
 * TableConfig and tracks when the load is done. On awake the module fills both arrays, lowers its
 * finish flag and starts the read as a routine on its actor; the completion callback builds the
 * constant index and raises the flag. A language switch takes a shorter path: it lowers the same
 * flag, reads one table passed directly to the reader, then raises the flag and sends an event.
 * Code that needs table rows has to wait for the flag.
 */
#include "game/flow/modules/TableModule.h"

#include "framework/core/actors/AbstractActor.h"
#include "framework/core/events/EventSystem.h"
#include "framework/data/i18n/TDLanguage.h"
#include "game/flow/ids/EventID.h"
#include "framework/core/log/Log.h"
#include "game/flow/modules/ConstType.h"
#include "framework/data/tables/TDAppConfig.h"
#include "framework/data/tables/TDConst.h"
#include "game/flow/tables/TDLevelConfig.h"
#include "framework/data/tables/TDRemoteConfig.h"
#include "game/flow/tables/TDShape.h"
#include "game/flow/tables/TDSoldiersConfig.h"
#include "game/flow/tables/TDStage.h"
#include "game/flow/tables/TDUpgradeConfig.h"
#include "framework/data/tables/TableConfig.h"
#include "framework/data/tables/TableMgr.h"
#include "platform/text/Text.h"
#include "game/flow/tutorial/TutorialSeam.h"
#include "services/platform/social/TDSocialAdapter.h"

namespace Tambro::Game {

namespace {

// A table whose class is not built yet, or belongs to a library above this
// one that did not install it: its file is read and its header checked (a
// missing or broken file is reported as any table's is), and its rows are
// kept nowhere. The tutorial's own tables replace theirs.
Ostra::TDTableMetaData PendingTable(std::string name) {
    // An installed tutorial is asked first, and a table of the same name is returned with its own
    // parser. With no tutorial, or no matching name, the check-only parser below is used, so the
    // name stays in the list either way.
    if (ITutorialSeam* tutorial = ITutorialSeam::Installed())
        for (Ostra::TDTableMetaData& table : tutorial->Tables())
            if (table.tableName() == name) return table;
    // The path is computed while the lambda is being built and is stored in it, so it is ready
    // before name is moved away in the return statement.
    Ostra::DTableOnParse parse([path = Ostra::TableHelper::GetTableFilePath(name)](const Ostra::TableBytes& bytes) {
        Ostra::DataStreamReader reader(bytes, path);
        (void)reader.GetRowCount();
    });
    return Ostra::TDTableMetaData(std::move(parse), std::move(name));
}

}  // namespace

std::vector<Ostra::TDTableMetaData> TableModule::PreLoadTables() {
    return {
        Ostra::TDConstTable::metaData(),
        *Ostra::TDLanguageTable::GetLanguageMetaData(),
        PendingTable("guide"),
        PendingTable("guide_step"),
        Ostra::TDSocialAdapterTable::metaData(),
        PendingTable("ad_config"),
        PendingTable("ad_placement"),
        PendingTable("ad_native_view"),
        Ostra::TDAppConfigTable::metaData(),
        Ostra::TDRemoteConfigTable::metaData(),
        PendingTable("ad_config_applovinMax"),
        PendingTable("TestGuideConfig"),
        TDLevelConfigTable::metaData(),
        TDSoldiersConfigTable::metaData(),
        TDUpgradeAtkConfigTable::metaData(),
        TDUpgradeHpConfigTable::metaData(),
        TDUpgradeMaxConfigTable::metaData(),
        TDStageTable::metaData(),
        TDShapeTable::metaData(),
    };
}

void TableModule::OnComAwake() {
    // PreReadAll is given no list, so both arrays must be set before the routine starts.
    InitPreLoadTableMetaData();
    InitDelayLoadTableMetaData();
    m_IsTableLoadFinish = false;
    actor()->StartRoutine(Ostra::TableMgr::S().PreReadAll(Ostra::Run<>(this, &TableModule::OnTableLoadFinish)));
}

// Assigning the whole array replaces what an earlier call left, so a second awake does not list
// the tables twice.
void TableModule::InitPreLoadTableMetaData() { Ostra::TableConfig::preLoadTableArray = PreLoadTables(); }

void TableModule::InitDelayLoadTableMetaData() { Ostra::TableConfig::delayLoadTableArray.clear(); }

void TableModule::OnTableLoadFinish() {
    // The index is built before the flag goes up, so code that sees isTableLoadFinish true can
    // already use the constant arrays.
    Ostra::TDConstTable::InitArrays(kConstTypeMembers);
    m_IsTableLoadFinish = true;
}

void TableModule::SwitchLanguage(std::string_view key) {
    // The flag is shared with the start-up load, so isTableLoadFinish reads false again until the
    // language table is in.
    m_IsTableLoadFinish = false;
    // The metadata is built by hand because the table name depends on the key: "language" and "en"
    // give "language_en". The parser is the ordinary language parser.
    Ostra::TDTableMetaData language(Ostra::DTableOnParse(&Ostra::TDLanguageTable::Parse),
                                    FormatTableName(Ostra::TDLanguageTable::TableName, key));
    actor()->StartRoutine(Ostra::TableMgr::S().ReadAll({std::move(language)},
                                                       Ostra::Run<>(this, &TableModule::OnLanguageSwitchLoadFinish)));
}

void TableModule::OnLanguageSwitchLoadFinish() {
    // Raised before the event is sent, so a listener that checks isTableLoadFinish in its handler
    // finds it true.
    m_IsTableLoadFinish = true;
    Ostra::Log::i("OnLanguageSwitchLoadFinish.");
    Ostra::EventSystem::S().Send(EventID::OnLanguageTableSwitchFinish);
}

std::string TableModule::FormatTableName(std::string_view rawName, std::string_view key) {
    return Hostrun::Text::Format("{0}_{1}", rawName, key);
}

}  // namespace Tambro::Game
