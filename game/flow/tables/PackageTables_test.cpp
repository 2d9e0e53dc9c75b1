// The tables and formations shipped in the built package: each loads
// without an error or a warning, and together they make a game the battle
// and the screens can play.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "framework/core/files/FileMgr.h"
#include "framework/data/i18n/TDLanguage.h"
#include "platform/io/Paths.h"
#include "framework/data/tables/TDAppConfig.h"
#include "framework/data/tables/TDConst.h"
#include "framework/data/tables/TDRemoteConfig.h"
#include "game/flow/testing/GameTableTestSupport.h"
#include "framework/data/testing/TableTestSupport.h"

namespace Tambro::Game {
namespace {

using Ostra::DataStreamReader;
using Ostra::FileMgr;

// Points the file layer at the built package for one test and puts it back afterwards. The paths,
// the file manager and the parsed tables are static state that outlives a test, so each test
// parses what it needs itself.
class PackageTest : public ::testing::Test {
protected:
    PackageTest() {
        // The path is set before the manager is dropped, so the instance made by the next S()
        // cannot date from an earlier path.
        Hostrun::Paths::SetPackageFile(TAMBRO_TEST_PACKAGE);
        FileMgr::ResetInstance();
    }
    // Mirrors the constructor, then empties the game tables so that the next test does not find
    // this one's rows.
    ~PackageTest() override {
        Hostrun::Paths::SetPackageFile("");
        FileMgr::ResetInstance();
        Testing::ClearGameTables();
    }
    // Turns a bare table name into its path and reads it at once. The result can be tested for
    // null, which the callers that dereference it do first.
    static Ostra::TableBytes Table(std::string_view name) {
        return FileMgr::S().ReadSync(Ostra::TableHelper::GetTableFilePath(name));
    }
    // Parses every table this library reads, as the start does.
    static void LoadGameTables() {
        TDLevelConfigTable::Parse(Table("LevelConfig"));
        TDSoldiersConfigTable::Parse(Table("SoldiersConfig"));
        TDUpgradeAtkConfigTable::Parse(Table("UpgradeAtkConfig"));
        TDUpgradeHpConfigTable::Parse(Table("UpgradeHpConfig"));
        TDUpgradeMaxConfigTable::Parse(Table("UpgradeMaxConfig"));
        TDStageTable::Parse(Table("Stage"));
        TDShapeTable::Parse(Table("Shape"));
    }

