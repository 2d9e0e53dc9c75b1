/*
 * Runs the save handler of one small record class through whole lives of a save file: first start,
 * save, reload, auto-save, damage and failed writes. The handler's state is static, so
 * ForgetForTests stands in for a restart of the program: it drops the data and cached paths while
 * the file stays on disk. Values of zeta tell where data came from: 7 is fresh data and 5 is the
 * record an earlier run saved. Time moves only when a test steps the world, and the log record
 * shows what was reported.
 */
#include "framework/data/saves/DataClassHandler.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "framework/core/app/AbstractApplicationMgr.h"
#include "framework/data/saves/DataRefreshTimeRecorder.h"
#include "framework/data/saves/DataTestSupport.h"
#include "framework/core/crypto/EncryptUtil.h"
#include "platform/io/Files.h"
#include "framework/data/saves/ItemPair.h"
#include "framework/data/saves/SaveCipherKeys.h"
#include "platform/scene/World.h"

using namespace Ostra;
using Ostra::Testing::LogRecord;
using Ostra::Testing::TempPersistentFolder;

namespace Tambro::Game {
// Its namespace and name are part of the test: the hash and file name expected below come from the
// text "Tambro.Game.GameData".
struct GameData : Ostra::IDataClass {
    int32_t level = 0;
    OSTRA_SAVED_MEMBERS(GameData, level)
};
}  // namespace Tambro::Game

namespace SaveTest {

struct Hero : DataDirtyHandler {
    std::string name;
    float speed = 0;
    OSTRA_SAVED_MEMBERS(Hero, name, speed)
};

// Members deliberately not in alphabetical order.
struct Record : IDataClass {
    // Shared by all records and outliving them, so a dirty mark could carry over from one test to
    // the next; the fixture clears it.
    static inline DataDirtyRecorder recorder;
    static inline int loadFinishCount = 0;
    // Works once: OnDataLoadFinish clears it before throwing, so the second call in Load, on fresh
    // data, succeeds.
    static inline bool failLoadFinish = false;

    int32_t zeta = 0;
    std::string alpha;
    bool flag = false;
    std::vector<int32_t> list;
    Hero hero;
    ItemPairHandler items;

    // The recorder is attached here because the handler calls SetDataDirty right after this. The 7
    // differs from the member's default 0, which shows that this method ran.
    void InitWithEmptyData() override {
        SetDirtyRecorder(&recorder);
        zeta = 7;
    }
    // Load calls InitWithEmptyData only for fresh data, so a record read from a file gets its
    // recorder here. The items get the same one, so that their changes count as changes of the
    // record.
    void OnDataLoadFinish() override {
        SetDirtyRecorder(&recorder);
        items.SetDirtyRecorder(&recorder);
        ++loadFinishCount;
        if (failLoadFinish) {
            failLoadFinish = false;
            throw std::runtime_error("derived values broken");
        }
    }
    void Change(int32_t z) {
        zeta = z;
        SetDataDirty();
    }
    OSTRA_SAVED_MEMBERS(Record, zeta, alpha, flag, list, hero, items)
};

// Inherits the statics of DataClassHandler<Record>, so calls through Handler:: and through any
// instance reach the same data, paths and auto-save state.
class Handler : public DataClassHandler<Record> {};

class DataClassHandlerTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the temporary folder is already in place;
    // forgetting the cached paths makes the next use compute them under it.
    DataClassHandlerTest() {
        Handler::ForgetForTests();
        Record::recorder.SetIsDirty(false);
        Record::loadFinishCount = 0;
        Record::failLoadFinish = false;
    }
    // This body runs before the members are destroyed, so auto-save is switched off while the
    // world still exists.
    ~DataClassHandlerTest() override {
        Handler::ForgetForTests();
        SaveCipherKeys::Reset();
    }
    static std::string Path() { return Handler::dataFilePath(); }
    static std::string FileText() { return Hostrun::Files::Read(Path()).value_or("<none>"); }
    // Saves a record with zeta 5 and forgets it, as a previous run would.
    static void SaveEarlierRun() {
        Handler::Load();
        Handler::data()->Change(5);
        Handler::Save(false);
        Handler::ForgetForTests();
    }

