// One battle frame of logic (no drawing): the rules, 42 units of six kinds
// (ranged, melee, grenades, stones, bolts) with their controllers and
// projectiles, for 2,000 frames of 1/60 s. Units are given hit points that
// outlast the run, so the field holds 42 units throughout. Shipped tables
// and templates; a fresh persistent folder.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/events/EventSystem.h"
#include "framework/core/math/RandomHelper.h"
#include "framework/data/saves/DataTestSupport.h"
#include "game/battle/manager/BattleMgr.h"
#include "game/battle/rules/BattleData.h"
#include "game/battle/start/BattleStart.h"
#include "game/battle/units/Basement.h"
#include "game/battle/units/EnemySolider.h"
#include "game/battle/units/PlayerSolider.h"
#include "game/flow/ids/EventID.h"
#include "game/flow/save/PlayerInfoMgr.h"
#include "game/flow/tables/TDLevelConfig.h"
#include "game/flow/tables/TDShape.h"
#include "game/flow/tables/TDSoldiersConfig.h"
#include "game/flow/tables/TDStage.h"
#include "game/flow/tables/TDUpgradeConfig.h"
#include "game/flow/util/EngineRandom.h"
#include "platform/assets/BuiltIns.h"
#include "platform/log/EngineLog.h"
#include "platform/scene/World.h"

namespace {

using namespace Tambro::Game;

// Plays a battle built from the shipped tables and templates and times one world step per
// iteration. Table loads the bytes of a config file for the parsers, while QuietLevels replaces
// the level table so that no enemy rounds join in. The order of the set-up matters: tables are
// parsed before soldier rows are looked up, the player record and the random seeds are set before
// the manager starts, and hit points are raised once the units exist.
Ostra::TableBytes Table(const std::string& name) {
    std::ifstream in(std::string(TAMBRO_BENCH_ASSETS) + "/config/" + name + ".txt", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A level row without enemy rounds: the bench brings its own units.
Ostra::TableBytes QuietLevels() {
    // Three header lines, then levels 0 and 1 with an empty Enemies column. Level 1 is the one
    // selected below.
    const std::string text = "ID\nint\nID\tEnemies\tRefreshTime\n0\t\t100\n1\t\t100\n";
    return std::vector<uint8_t>(text.begin(), text.end());
}

void BattleFrame(benchmark::State& state) {
    Hostrun::EngineLog::SetEcho(false);
    // Declared before the world, so it is destroyed after it and the folder outlives everything in
    // the scene.
    Ostra::Testing::TempPersistentFolder folder;
    Hostrun::BuiltIns::SetFolder(std::string(TAMBRO_BENCH_ASSETS) + "/Resources");
    Hostrun::World world;
    StartBattle();
    TDSoldiersConfigTable::Parse(Table("SoldiersConfig"));
    TDShapeTable::Parse(Table("Shape"));
    TDStageTable::Parse(Table("Stage"));
    TDUpgradeAtkConfigTable::Parse(Table("UpgradeAtkConfig"));
    TDUpgradeHpConfigTable::Parse(Table("UpgradeHpConfig"));
    TDUpgradeMaxConfigTable::Parse(Table("UpgradeMaxConfig"));
    TDLevelConfigTable::Parse(QuietLevels());
    // An optional lets the record be dropped by hand at the end, after the manager's Clean and
    // while the world still exists.
    std::optional<PlayerInfoMgr> record;
    record.emplace();
    GameData& data = *PlayerInfoMgr::data();
    data.isNewPlayer = false;
    data.currentLevel = 1;
    data.solidersDatas.chooseSoliders = {0, 1, 2};
    // Two separate generators are in use; both get a fixed seed before any unit is made, so that
    // runs draw the same numbers.
    Ostra::RandomHelper::seed = 7;
    EngineRandom::InitState(7);

    BattleMgr* mgr = BattleMgr::S();
    mgr->Init(false);
    for (int32_t soldier : {0, 1, 2, 0, 1, 2, 0})
        mgr->CreateAssistSolider(soldier, TDSoldiersConfigTable::GetData(soldier));
    // Enemies are requested through the event bus, not by a direct call. Hit points are raised
    // just below with no frame in between, so only enemies created by the time Send returns are
    // covered.
    for (int32_t enemy : {101, 102, 104, 101, 102, 104, 101})
        Ostra::EventSystem::S().Send(EventID::OnCreateNewEnemy, {Hostrun::Boxed::Of(LevelEnemyInfo{enemy, 1, 0, 3})});
    BattleData& battle = *mgr->data();
    // The maximum is set first, so hp is never put above it. The generic parameter lets one lambda
    // take both unit lists.
    auto immortal = [](const auto& units) {
        for (const auto& unit : units) {
            unit->data().maxHp(1e12f);
            unit->data().hp(1e12f);
        }
    };
    immortal(battle.lstPlayerSolier());
    immortal(battle.lstEnemySolier());
    // The basement is in neither list and needs the same treatment separately.
    battle.basement()->data().maxHp(1e12f);
    battle.basement()->data().hp(1e12f);
    // Taken before the timed frames; a lower units_left afterwards shows that units were lost and
    // the load was not constant.
    const size_t units = battle.lstPlayerSolier().size() + battle.lstEnemySolier().size();

    for (auto _ : state) world.Step(1.0 / 60);

    state.counters["units"] = static_cast<double>(units);
    state.counters["units_left"] =
        static_cast<double>(battle.lstPlayerSolier().size() + battle.lstEnemySolier().size());
    mgr->Clean();
    record.reset();
    Hostrun::BuiltIns::SetFolder("");
}
// The fixed count makes each run cover the same stretch, about 33 seconds of battle time.
BENCHMARK(BattleFrame)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