    // As a member it is built before the constructor's body and destroyed after the destructor's,
    // so it exists across both resets of the file manager.
    Ostra::Testing::DataFolder folder;
};

// Columns of the start-up tables whose classes other libraries hold.
struct Column {
    const char* name;
    DataStreamReader::FieldType type;
};
using F = DataStreamReader::FieldType;
// The expected columns by table. A column's position in its list becomes its index in the field
// map, and the type check finds it by header text, not by its place in the file.
const std::map<std::string, std::vector<Column>> kOtherTables = {
    {"guide", {{"Id", F::Int}, {"Trigger", F::String}, {"CommonParam", F::String}, {"RequireGuideId", F::Int},
               {"JumpTrigger", F::String}}},
    {"guide_step", {{"Id", F::Int}, {"GuideID", F::Int}, {"Trigger", F::String}, {"Command", F::String},
                    {"CommonParam", F::String}, {"RequireStepId", F::Int}, {"KeyFrame", F::Bool}}},
    {"social_adapter", {{"Id", F::String}, {"Param1", F::String}, {"Param2", F::String}}},
    {"ad_config", {{"Id", F::String}, {"AdType", F::Int}, {"AdInterface", F::String}, {"AdPlatform", F::String},
                   {"Ecpm", F::Int}, {"Keyword", F::String}, {"Gender", F::Int}, {"Birthday", F::String},
                   {"ForFamilies", F::Bool}, {"ForChild", F::Bool}, {"UnitIDAndroid", F::String},
                   {"UnitIDIos", F::String}}},
    {"ad_placement", {{"Id", F::String}, {"AdInterface0", F::String}, {"AdInterface1", F::String},
                      {"IsEnable", F::Bool}, {"RewardWhenDisable", F::Bool}, {"DisplayPrecent", F::Int},
                      {"TimeInterval", F::Int}, {"TimeIntervalGroup", F::Int}, {"MaxWaitTime", F::Int}}},
    {"ad_native_view", {{"Id", F::String}, {"LayoutName", F::String}, {"WidthType", F::String}, {"Width", F::Float},
                        {"InteractiveArea", F::String}, {"HeightType", F::String}, {"Height", F::Float}}},
    {"ad_config_applovinMax", {{"AdInterface", F::String}, {"AdType", F::Int}, {"UnitIDAndroid", F::String},
                               {"UnitIDIos", F::String}}},
    {"TestGuideConfig", {{"ID", F::Int}, {"LastID", F::Int}, {"FinishID", F::Int}, {"IsMask", F::Bool},
                         {"IsHand", F::Bool}, {"IsTapClose", F::Bool}, {"IsUI", F::Bool}, {"IsScene", F::Bool},
                         {"IsPause", F::Bool}, {"Scale", F::Float}, {"CallbackCount", F::Int}, {"Tips", F::String}}},
};

// Reads every cell by its column's type: bad cells warn.
void ReadAllCells(DataStreamReader& r) {
    const int32_t rows = r.GetRowCount();
    // The inner loop has no step expression: MoreFieldOnRow in its condition moves along the row
    // and gives -1 at the end. The values read are dropped, because the reads are made for the
    // warnings they may log.
    for (int32_t i = 0; i < rows; ++i)
        for (int32_t c; (c = r.MoreFieldOnRow()) != -1;) switch (r.NextFiledType()) {
                case F::Int: r.ReadInt(); break;
                case F::Float: r.ReadFloat(); break;
                case F::Bool: r.ReadBool(); break;
                // Takes the string columns and whatever other type the three cases above do not
                // name.
                default: r.ReadString(); break;
            }
}

// Loads eleven tables through their classes, then walks the eight of kOtherTables with a bare
// reader, and judges both by one log at the end.
TEST_F(PackageTest, EveryStartUpTableLoadsWithoutErrorOrWarning) {
    // Built before the first Parse, so that the messages of the whole load are in it.
    Ostra::Testing::LogRecorder log;
    LoadGameTables();
    Ostra::TDConstTable::Parse(Table("const"));
    Ostra::TDLanguageTable::Parse(Table("language"));
    Ostra::TDAppConfigTable::Parse(Table("app_config"));
    Ostra::TDRemoteConfigTable::Parse(Table("remote_config"));
    for (const auto& [name, columns] : kOtherTables) {
        SCOPED_TRACE(name);
        const Ostra::TableBytes bytes = Table(name);
        // The reader needs the bytes, so a table that is not there ends the test here.
        ASSERT_TRUE(bytes);
        DataStreamReader reader(bytes, Ostra::TableHelper::GetTableFilePath(name));
        DataStreamReader::FieldSourceMap map;
        // For guide this gives Id 0, Trigger 1, CommonParam 2, RequireGuideId 3 and JumpTrigger 4.
        for (size_t i = 0; i < columns.size(); ++i) map.emplace(columns[i].name, static_cast<int32_t>(i));
        reader.CheckFieldMatch(map, name);
        const auto& names = reader.GetSchemeName();
        // Fatal on purpose: the loop below indexes by header position, and a surplus or lacking
        // column makes the comparison pointless.
        ASSERT_EQ(names.size(), columns.size());
        for (size_t i = 0; i < names.size(); ++i) {
            const auto it = map.find(names[i]);
            if (it != map.end()) {
                // The left side is indexed by the file's position, the right side by the list's,
                // so the two orders may differ.
                EXPECT_EQ(reader.fieldTypes()[i], columns[static_cast<size_t>(it->second)].type) << names[i];
            }
        }
        ReadAllCells(reader);
    }
    // Comparing whole lists instead of counts prints the offending messages when the check fails.
    EXPECT_EQ(log.Errors(), std::vector<std::string>{});
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{});
    // Seven from LoadGameTables and the four parsed after it. Tables walked by the bare reader add
    // no such line, so a new Parse above changes this number.
    EXPECT_EQ(log.Infos().size(), 11u) << "one success line per table of a class";
    EXPECT_GT(Ostra::TDLanguageTable::count(), 0);
}

// Follows each reference a level makes into the other tables: enemy, formation, both upgrade
// ladders and the soldiers named by its boxes.
TEST_F(PackageTest, LevelsSpawnKnownEnemiesInKnownFormationsAndEveryRoundCanEnd) {
    LoadGameTables();
    const auto& levels = TDLevelConfigTable::dataList();
    ASSERT_GE(levels.size(), 3u) << "the first-play level and at least two regular ones";
    for (size_t i = 0; i < levels.size(); ++i) {
        const TDLevelConfig& level = *levels[i];
        SCOPED_TRACE("level " + std::to_string(level.iD()));
        // Id and row position are the same number, which the stage test relies on when it compares
        // a stage's level with the table's count.
        EXPECT_EQ(level.iD(), static_cast<int32_t>(i)) << "ids from 0 without gaps, in order";
        EXPECT_GT(level.refreshTime(), 0);
        ASSERT_FALSE(level.lstEnemy().empty());
        for (const auto& round : level.lstEnemy()) {
            // The round advances only by kills: a round without enemies would never end.
            EXPECT_FALSE(round.empty());
            for (const LevelEnemyInfo& e : round) {
                const TDSoldiersConfig* enemy = TDSoldiersConfigTable::GetData(e.id);
                // Fatal because the next line dereferences the row.
                ASSERT_TRUE(enemy) << e.id;
                // Enemies and the player's soldiers share one table; isSolider tells them apart
                // and must be false for an enemy.
                EXPECT_FALSE(enemy->isSolider()) << e.id;
                EXPECT_TRUE(TDShapeTable::GetData(e.shape)) << e.shape;
                // An enemy's level needs a row in both ladders, attack and hit points.
                EXPECT_TRUE(TDUpgradeAtkConfigTable::GetData(e.lv) && TDUpgradeHpConfigTable::GetData(e.lv)) << e.lv;
            }
        }
        std::string error;
        const auto offers = TDLevelConfigTable::ParseBoxInfo(level.boxInfo(), &error);
        EXPECT_EQ(error, "");
        // If parsing failed, the error check above has already recorded it, and the empty list
        // lets the remaining levels still be checked.
        for (const LevelBoxInfo& box : offers.value_or(std::vector<LevelBoxInfo>{})) {
            EXPECT_NE(box.type, LevelBoxType::None);
            EXPECT_GT(box.num, 0);
            // Only these two kinds are held to naming a soldier; for the others soliderId is not
            // looked at.
            if (box.type == LevelBoxType::TryUse || box.type == LevelBoxType::AssistsArmy) {
                const TDSoldiersConfig* s = TDSoldiersConfigTable::GetData(box.soliderId);
                EXPECT_TRUE(s && s->isSolider()) << box.soliderId;
            }
        }
    }
    EXPECT_TRUE(levels[0]->boxInfo() == "0") << "the first-play battle has no level box";
}

// Checks that stages, their bases, the soldiers and the upgrade ladders agree with each other,
// since each refers to the others by plain numbers.
TEST_F(PackageTest, StagesSolidersBasesAndLaddersFitTogether) {
    LoadGameTables();
    const int32_t stages = TDStageTable::MaxStageNum();
    ASSERT_GE(stages, 1);
    // One below the first stage's level, so the strict comparison lets stage 1 pass with level 0.
    int32_t previous = -1;
    for (int32_t s = 1; s <= stages; ++s) {
        const TDStage* stage = TDStageTable::GetData(s);
        ASSERT_TRUE(stage) << "stages from 1 without gaps";
        EXPECT_GT(stage->level(), previous);
        previous = stage->level();
        // A base's id is 10000 plus its stage: stage 3 needs row 10003. Row 10000 is checked
        // separately below.
        EXPECT_TRUE(TDSoldiersConfigTable::GetData(10000 + s)) << "the base of stage " << s;
        // The stage choice fills the slots with the stage's unlocked soldiers.
        int unlocked = 0;
        // Each row adds 0 or 1: it counts when it is a soldier, belongs to this stage and is
        // unlocked from the start.
        for (const auto& row : TDSoldiersConfigTable::dataList())
            unlocked += row->isSolider() && row->stage() == s && row->unlock();
        EXPECT_GE(unlocked, 1) << "stage " << s << " starts with a soldier";
    }
    EXPECT_EQ(TDStageTable::GetData(1)->level(), 0);
    // After the loop previous is the last stage's level. With 30 levels the last id is 29, so that
    // stage must begin at 28 or lower.
    EXPECT_LT(previous, TDLevelConfigTable::count() - 1) << "the last stage has levels";
    EXPECT_TRUE(TDSoldiersConfigTable::GetData(10000)) << "the first-play battle's base";

    // These ids must stay player soldiers; removing or renumbering one of them fails here.
    for (int32_t id : {41, 42, 43, 44, 45, 46, 47, 1000, 0}) {
        const TDSoldiersConfig* s = TDSoldiersConfigTable::GetData(id);
        ASSERT_TRUE(s) << id;
        EXPECT_TRUE(s->isSolider()) << id;
    }
    // After the first-play battle the slots hold soldier 0 alone.
    EXPECT_TRUE(TDSoldiersConfigTable::GetData(0)->unlock());
    for (const auto& row : TDSoldiersConfigTable::dataList()) {
        SCOPED_TRACE(row->iD());
        EXPECT_TRUE(TDShapeTable::GetData(row->shapes()));
        EXPECT_GT(row->hp(), 0);
        // Other rows need just a formation and hit points.
        if (!row->isSolider()) continue;
        EXPECT_GT(row->power(), 0);
        EXPECT_GT(row->maxNum(), 0);
        // The offset must stay below the attack time, so that their difference is above zero.
        EXPECT_GT(row->atkTime(), row->atkTimeOffset());
        // 0 is allowed although stages count from 1: such a soldier belongs to no stage.
        EXPECT_GE(row->stage(), 0);
        EXPECT_LE(row->stage(), stages);
        // unlockType matters only for a soldier still locked at the start; it must then be 0 to 4.
        EXPECT_TRUE(row->unlock() || (row->unlockType() >= 0 && row->unlockType() <= 4));
    }

    // Checks one rising column of an upgrade table, chosen by `factor`. The fatal check returns
    // from the lambda alone, so an empty table does not stop the ladders after it.
    auto ladder = [](const auto& rows, auto factor) {
        ASSERT_FALSE(rows.empty());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i]->lv(), static_cast<int32_t>(i) + 1) << "levels from 1 without gaps";
            if (i > 0) {
                // Equal neighbours pass: 1, 1.2, 1.2 is a valid ladder, while 1.2 followed by 1.1
                // is not.
                EXPECT_GE(factor(*rows[i]), factor(*rows[i - 1]));
            }
        }
    };
    ladder(TDUpgradeAtkConfigTable::dataList(), [](const TDUpgradeAtkConfig& r) { return r.atkAdd(); });
    ladder(TDUpgradeHpConfigTable::dataList(), [](const TDUpgradeHpConfig& r) { return r.hpAdd(); });
    ladder(TDUpgradeHpConfigTable::dataList(), [](const TDUpgradeHpConfig& r) { return r.basementHpAdd(); });
    ladder(TDUpgradeMaxConfigTable::dataList(), [](const TDUpgradeMaxConfig& r) { return r.maxAdd(); });
    // The exact comparison works because 1.0 has an exact binary form.
    EXPECT_EQ(TDUpgradeAtkConfigTable::GetData(1)->atkAdd(), 1.0f);
    EXPECT_EQ(TDUpgradeMaxConfigTable::GetData(1)->maxAdd(), 0);
}