    TempPersistentFolder folder;
    LogRecord log;
    Hostrun::World world;
};

TEST(DataClassFilesTest, NameHashIsFrozen) {
    struct Case {
        const char* text;
        int32_t hash;
    };
    // "a" hashes to 3826002220 unsigned, which less 2^32 is -468965076; 76702298 is below 2^31 and
    // reads the same either way. A change in these numbers would mean that existing files are no
    // longer found.
    const Case cases[] = {{"", -2128831035}, {"a", -468965076}, {"Tambro.Game.GameData", 76702298}};
    for (const Case& c : cases) EXPECT_EQ(DataClassFiles::NameHash(c.text), c.hash) << c.text;
    EXPECT_EQ(DataClassFiles::FullName(typeid(Tambro::Game::GameData)), "Tambro.Game.GameData");
    EXPECT_EQ(DataClassFiles::FileName(typeid(Tambro::Game::GameData), true), "76702298");
    EXPECT_EQ(DataClassFiles::FileName(typeid(Tambro::Game::GameData), false), "Tambro.Game.GameData");
}

TEST_F(DataClassHandlerTest, FileLivesUnderCacheWithTheHashedName) {
    const std::string name = std::to_string(DataClassFiles::NameHash("SaveTest.Record"));
    // Paths are compared as text, so the doubled slash counts here, while the directory check
    // below leaves it to the file system.
    EXPECT_EQ(Handler::persistentDataPath4Recorder(), folder.path() + "//cache/");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() + "/cache"));
    EXPECT_EQ(Path(), folder.path() + "//cache/" + name);
    EXPECT_EQ(Handler::GetDataFilePathByType(typeid(Tambro::Game::GameData)), folder.path() + "//cache/76702298");
}

TEST_F(DataClassHandlerTest, FileNameKeyCountsOnlyBeforeThePathIsUsed) {
    Handler::SetFileNameKey("_slot2");
    // This first use caches the path with its key. The second key is stored but no longer read,
    // because dataFilePath returns the cached text.
    EXPECT_TRUE(Path().ends_with("_slot2"));
    Handler::SetFileNameKey("_slot3");
    EXPECT_TRUE(Path().ends_with("_slot2"));
}

TEST_F(DataClassHandlerTest, FirstStartGivesFreshDirtyData) {
    Handler::Load();
    ASSERT_TRUE(Handler::data());
    EXPECT_EQ(Handler::data()->zeta, 7);
    EXPECT_TRUE(Handler::data()->GetIsDataDirty());
    EXPECT_EQ(Record::loadFinishCount, 1);
    // The pointer is kept to show that a second Load returns early: same object, and no further
    // OnDataLoadFinish.
    Record* first = Handler::data();
    Handler::Load();
    EXPECT_EQ(Handler::data(), first);
    EXPECT_EQ(Record::loadFinishCount, 1);
    EXPECT_FALSE(std::filesystem::exists(Path()));
    EXPECT_EQ(log.All(), "");
}

