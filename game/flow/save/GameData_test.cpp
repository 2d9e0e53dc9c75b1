/*
 * Exercises the save record through real save files in a temporary folder, with a fake gameplay
 * side and a listener that records each coin or diamond event. The fixture loads small tables
 * first, because loading a record reads them; a test then creates the handler, which loads the
 * file or starts a fresh record. Many tests first save and clear the recorders, so that the dirty
 * flag and counters show only the operation under test. PlayerInfoMgr holds static state, so tests
 * that load more than once call ForgetForTests between loads.
 */
#include "game/flow/save/GameData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>

#include "framework/core/crypto/EncryptUtil.h"
#include "framework/core/events/EventSystem.h"
#include "game/flow/ids/EventID.h"
#include "platform/io/Files.h"
#include "game/flow/save/PlayerInfoMgr.h"
#include "framework/data/saves/DataTestSupport.h"
#include "framework/data/saves/SaveCipherKeys.h"
#include "platform/scene/World.h"
#include "game/flow/testing/GameTableTestSupport.h"

namespace Tambro::Game {
namespace {

using Ostra::BigInteger;
using Testing::TableText;

// The gameplay manager's side, recorded.
struct FakeGameplay : IRecordGameplay {
    bool testing = false;
    int analysis = 0;
    int stageChoices = 0;
    // Lets a test act inside OnDataLoadFinish, at the very moment the stage choice is requested.
    std::function<void()> onStageChoice;
    // Empty until the record reports a value, so a missing call can't pass for a progress of 0.
    std::optional<float> progress;
    bool upgradeAnim = false;
    std::vector<int32_t> unlocked;
    // Kept as addresses, so a test can check that the table's own row was handed over.
    std::vector<const TDSoldiersConfig*> unlockedRows;