// Ties each row of the shape table to its formation file, so that a squad of that shape finds a
// slot for each member.
TEST_F(PackageTest, EveryFormationHasAsManySlotsAsItsShapeCount) {
    LoadGameTables();
    ASSERT_GT(TDShapeTable::count(), 0);
    for (const auto& shape : TDShapeTable::dataList()) {
        // The file is named by the shape's id: shape 3 reads pos_3.json.
        const std::string path = "Resources/Formations/pos_" + std::to_string(shape->iD()) + ".json";
        const auto bytes = FileMgr::S().ReadSync(path);
        ASSERT_TRUE(bytes) << path;
        // Malformed text throws, as does a key missing from at(); GoogleTest reports either as a
        // failure of this test.
        const nlohmann::json formation = nlohmann::json::parse(bytes->begin(), bytes->end());
        // Checked before the size, because size() of a lone JSON number is 1 and could match a
        // count of 1.
        ASSERT_TRUE(formation.at("pos").is_array()) << path;
        EXPECT_EQ(formation.at("pos").size(), static_cast<size_t>(shape->count())) << path;
        for (const auto& slot : formation.at("pos"))
            EXPECT_TRUE(slot.at("x").is_number() && slot.at("y").is_number()) << path;
    }
}

// The popup hints, read by a row of this test's own.
class TDHint : public Ostra::TDRow<TDHint> {
public:
    int32_t id = 0, lastId = 0, finishId = 0;
    std::string tips;
    int32_t TableKey() const { return id; }
    // Maps four of the table's twelve columns, those needed to follow links between hints and to
    // find their texts.
    static std::span<const Column> Columns() {
        static constexpr Column columns[] = {
            {"ID", &TDHint::id}, {"LastID", &TDHint::lastId}, {"FinishID", &TDHint::finishId}, {"Tips", &TDHint::tips}};
        return columns;
    }
};
// Reads the same table that kOtherTables checks by column type, here for its values.
class TDHintTable : public Ostra::TDTable<TDHintTable, TDHint> {
public:
    static constexpr std::string_view TableName = "TestGuideConfig";
};