TEST_F(DataClassHandlerTest, RoundTripKeepsFieldsAndMemberOrder) {
    Handler::Load();
    Record& r = *Handler::data();
    r.zeta = -12;
    r.alpha = "héllo";
    r.flag = true;
    r.list = {3, 1, 2};
    r.hero.name = "Ada";
    r.hero.speed = 0.99f;
    r.items.AddItemCount(7, 2);
    // Assigning the fields marks nothing; an unforced save still writes because fresh data starts
    // dirty.
    Handler::Save(false);
    EXPECT_FALSE(r.GetIsDataDirty());

    const std::string json = SerializeHelper::DecodeJson(FileText(), true);
    // Members come in the order given to OSTRA_SAVED_MEMBERS, and the float 0.99f is written as
    // 0.99, not with the digits of its nearest binary value.
    EXPECT_EQ(json,
              R"({"zeta":-12,"alpha":"héllo","flag":true,"list":[3,1,2],"hero":{"name":"Ada","speed":0.99},)"
              R"("items":{"a":[{"a":7,"b":2}]}})");

    Handler::ForgetForTests();
    Handler::Load();
    Record& back = *Handler::data();
    EXPECT_EQ(back.zeta, -12);
    EXPECT_EQ(back.alpha, "héllo");
    EXPECT_TRUE(back.flag);
    EXPECT_EQ(back.list, (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(back.hero.name, "Ada");
    EXPECT_EQ(back.hero.speed, 0.99f);
    EXPECT_EQ(back.items.GetItemCount(7), 2);
    EXPECT_FALSE(back.GetIsDataDirty()) << "loaded from file";
    // One call for the fresh data and one for the data read back; ForgetForTests does not touch
    // this count.
    EXPECT_EQ(Record::loadFinishCount, 2);
}

TEST_F(DataClassHandlerTest, FileDecryptsWithTheOpensslCommandLine) {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl on PATH";
    SaveEarlierRun();
    // The command takes key and IV as hex, so the setting texts are first turned into bytes. -A
    // makes it read the Base64 as one line, and 2>&1 brings its error text into the failure
    // message.
    const std::string key = EncryptUtil::ToHexString(EncryptUtil::FormatByte(SaveCipherKeys::keyText()));
    const std::string iv = EncryptUtil::ToHexString(EncryptUtil::FormatByte(SaveCipherKeys::ivText()));
    const std::string cmd =
        "openssl enc -d -aes-128-cbc -base64 -A -K " + key + " -iv " + iv + " -in '" + Path() + "' 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    char buf[256];
    // Output is read to its end before pclose, which waits for the command and returns its exit
    // status.
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
    ASSERT_EQ(pclose(pipe), 0) << out;
    EXPECT_EQ(out, R"({"zeta":5,"alpha":"","flag":false,"list":[],"hero":{"name":"","speed":0.0},"items":{"a":[]}})");
}

TEST_F(DataClassHandlerTest, SaveWritesOnlyDirtyDataUnlessForced) {
    Handler::Save(true);  // no data: nothing
    EXPECT_FALSE(std::filesystem::exists(Path()));
    Handler::Load();
    // Removes the mark fresh data starts with, so that only the forced save has a reason to write.
    Handler::data()->ResetDataDirty();
    Handler::Save(false);
    EXPECT_FALSE(std::filesystem::exists(Path()));
    Handler::Save(true);
    EXPECT_TRUE(std::filesystem::exists(Path()));
}

TEST_F(DataClassHandlerTest, ResetAsNewGivesFreshDirtyDataAndLeavesTheFile) {
    SaveEarlierRun();
    const std::string before = FileText();
    Handler::Load();
    Handler handler;
    // Called on an instance, yet it replaces the static data: zeta goes from the file's 5 to 7.
    handler.ResetAsNew();
    EXPECT_EQ(Handler::data()->zeta, 7);
    EXPECT_TRUE(Handler::data()->GetIsDataDirty());
    EXPECT_EQ(FileText(), before);
}

TEST_F(DataClassHandlerTest, PauseSavesDirtyDataResumeDoesNot) {
    Handler handler;
    handler.EnableAutoSave();
    // Auto-save may be switched on before there is data. The fresh record is dirty, so the first
    // pause writes it.
    Handler::Load();

    ApplicationStart::SendPause(false);
    EXPECT_FALSE(std::filesystem::exists(Path())) << "resuming does not save";
    ApplicationStart::SendPause(true);
    ASSERT_TRUE(std::filesystem::exists(Path()));
    EXPECT_FALSE(Handler::data()->GetIsDataDirty());

    // With the file gone, a write of clean data would show as a new file.
    std::filesystem::remove(Path());
    ApplicationStart::SendPause(true);
    EXPECT_FALSE(std::filesystem::exists(Path())) << "clean data is not written";

    Handler::data()->Change(8);
    // Sent without arguments, which the quit hook ignores; the pause hook needs a true as its
    // first one.
    EventSystem::S().Send(EngineEventID::OnApplicationQuit);
    EXPECT_TRUE(std::filesystem::exists(Path()));
}

TEST_F(DataClassHandlerTest, AutoSaveListensOnceAndStopsListening) {
    auto pauseListeners = [] { return EventSystem::S().ListenerCount(EngineEventID::OnAfterApplicationPauseChange); };
    auto quitListeners = [] { return EventSystem::S().ListenerCount(EngineEventID::OnApplicationQuit); };
    // The bus is shared, so listeners are counted against the starting numbers and not against
    // zero.
    const size_t pause0 = pauseListeners(), quit0 = quitListeners();
    {
        Handler handler;
        handler.EnableAutoSave();
        handler.EnableAutoSave();
        EXPECT_TRUE(handler.autoSave());
        EXPECT_EQ(pauseListeners(), pause0 + 1);
        EXPECT_EQ(quitListeners(), quit0 + 1);
        handler.DisableAutoSave();
        EXPECT_EQ(pauseListeners(), pause0);
        // Left on at the end of the scope, so that the destructor has to do the unregistering.
        handler.EnableAutoSave();
        EXPECT_EQ(pauseListeners(), pause0 + 1);
    }
    // A destroyed owner leaves nothing behind for the bus to call.
    EXPECT_EQ(pauseListeners(), pause0);
    EXPECT_EQ(quitListeners(), quit0);
    ApplicationStart::SendPause(true);
}

TEST_F(DataClassHandlerTest, AutoSaveRunsOneTimerOf180RealSeconds) {
    Timer* timer = Timer::S();
    ASSERT_TRUE(timer);
    world.Step(0.1);
    const int32_t pending0 = timer->pendingCount();
    Handler handler;
    handler.EnableAutoSave();
    const int first = handler.autoSaveTimer();
    EXPECT_GT(first, 0);
    handler.EnableAutoSave();
    EXPECT_EQ(handler.autoSaveTimer(), first);
    EXPECT_EQ(timer->pendingCount(), pending0 + 1);
    const Timer::TimeItem* item = Timer::TimeItem::GetTimeItemByID(first);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->DelayTime(), 180);
    // A negative count is the -1 given to Post2Really, which repeats without end.
    EXPECT_LT(item->repeatCount(), 0);

    Handler::Load();
    // Posted at real time 0.1; game time stands still, the timer counts real time.
    world.Step(0, 179.9);
    EXPECT_FALSE(std::filesystem::exists(Path()));
    // Real time goes from 180.0 to 180.2, past the due time of 0.1 + 180 = 180.1.
    world.Step(0, 0.2);
    ASSERT_TRUE(std::filesystem::exists(Path())) << "dirty data saved after 180 s";
    std::filesystem::remove(Path());
    world.Step(0, 181);
    EXPECT_FALSE(std::filesystem::exists(Path())) << "clean data is not written again";
    Handler::data()->Change(3);
    world.Step(0, 181);
    EXPECT_TRUE(std::filesystem::exists(Path())) << "the timer repeats";

    handler.DisableAutoSave();
    EXPECT_EQ(handler.autoSaveTimer(), -1);
    item = Timer::TimeItem::GetTimeItemByID(first);
    // A cancelled item may be gone already or still be found but disabled; both are accepted.
    EXPECT_TRUE(!item || !item->isEnable()) << "cancelled";
    handler.EnableAutoSave();
    EXPECT_GT(handler.autoSaveTimer(), first) << "a new timer after a stop";
}

TEST_F(DataClassHandlerTest, UnreadableFileIsKeptAsideAndReported) {
    SaveEarlierRun();
    const std::string json = SerializeHelper::DecodeJson(FileText(), true);
    struct Case {
        const char* what;
        std::string contents;
    };
    // The contents fail at different steps. Twenty Base64 characters, for example, decode to 15
    // bytes, less than one 16-byte AES block, while the last case decrypts properly and fails only
    // because zeta is a text. The list is filled before the loop overwrites the file it reads.
    const Case cases[] = {
        {"plain JSON", json},
        {"bad Base64", "not*base64"},
        {"wrong key", EncryptUtil::AesStr(json, "someotherkey", SaveCipherKeys::ivText())},
        {"cut short", FileText().substr(0, 20)},
        {"JSON of another shape", SerializeHelper::EncodeJson(R"({"zeta":"many"})", true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, Load would return at once, as the previous case's data is still present.
        Handler::ForgetForTests();
        log.Clear();
        std::filesystem::remove(Path() + ".corrupt");  // the last case's, which a new one would not replace
        ASSERT_TRUE(Hostrun::Files::WriteAtomic(Path(), c.contents));
        Handler::Load();
        EXPECT_EQ(Handler::data()->zeta, 7) << "fresh data";
        EXPECT_FALSE(std::filesystem::exists(Path()));
        EXPECT_EQ(Hostrun::Files::Read(Path() + ".corrupt"), c.contents);
        auto errors = log.Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(Path() + ".corrupt"), std::string::npos) << errors[0];
        EXPECT_EQ(errors[0].find(SaveCipherKeys::keyText()), std::string::npos) << "the key is never logged";
        // The fresh data is dirty, so this writes a new file at the original path.
        Handler::Save(false);
        EXPECT_EQ(Hostrun::Files::Read(Path() + ".corrupt"), c.contents) << "the new save leaves it alone";
    }
}

TEST_F(DataClassHandlerTest, DamagedFileThatCannotBeKeptIsNeverOverwritten) {
    // Together with the loop this takes every aside name, the plain ".corrupt" and the numbered
    // ones up to kAsideNames - 1, so MoveAside has none left.
    std::ofstream(Path() + ".corrupt") << "older";
    for (int i = 1; i < Hostrun::Files::kAsideNames; ++i)
        std::ofstream(Path() + ".corrupt." + std::to_string(i)) << "older";
    ASSERT_TRUE(Hostrun::Files::WriteAtomic(Path(), "not*base64"));
    Handler::Load();
    EXPECT_EQ(Handler::data()->zeta, 7) << "fresh data";
    auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("could not be moved aside"), std::string::npos) << errors[0];

    Handler::data()->Change(9);
    // ClearTheWay throws before anything is written and the damaged mark stays set, so the next
    // save tries the move again.
    EXPECT_THROW(Handler::Save(false), std::runtime_error);
    EXPECT_EQ(FileText(), "not*base64");
    EXPECT_TRUE(Handler::data()->GetIsDataDirty());

    // Freeing one name is enough: the next save first moves the damaged file there, then writes
    // zeta 9 in its place.
    std::filesystem::remove(Path() + ".corrupt.3");
    Handler::Save(false);
    EXPECT_EQ(Hostrun::Files::Read(Path() + ".corrupt.3"), "not*base64");
    Handler::ForgetForTests();
    Handler::Load();
    EXPECT_EQ(Handler::data()->zeta, 9);
}

TEST_F(DataClassHandlerTest, StaleTemporariesGoWhenTheFileIsLoaded) {
    SaveEarlierRun();
    const std::string stale = Path() + ".tmp4242";
    std::ofstream(stale) << "a whole copy of an interrupted save";
    // The leftover is removed, not restored: zeta comes from the real file.
    Handler::Load();
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_EQ(Handler::data()->zeta, 5);
}

TEST_F(DataClassHandlerTest, EmptyFileGivesFreshDataSilently) {
    // Empty contents count as no data, not as damage, so Load takes the path of a missing file and
    // nothing is set aside.
    ASSERT_TRUE(Hostrun::Files::WriteAtomic(Path(), ""));
    Handler::Load();
    EXPECT_EQ(Handler::data()->zeta, 7);
    EXPECT_EQ(log.All(), "");
}

TEST_F(DataClassHandlerTest, FailedLoadFinishKeepsTheFileAndStartsFresh) {
    SaveEarlierRun();
    const std::string saved = FileText();
    // Both are set after the earlier run, whose own load would have added to the count and used up
    // the one failure.
    Record::loadFinishCount = 0;
    Record::failLoadFinish = true;
    Handler::Load();
    EXPECT_EQ(Handler::data()->zeta, 7);
    EXPECT_EQ(Record::loadFinishCount, 2) << "once on the file's data, once on the fresh data";
    EXPECT_EQ(Hostrun::Files::Read(Path() + ".corrupt"), saved);
    auto errors = log.Errors();
    // One error gives the reason of the failed finish, the other comes from SetAside and names
    // where the file was kept.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("derived values broken"), std::string::npos) << errors[0];
}

TEST_F(DataClassHandlerTest, KeysComeFromTheSettings) {
    SaveCipherKeys::Set("anotherkeytext", "anotherivtext");
    SaveEarlierRun();
    // The first nine characters, up to the 5, are enough to show that the text was encrypted with
    // the pair just set.
    EXPECT_EQ(EncryptUtil::UnAesStr(FileText(), "anotherkeytext", "anotherivtext").substr(0, 9), R"({"zeta":5)");
    SaveCipherKeys::Reset();
    // With the default pair back, the file cannot be read and is treated as damaged, hence 7 and
    // not 5.
    Handler::Load();
    EXPECT_EQ(Handler::data()->zeta, 7) << "a file is read only with the pair it was written with";
    EXPECT_THROW(SaveCipherKeys::Set("short", "anotherivtext"), std::invalid_argument);
}

// A write that fails before the rename (here: the file size limit) leaves the
// old file whole, raises to the caller and keeps the data dirty.
TEST_F(DataClassHandlerTest, InterruptedWriteLeavesTheOldFile) {
    SaveEarlierRun();
    const std::string before = FileText();
    Handler::Load();
    // Base64 turns 4096 characters into more than 5400, well over the limit of 1024 bytes set
    // below. The plain assignment marks nothing, so the dirty flag is set by hand.
    Handler::data()->alpha = std::string(4096, 'x');
    Handler::data()->SetDataDirty();

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process; ignored, it lets
    // the write return an error that Save can raise.
    auto oldSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, since a process without privileges could not raise the hard
    // one again.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        Handler::Save(false);
    } catch (const std::runtime_error&) {
        threw = true;
    }
    // The limit holds for the whole process, so it and the signal handling are restored before
    // anything is checked.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldSignal);

    EXPECT_TRUE(threw);
    EXPECT_EQ(FileText(), before);
    EXPECT_TRUE(Handler::data()->GetIsDataDirty());
    for (const auto& entry : std::filesystem::directory_iterator(Handler::persistentDataPath4Recorder()))
        EXPECT_EQ(entry.path().string(), std::filesystem::path(Path()).string()) << "no temporary file left";

    // The auto-save occasions log the failure instead of raising it.
    Handler handler;
    handler.EnableAutoSave();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    oldSignal = signal(SIGXFSZ, SIG_IGN);
    ApplicationStart::SendPause(true);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldSignal);
    // The one error is the hook's; the direct save above raised its failure without logging it.
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(FileText(), before);
    ApplicationStart::SendPause(true);
    EXPECT_NE(FileText(), before) << "the next occasion saves";
}

TEST(DataRefreshTimeRecorderTest, ThrottlesByRealTime) {
    Hostrun::World world;
    DataRefreshTimeRecorder recorder(5);
    // Nothing has been recorded yet, so a refresh is due at once.
    EXPECT_TRUE(recorder.needRefresh());
    recorder.RecordRefreshTime();
    EXPECT_FALSE(recorder.needRefresh());
    world.Step(0, 5);  // game time stands still; real time counts
    EXPECT_FALSE(recorder.needRefresh()) << "exactly the interval is not more than it";
    world.Step(0, 0.5);
    EXPECT_TRUE(recorder.needRefresh());
    recorder.RecordRefreshTime();
    // Forgets the time recorded just before, so a refresh is due again although no time has
    // passed.
    recorder.Reset();
    EXPECT_TRUE(recorder.needRefresh());
}

}  // namespace SaveTest
