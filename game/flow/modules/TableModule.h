#pragma once
// The game's table module: when added to the game manager it hands the
// table reader the tables read at start-up and reads them on the reader's
// worker thread; isTableLoadFinish turns true on the main thread once they
// are all parsed and the constant table's index is built. A table that is
// not in the list is never read.
//
// Tables whose classes come with later subsystems (the ad tables)
// are in the list all the same: their files are read and checked like any
// table, and their rows kept nowhere until their classes exist. The guide and
// popup-hint tables are read into their classes when the tutorial is
// installed (ITutorialSeam), else checked the same way. The module does not
// listen to language changes. Main thread only.
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/actors/AbstractModule.h"
#include "framework/data/tables/TDTableMetaData.h"

namespace Tambro::Game {

class TableModule : public Ostra::AbstractModule {
public:
    bool isTableLoadFinish() const { return m_IsTableLoadFinish; }

    // The 19 start-up tables, in the order the reader gets them.
    static std::vector<Ostra::TDTableMetaData> PreLoadTables();
    void InitPreLoadTableMetaData();
    // Nothing is read later on demand.
    void InitDelayLoadTableMetaData();
    // The constant index, then the flag.
    void OnTableLoadFinish();

    // Reads "language_<key>" alone again (no caller).
    void SwitchLanguage(std::string_view key);
    void OnLanguageSwitchLoadFinish();
    // "{0}_{1}"
    static std::string FormatTableName(std::string_view rawName, std::string_view key);

protected:
    void OnComAwake() override;

private:
    bool m_IsTableLoadFinish = false;
};

}  // namespace Tambro::Game