// Gathers the keys from the screens, stages, soldiers and hints first, then looks each one up in
// the language table.
TEST_F(PackageTest, EveryTextKeyTheDataAndScreensUseHasAText) {
    LoadGameTables();
    Ostra::TDLanguageTable::Parse(Table("language"));
    // A set, so a key shared by several rows is looked up and reported once. The literals are the
    // keys not derived from a table here.
    std::set<std::string> keys = {
        "level", "HomeTipNextStage", "tips_coin", "tips_not_have_solider", "tips_unlock_10", "Coin", "tips_ready",
        "unlock_progress_level", "unlock_progress_days", "unlock_progress_endless", "ShopOtherPageInfo",
        "ShopOtherPageInfo2", "atk_show", "ias_show", "hp_show", "cost_show", "NEW PLAYER", "NEW ENEMY", "round",
        "NewPlayTimeDown", "get", "tips_maximum", "tips_energy", "NextRoundTip"};
    for (int32_t s = 1; s <= TDStageTable::MaxStageNum(); ++s) keys.insert("stage_" + std::to_string(s));
    for (const auto& row : TDSoldiersConfigTable::dataList()) {
        // The name and description columns hold language keys, not the texts themselves.
        keys.insert(row->name());
        keys.insert(row->des());
    }
    Ostra::Testing::LogRecorder log;
    TDHintTable::Parse(Table("TestGuideConfig"));
    // An exact count: adding or removing a hint means changing it here too.
    ASSERT_EQ(TDHintTable::count(), 25) << "hints 0 to 24";
    for (const auto& hint : TDHintTable::dataList()) {
        // -1 stands for no link; another value must be the id of an existing hint.
        EXPECT_TRUE(hint->lastId == -1 || TDHintTable::GetData(hint->lastId)) << hint->id;
        EXPECT_TRUE(hint->finishId == -1 || TDHintTable::GetData(hint->finishId)) << hint->id;
        // A hint may have no text; its empty tip is kept out of the lookup.
        if (!hint->tips.empty()) keys.insert(hint->tips);
    }
    for (const std::string& key : keys) {
        std::string text;
        // A key present with an empty text fails as well. The string is new for each key, so no
        // earlier text can pass for this one's.
        EXPECT_TRUE(Ostra::TDLanguageTable::TryGet(key, text) && !text.empty()) << key;
    }

    Ostra::TDConstTable::Parse(Table("const"));
    // Only the presence of these constants is checked, not their values.
    for (const char* key : {"SOUND_DEFAULT_BUTTON", "SOUND_MAINBGM", "GAME_TIP_COST", "SUPPLY_AD_REWARD_COINS",
                            "SOUND_GAIN_COIN", "SOUND_CANCEL", "DEFAULT_DAILY_COIN", "DEFAULT_DAILY_DOUBLE"})
        EXPECT_TRUE(Ostra::TDConstTable::GetData(std::string_view(key))) << key;
}

}  // namespace
}  // namespace Tambro::Game