    bool isTesting() const override { return testing; }
    void ResetCommomAnalysisData() override { ++analysis; }
    void CleanAndChooseNewStageSolider() override {
        ++stageChoices;
        // Calling an empty std::function throws, and most tests set none.
        if (onStageChoice) onStageChoice();
    }
    void SetLastStageProgressValue(float value) override { progress = value; }
    void SetCanPlayStageUpgradeAnim(bool value) override { upgradeAnim = value; }
    void OnSoliderUnlock(int32_t id, const TDSoldiersConfig* row) override {
        unlocked.push_back(id);
        unlockedRows.push_back(row);
    }
};

// The process time zone for one scope.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        // Copied into a string at once, because setenv may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv("TZ")) m_Old = old;
        setenv("TZ", tz, 1);
        // The C library picks up the changed variable only after tzset.
        tzset();
    }
    ~ScopedTimeZone() {
        // A variable that was unset before is removed again instead of being left as an empty
        // text.
        if (m_Old) setenv("TZ", m_Old->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_Old;
};

// Soldier rows: id, unlocked, stage; all deployable.
void LoadSoldiers(std::initializer_list<std::string_view> rows) {
    // Parsing replaces the rows of an earlier call, which lets a test narrow the fixture's table
    // to its own soldiers.
    TDSoldiersConfigTable::Parse(TableText("ID\tUnlock\tStage\tIsSolider", "int\tbool\tint\tbool", rows));
}

class GameDataTest : public ::testing::Test {
protected:
    GameDataTest() {
        PlayerInfoMgr::ForgetForTests();
        // The flag is static and would otherwise carry over from the previous test.
        PlayerInfoMgr::dataDirtyRecorder.SetIsDirty(false);
        PlayerInfoMgr::SetGameplay(&gameplay);
        // Four rows, of which only soldier 2 starts locked. The file order 41, 42, 1, 2 matters to
        // the tests that expect entries in that order.
        LoadSoldiers({"41\t1\t0\t1", "42\t1\t0\t1", "1\t1\t1\t1", "2\t0\t1\t1"});
        // Gives a MaxLevel() of 10, which the clamp test relies on.
        Testing::LoadLevels(10);
        // Stage 2 needs level 10 to be passed, and it is the last stage.
        TDStageTable::Parse(TableText("ID\tLevel", "int\tint", {"1\t0", "2\t10"}));
        Ostra::EventSystem::S().Register(EventID::OnUpdatePropInfo, m_Listener);
        log.Clear();
    }
    ~GameDataTest() override {
        // The listener captures this fixture, so it must be gone from the event system before the
        // fixture is destroyed; the same goes for the gameplay pointer below.
        Ostra::EventSystem::S().UnRegister(EventID::OnUpdatePropInfo, m_Listener);
        PlayerInfoMgr::ForgetForTests();
        PlayerInfoMgr::SetGameplay(nullptr);
        Testing::ClearGameTables();
    }

    // Dereferences without a check, so a handler must have been created first.
    static GameData& Data() { return *PlayerInfoMgr::data(); }
    static const std::string& Path() { return PlayerInfoMgr::dataFilePath(); }
    static bool Dirty() { return PlayerInfoMgr::dataDirtyRecorder.GetIsDirty(); }
    // A loaded record, saved and clean, as at the start of play.
    void LoadClean() {
        handler.emplace();
        // Every load ends by marking the record dirty; saving clears the flag.
        PlayerInfoMgr::Save(false);
        // Drops what the load itself recorded. Assigning in place keeps the address that
        // PlayerInfoMgr holds.
        gameplay = FakeGameplay{};
        propInfo.clear();
    }
    // Writes `record` as the save file of an earlier run.
    static void WriteEarlierRun(const GameData& record) {
        // A failed ASSERT returns only from this helper; the calling test runs on.
        ASSERT_TRUE(Ostra::SerializeHelper::SerializeJson(Path(), &record, true));
    }

    Ostra::Testing::TempPersistentFolder folder;
    Ostra::Testing::LogRecord log;
    Hostrun::World world;
    FakeGameplay gameplay;
    // Declared after the folder, world and gameplay, so it is destroyed before them.
    std::optional<PlayerInfoMgr> handler;
    // The argument lists of every OnUpdatePropInfo.
    std::vector<std::vector<Hostrun::Boxed>> propInfo;

private:
    Ostra::OnEvent m_Listener{[this](int32_t, std::span<const Hostrun::Boxed> args) {
        // Copied, because a span doesn't own the arguments it shows.
        propInfo.emplace_back(args.begin(), args.end());
    }};
};

// Returns a failure as text in the output, so a comparison against the expected output fails and
// prints the reason.
std::string RunCommand(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "<no pipe>";
    std::string out;
    char buf[256];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    // A non-zero exit status marks the output as failed but keeps it, including error text that
    // the command redirected.
    if (pclose(pipe) != 0) out = "<failed> " + out;
    return out;
}

TEST_F(GameDataTest, FreshRecordIsTheStoredExampleAndDecryptsWithOpenssl) {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl on PATH";
    // POSIX zone texts count hours west of Greenwich, so CST-8 lies 8 hours east and
    // savedUtcOffset becomes 8.
    ScopedTimeZone zone("CST-8");
    LoadSoldiers({"41\t1\t1\t1"});
    handler.emplace();
    // A fresh record is dirty too, since OnDataLoadFinish marks it, and so the save below has
    // something to write.
    EXPECT_TRUE(Dirty());
    PlayerInfoMgr::Save(false);
    EXPECT_FALSE(Dirty());

    using Ostra::EncryptUtil;
    // The openssl command line takes key and IV in hexadecimal.
    const std::string key = EncryptUtil::ToHexString(EncryptUtil::FormatByte(Ostra::SaveCipherKeys::keyText()));
    const std::string iv = EncryptUtil::ToHexString(EncryptUtil::FormatByte(Ostra::SaveCipherKeys::ivText()));
    // Compares the whole decrypted text, so adding, renaming or reordering a saved member fails
    // here. An absent text is written as null. The slots list 41 to 47 although the table has only
    // 41: the first-play list is not checked against it.
    EXPECT_EQ(RunCommand("openssl enc -d -aes-128-cbc -base64 -A -K " + key + " -iv " + iv + " -in '" + Path() + "' 2>&1"),
              R"({"lastPlayTimeString":"0","currentLevel":1,"endlessLevel":1,"playDays":0,"strCoins":"0",)"
              R"("diamondCounts":0,"atkLevel":1,"hpLevel":1,"countLevel":1,"solidersDatas":{"saveDatas":)"
              R"([{"id":41,"isUnlock":true,"isSolider":true,"adsCount":0}],"chooseSoliders":[41,42,43,44,45,46,47],)"
              R"("unlockAll":false},"curStage":1,"curSignDay":0,"lastSignDateString":null,"savedUtcOffset":8,)"
              R"("isAtk50Get":false,"isNewPlayer":true,"isHp50Get":false,"is1MoreSoliderGet":false})");
    EXPECT_EQ(log.Warnings(), std::vector<std::string>{"InitWithEmptyData"});
}

TEST_F(GameDataTest, FirstLoadTakesTheOffsetInWholeHoursAndSeatsTheFirstPlaySoliders) {
    struct Case {
        const char* zone;
        int32_t hours;
    };
    // Half hours are cut toward zero: 5.5 becomes 5 and -3.5 becomes -3, not -4.
    for (const Case& c : {Case{"UTC0", 0}, Case{"<+0530>-5:30", 5}, Case{"<-0330>3:30", -3}, Case{"CST-8", 8}}) {
        ScopedTimeZone zone(c.zone);
        // The loop never calls Save, so each pass begins with a fresh record whose offset is still
        // to be taken.
        PlayerInfoMgr::ForgetForTests();
        gameplay = FakeGameplay{};
        // The stage choice fills the slots before the first-play soldiers replace them.
        gameplay.onStageChoice = [] { PlayerInfoMgr::data()->solidersDatas.ChosseSolider(0, 1); };
        handler.emplace();
        EXPECT_EQ(Data().savedUtcOffset, c.hours) << c.zone;
        EXPECT_EQ(gameplay.stageChoices, 1);
        EXPECT_EQ(Data().solidersDatas.chooseSoliders, (std::vector<int32_t>{41, 42, 43, 44, 45, 46, 47}));
    }
    // A later load keeps the offset it took and chooses nothing.
    PlayerInfoMgr::Save(false);
    // Drops the record in memory, so the next handler has to read the file just saved.
    PlayerInfoMgr::ForgetForTests();
    gameplay = FakeGameplay{};
    // Taking the offset again would give 0 here; the 8 of the last case shows that the saved one
    // was kept.
    ScopedTimeZone zone("UTC0");
    handler.emplace();
    EXPECT_EQ(Data().savedUtcOffset, 8);
    EXPECT_EQ(gameplay.stageChoices, 0);
}

TEST_F(GameDataTest, SoliderEntriesFollowTheTableAndFillEmptySlots) {
    // The record of an earlier run knows soldier 42 only, with no slots.
    GameData earlier;
    // Needed for the load to succeed at all: an absent coin text would lead to a fresh record.
    earlier.strCoins = "7";
    // A new player's slots would be overwritten with the first-play soldiers, hiding the filling
    // that is checked here.
    earlier.isNewPlayer = false;
    earlier.savedUtcOffset = 0;
    earlier.solidersDatas.saveDatas.resize(1);
    earlier.solidersDatas.saveDatas[0].id = 42;
    earlier.solidersDatas.saveDatas[0].adsCount = 2;
    WriteEarlierRun(earlier);
    handler.emplace();
    std::vector<int32_t> ids;
    for (const SolidersSaveData& s : Data().solidersDatas.saveDatas) ids.push_back(s.id);
    EXPECT_EQ(ids, (std::vector<int32_t>{42, 41, 1, 2})) << "missing rows appended in file order";
    EXPECT_EQ(Data().solidersDatas.GetData(42)->adsCount, 2);
    // The table has soldier 42 unlocked, yet the entry keeps its own default of false.
    EXPECT_FALSE(Data().solidersDatas.GetData(42)->isUnlock) << "an existing entry is kept as saved";
    EXPECT_TRUE(Data().solidersDatas.GetData(1)->isUnlock);
    EXPECT_EQ(Data().solidersDatas.GetData(77), nullptr);
    // The first three entries are 42, 41 and 1; 42 is locked, which leaves 41 and 1.
    EXPECT_EQ(Data().solidersDatas.chooseSoliders, (std::vector<int32_t>{41, 1}))
        << "the unlocked ones of the first three entries";
    EXPECT_EQ(Data().GetCoins(), BigInteger(7));

    // As long as the table, or longer: left alone even with other ids.
    earlier.solidersDatas.saveDatas.resize(4);
    // Ids 90 to 93 match no row, but four entries equal the table's four rows, so nothing is
    // appended.
    for (int i = 0; i < 4; ++i) earlier.solidersDatas.saveDatas[static_cast<size_t>(i)].id = 90 + i;
    PlayerInfoMgr::ForgetForTests();
    WriteEarlierRun(earlier);
    handler.emplace();
    EXPECT_EQ(Data().solidersDatas.saveDatas.size(), 4u);
    EXPECT_EQ(Data().solidersDatas.GetData(41), nullptr);
}

TEST_F(GameDataTest, StoredLevelIsClampedToThePlayableLevels) {
    GameData earlier;
    earlier.strCoins = "0";
    earlier.currentLevel = 25;
    WriteEarlierRun(earlier);
    handler.emplace();
    EXPECT_EQ(Data().currentLevel, 10);
    // Winning the top level would give 11, which the clamp brings back to 10.
    Data().AddLevel();
    EXPECT_EQ(Data().currentLevel, 10);
}

TEST_F(GameDataTest, CoinsAtTheirLimits) {
    LoadClean();
    // Ten to the power of 300, far beyond any built-in integer, so both the arithmetic and the
    // decimal text must hold up.
    const BigInteger huge("1" + std::string(300, '0'));
    struct Step {
        const char* what;
        std::function<bool(GameData&)> op;
        bool result;
        std::string coins;
        // Arguments of the OnUpdatePropInfo sent, or none sent.
        std::optional<std::vector<int32_t>> event;
    };
    const Step steps[] = {
        {"a negative gain is refused", [](GameData& d) { return d.AddCoin(-1, false); }, false, "0", std::nullopt},
        {"a gain of 0 still reports, to be flown in", [](GameData& d) { return d.AddCoin(0, false); }, true, "0",
         std::vector<int32_t>{1}},
        {"a gain shown at once", [](GameData& d) { return d.AddCoin(250, true); }, true, "250",
         std::vector<int32_t>{}},
        {"no more than held", [](GameData& d) { return d.UseCoin(251); }, false, "250", std::nullopt},
        {"a negative use is refused", [](GameData& d) { return d.UseCoin(-5); }, false, "250", std::nullopt},
        {"exactly what is held", [](GameData& d) { return d.UseCoin(250); }, true, "0", std::vector<int32_t>{}},
        {"far past 64 bits", [&](GameData& d) { return d.AddCoin(huge, false); }, true,
         huge.ToString(), std::vector<int32_t>{1}},
        {"and back", [&](GameData& d) { return d.UseCoin(huge - BigInteger(1)); }, true, "1",
         std::vector<int32_t>{}},
    };
    // The balance carries over from step to step, so the order of the table matters.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Clears the flag, so Dirty() below tells whether this one step changed the record.
        PlayerInfoMgr::Save(false);
        propInfo.clear();
        gameplay.analysis = 0;
        EXPECT_EQ(s.op(Data()), s.result);
        EXPECT_EQ(Data().strCoins.view(), s.coins);
        EXPECT_EQ(Data().GetCoins().ToString(), s.coins);
        // The accepted gain of 0 also marks the record, while a refusal leaves it untouched.
        EXPECT_EQ(Dirty(), s.result);
        EXPECT_EQ(gameplay.analysis, s.result ? 1 : 0);
        if (!s.event) {
            EXPECT_TRUE(propInfo.empty());
            continue;
        }
        ASSERT_EQ(propInfo.size(), 1u);
        std::vector<int32_t> args;
        // The dereference relies on the argument being boxed as an int32_t, as SendPropInfo does.
        for (const Hostrun::Boxed& b : propInfo[0]) args.push_back(*b.TryGet<int32_t>());
        EXPECT_EQ(args, *s.event);
    }
}

TEST_F(GameDataTest, DiamondsRefuseNothingAndTooMuch) {
    LoadClean();
    EXPECT_FALSE(Data().AddDiamond(0));
    // The balance is 0, so even a single diamond is more than is held.
    EXPECT_FALSE(Data().UseDiamond(1));
    EXPECT_TRUE(propInfo.empty());
    EXPECT_FALSE(Dirty());
    EXPECT_TRUE(Data().AddDiamond(3));
    EXPECT_TRUE(Data().UseDiamond(3));
    EXPECT_FALSE(Data().UseDiamond(-1));
    EXPECT_EQ(Data().GetDiamond(), 0);
    // One event for each of the two accepted calls and none for the three refusals.
    EXPECT_EQ(propInfo.size(), 2u);
}

TEST_F(GameDataTest, UnreadableFileIsKeptAsideAndAFreshRecordStarts) {
    ASSERT_TRUE(Hostrun::Files::WriteAtomic(Path(), "not a save file"));
    handler.emplace();
    EXPECT_TRUE(Data().isNewPlayer);
    EXPECT_EQ(Data().strCoins.view(), "0");
    // The original bytes survive under the new name, so a failed load doesn't destroy the player's
    // file.
    EXPECT_EQ(Hostrun::Files::Read(Path() + ".corrupt"), "not a save file");
    EXPECT_EQ(log.Errors().size(), 1u);
}

// Absent references are stored as null: the record is kept, and the load
// makes what is missing as for a file of an older build.
TEST_F(GameDataTest, NullPartsAreMadeAtLoadAndTheProgressIsKept) {
    // The first text nulls the whole soldier part, the second only the lists inside it. Members
    // left out altogether keep their defaults.
    const char* const texts[] = {
        R"({"lastPlayTimeString":null,"currentLevel":7,"strCoins":"1234","solidersDatas":null,"isNewPlayer":false,)"
        R"("savedUtcOffset":0,"lastSignDateString":null})",
        R"({"currentLevel":7,"strCoins":"1234","solidersDatas":{"saveDatas":null,"chooseSoliders":null,)"
        R"("unlockAll":true},"isNewPlayer":false,"savedUtcOffset":0})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        PlayerInfoMgr::ForgetForTests();
        log.Clear();
        // Encrypted with the save keys, so the load gets past decryption and the nulls themselves
        // are tested.
        ASSERT_TRUE(Hostrun::Files::WriteAtomic(Path(), Ostra::EncryptUtil::AesStr(text, Ostra::SaveCipherKeys::keyText(),
                                                                                   Ostra::SaveCipherKeys::ivText())));
        handler.emplace();
        EXPECT_EQ(Data().currentLevel, 7);
        EXPECT_EQ(Data().GetCoins(), BigInteger(1234));
        EXPECT_FALSE(Data().isNewPlayer);
        EXPECT_EQ(Data().lastPlayTimeString, "0");
        EXPECT_EQ(Data().solidersDatas.saveDatas.size(), 4u) << "one entry per soldier row";
        // All of the first three entries are unlocked here, since they were made from the table;
        // the locked soldier 2 comes fourth.
        EXPECT_EQ(Data().solidersDatas.chooseSoliders, (std::vector<int32_t>{41, 42, 1}));
        EXPECT_FALSE(std::filesystem::exists(Path() + ".corrupt"));
        EXPECT_TRUE(log.Errors().empty());
    }
    // A null where a number stands is damage: the file goes aside.
    PlayerInfoMgr::ForgetForTests();
    // The coins in this text are valid, but one bad member rejects the whole file, so the balance
    // below is 0 and not 1234.
    ASSERT_TRUE(Hostrun::Files::WriteAtomic(
        Path(), Ostra::EncryptUtil::AesStr(R"({"currentLevel":null,"strCoins":"1234"})",
                                           Ostra::SaveCipherKeys::keyText(), Ostra::SaveCipherKeys::ivText())));
    handler.emplace();
    EXPECT_EQ(Data().GetCoins(), BigInteger(0));
    EXPECT_TRUE(std::filesystem::exists(Path() + ".corrupt"));
}

TEST_F(GameDataTest, ABadCoinTextGivesAFreshRecord) {
    struct Case {
        const char* what;
        std::optional<std::string> coins;
    };
    // Each of these makes ParseCoins throw during OnDataLoadFinish. An empty text fails as well:
    // only InitWithEmptyData turns it into 0, and a loaded file gets no such replacement.
    const Case cases[] = {{"letters", "12x"}, {"a fraction", "1.5"}, {"empty", ""}, {"absent", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerInfoMgr::ForgetForTests();
        // Removes the previous case's file, so the last check can only be met by this one.
        std::filesystem::remove(Path() + ".corrupt");
        GameData earlier;
        // A level other than the default shows that the whole record is replaced, not just the
        // coins.
        earlier.currentLevel = 5;
        earlier.isNewPlayer = false;
        if (c.coins) earlier.strCoins = *c.coins;
        WriteEarlierRun(earlier);
        handler.emplace();
        EXPECT_EQ(Data().currentLevel, 1);
        EXPECT_TRUE(Data().isNewPlayer);
        EXPECT_EQ(Data().GetCoins(), BigInteger(0));
        EXPECT_TRUE(std::filesystem::exists(Path() + ".corrupt")) << "the player's file is kept";
    }
}

TEST_F(GameDataTest, LevelWinsMoveThroughTheStages) {
    // Stages reached at 0, 10 and 20 passed levels.
    Testing::LoadLevels(40);
    // With three stages, the middle one has both a start and a next threshold: level 15 gives (15
    // - 10) / (20 - 10 + 1), or 5/11.
    TDStageTable::Parse(TableText("ID\tLevel", "int\tint", {"1\t0", "2\t10", "3\t20"}));
    struct Case {
        const char* what;
        int32_t level, stage;
        int32_t nextLevel, nextStage;
        float progress;
    };
    // Winning level 10 moves to 11, the first level above the threshold of 10, so the stage
    // changes; winning level 9 only reaches 10 and stays.
    const Case cases[] = {
        {"inside stage 1", 9, 1, 10, 1, 9.0f / 11.0f},
        {"past its threshold", 10, 1, 11, 2, 10.0f / 11.0f},
        {"inside stage 2", 15, 2, 16, 2, 5.0f / 11.0f},
        {"the last stage never changes", 35, 3, 36, 3, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerInfoMgr::ForgetForTests();
        LoadClean();
        // Plain assignments don't mark the record, so the dirty flag checked at the end comes from
        // AddLevel.
        Data().currentLevel = c.level;
        Data().curStage = c.stage;
        Data().AddLevel();
        EXPECT_EQ(Data().currentLevel, c.nextLevel);
        EXPECT_EQ(Data().curStage, c.nextStage);
        // Exact comparison works because the expected value is the same float division of the same
        // whole numbers.
        EXPECT_EQ(gameplay.progress, c.progress);
        const bool staged = c.nextStage != c.stage;
        EXPECT_EQ(gameplay.upgradeAnim, staged);
        // The slots are chosen again only when the stage changes.
        EXPECT_EQ(gameplay.stageChoices, staged ? 1 : 0);
        EXPECT_TRUE(Dirty());
    }
}

TEST_F(GameDataTest, ChosseSolider) {
    LoadClean();
    struct Case {
        const char* what;
        std::vector<int32_t> slots;
        int32_t index, id;
        std::vector<int32_t> after;
        bool dirty;
    };
    // For {1000, 12, 13} with 14 at index 1, the 12 is replaced and 1000 then moves behind the
    // others, giving {14, 13, 1000}. An index past the end, such as 4 in a list of one, appends
    // without leaving gaps.
    const Case cases[] = {
        {"an id already chosen changes nothing", {45, 1, 2}, 2, 45, {45, 1, 2}, false},
        {"an empty slot stays empty", {-1, 1}, 0, -1, {-1, 1}, true},
        {"past the end appends", {1}, 4, 2, {1, 2}, true},
        {"1000 goes last", {1000, 12, 13}, 1, 14, {14, 13, 1000}, true},
        {"1000 put first still ends last", {12, 13}, 0, 1000, {13, 1000}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Data().solidersDatas.chooseSoliders = c.slots;
        // The slots were assigned directly; saving now leaves the flag clean, so it reflects
        // ChosseSolider alone.
        PlayerInfoMgr::Save(true);
        Data().solidersDatas.ChosseSolider(c.index, c.id);
        EXPECT_EQ(Data().solidersDatas.chooseSoliders, c.after);
        EXPECT_EQ(Dirty(), c.dirty);
    }
    PlayerInfoMgr::Save(true);
    Data().solidersDatas.ChosseSolider(0, -1);
    // The repeat shows that -1 is exempt from the rule against choosing an id twice, as several
    // slots may be empty.
    Data().solidersDatas.ChosseSolider(0, -1);
    EXPECT_EQ(Data().solidersDatas.chooseSoliders[0], -1);
}

TEST_F(GameDataTest, OneDirtyFlagForTheWholeRecord) {
    LoadClean();
    // The best level starts at 1, and an equal level doesn't count as better.
    Data().SetEndlessLevel(1);
    EXPECT_FALSE(Dirty()) << "not above the best";
    Data().SetLastPlayTime("0");
    // A text that is no number is dropped before it is compared with the stored time.
    Data().SetLastPlayTime("not a time");
    EXPECT_FALSE(Dirty()) << "not later";
    // The entry was reached through the record, and its change raises the same flag as a change to
    // the record's own fields.
    Data().solidersDatas.GetData(2)->AddAdsCount();
    EXPECT_TRUE(Dirty()) << "a soldier entry marks the record";
    Ostra::EventSystem::S().Send(Ostra::EngineEventID::OnApplicationQuit);
    EXPECT_FALSE(Dirty()) << "auto-save wrote it at quit";

    Data().SetLastPlayTime("1700000000000");
    // An earlier time, as after the device clock was set back, must not replace the stored one.
    Data().SetLastPlayTime("1600000000000");
    EXPECT_EQ(Data().lastPlayTimeString, "1700000000000");
    Data().SetEndlessLevel(4);
    Data().SetEndlessLevel(3);
    EXPECT_EQ(Data().endlessLevel, 4);
}

TEST_F(GameDataTest, UnlockReportsTheRowAndDaysCountOnce) {
    LoadClean();
    SolidersSaveData& second = *Data().solidersDatas.GetData(2);
    second.Unlock();
    EXPECT_TRUE(second.isUnlock);
    EXPECT_TRUE(Dirty());
    ASSERT_EQ(gameplay.unlocked, std::vector<int32_t>{2});
    // Compares addresses: the fake must receive the row that lives in the table.
    EXPECT_EQ(gameplay.unlockedRows[0], TDSoldiersConfigTable::GetData(2));

    Data().ResetDailyParams();
    // The same day again returns early, so playDays is not raised twice.
    Data().ResetDailyParams();
    EXPECT_EQ(Data().playDays, 1) << "the first check counts, the same day again does not";
}

TEST_F(GameDataTest, TestingBuildsGetTheirBonusAtEveryLoad) {
    // Set before the handler exists, because the switch is read while the record loads.
    gameplay.testing = true;
    // The first load adds 100000 to a fresh 0; the second starts from the saved 100000 and adds
    // the same again.
    for (const char* coins : {"100000", "200000"}) {
        PlayerInfoMgr::ForgetForTests();
        propInfo.clear();
        handler.emplace();
        EXPECT_EQ(Data().strCoins.view(), coins);
        EXPECT_EQ(Data().curSignDay, 7);
        EXPECT_TRUE(Data().isAtk50Get && Data().isHp50Get && Data().is1MoreSoliderGet);
        // Only the coin gain sends an event; the sign-in day and bonus flags are set directly.
        ASSERT_EQ(propInfo.size(), 1u);
        EXPECT_TRUE(propInfo[0].empty()) << "shown at once";
        // Without this save the second load would not find the first bonus in the file.
        PlayerInfoMgr::Save(false);
    }
}

}  // namespace
}  // namespace Tambro::Game
