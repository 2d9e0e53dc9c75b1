/*
 * Checks the record and the item pairs mostly through what ends up in the stored text or the saved
 * JSON. The record tests write the setting directly or through Save, then load a second record to
 * see what survived. The pair tests work in memory and watch a recorder to see which changes reach
 * the dirty flag.
 */
#include "framework/data/saves/DataRecord.h"

#include <gtest/gtest.h>

#include <limits>

#include "framework/data/saves/DataTestSupport.h"
#include "framework/data/saves/ItemPair.h"
#include "platform/io/StoredSettings.h"
#include "platform/testing/TestLocale.h"
#include "platform/text/Text.h"

using namespace Ostra;
using Hostrun::StoredSettings;
using Ostra::Testing::TempPersistentFolder;

namespace {

// The folder member is built before each test body, so every test starts with settings reloaded
// from its own new folder.
class DataRecordTest : public ::testing::Test {
protected:
    // The default text tells a setting that was never stored from one stored as empty.
    static std::string Stored() { return StoredSettings::GetString("DataRecord", "<missing>"); }
    // A record loaded from what the settings file on disk holds now.
    static DataRecord_Default Reloaded() {
        // Reloading first drops the values held in memory, so a record that was not written to
        // disk would show up as missing.
        StoredSettings::Reload();
        DataRecord_Default r;
        r.Init();
        return r;
    }
    TempPersistentFolder folder;
};

TEST_F(DataRecordTest, StoresCellsInAddOrderWhateverTheLocale) {
    const std::string german = Hostrun::TestSupport::GermanLocale();
    // Empty when no German locale is installed; the test then still runs, under the current
    // locale.
    std::optional<Hostrun::TestSupport::ScopedLocale> comma;
    if (!german.empty()) comma.emplace(german);

    DataRecord_Default r;
    r.Init();
    r.SetBool("a", true);
    r.SetInt("b", -3);
    r.SetFloat("c", 1.5f);
    r.SetInt("a", 1);  // an existing key keeps its place
    // Writes true again, so the final text has "a:1" in first place although the key was written
    // three times.
    r.SetBool("a", true);
    r.Save();
    EXPECT_EQ(Stored(), "|a:1|b:-3|c:1.5");

    DataRecord_Default back = Reloaded();
    EXPECT_TRUE(back.GetBool("a", false));
    EXPECT_EQ(back.GetInt("b", 0), -3);
    EXPECT_EQ(back.GetFloat("c", 0), 1.5f);
    EXPECT_FALSE(back.isDirty());
}

TEST_F(DataRecordTest, SaveWithoutChangeStoresNothing) {
    StoredSettings::SetString("DataRecord", "|k:v");
    DataRecord_Default r;
    r.Init();
    // Changes the setting behind the record's back: if the clean record stored anything, "|k:v"
    // would overwrite this text.
    StoredSettings::SetString("DataRecord", "changed elsewhere");
    r.Save();
    EXPECT_EQ(Stored(), "changed elsewhere");
}

TEST_F(DataRecordTest, ResetThenSaveStoresTheEmptyText) {
    DataRecord_Default r;
    r.Init();
    r.SetString("x", "y");
    r.Save();
    r.Reset();
    EXPECT_EQ(r.GetString("x", "gone"), "gone");
    r.Save();
    // An empty text, not "<missing>": Reset raises the dirty flag, so Save stores the empty record
    // too.
    EXPECT_EQ(Stored(), "");
    EXPECT_EQ(Reloaded().GetSerializeData(), "");
}

TEST_F(DataRecordTest, ValueReads) {
    DataRecord_Default r;
    r.Init();
    r.SetString("word", "true");
    r.SetString("time", "12:30");
    r.SetString("empty", "");
    r.SetFloat("tiny", 1e-5f);
    r.SetFloat("third", 1.0f / 3);
    r.AddInt("counter", 4);
    r.AddInt("counter", -6);
    r.Save();
    DataRecord_Default back = Reloaded();
    EXPECT_FALSE(back.GetBool("word", true)) << "only 1 is true";
    EXPECT_EQ(back.GetString("time", ""), "12:30");
    // The default 9 is passed to show that an empty cell reads as 0, unlike the absent key below,
    // which gives its default 42.
    EXPECT_EQ(back.GetInt("empty", 9), 0);
    EXPECT_EQ(back.GetFloat("empty", 9), 0);
    // Exact comparison is intended: the text written for a float has to read back as the same
    // float.
    EXPECT_EQ(back.GetFloat("tiny", 0), 1e-5f);
    EXPECT_EQ(back.GetFloat("third", 0), 1.0f / 3);
    EXPECT_EQ(back.GetInt("counter", 0), -2);
    EXPECT_EQ(back.GetInt("absent", 42), 42);
    EXPECT_EQ(back.GetString("absent", "d"), "d");
    EXPECT_TRUE(back.GetBool("absent", true));
}

TEST_F(DataRecordTest, ACellThatIsNoNumberReadsAsTheDefaultWithOneWarning) {
    StoredSettings::SetString("DataRecord", "|counter:forty|time:12:30|level:7");
    DataRecord_Default r;
    r.Init();
    // Created before the first read, since it records only lines logged during its lifetime.
    Ostra::Testing::LogRecord log;
    EXPECT_EQ(r.GetInt("counter", 3), 3);
    EXPECT_EQ(r.GetInt("counter", 4), 4);
    // The integer reads above already reported this text, and the float read shares the cell's
    // flag, so no further warning follows.
    EXPECT_EQ(r.GetFloat("counter", 1.5f), 1.5f);
    EXPECT_EQ(r.GetFloat("time", 0.5f), 0.5f);
    EXPECT_EQ(r.GetInt("level", 0), 7);
    EXPECT_EQ(r.GetString("counter", ""), "forty") << "the text itself stays";
    EXPECT_EQ(log.Warnings(),
              (std::vector<std::string>{"DataRecord cell counter holds \"forty\", not a number: read as the default",
                                        "DataRecord cell time holds \"12:30\", not a number: read as the default"}));
    EXPECT_TRUE(log.Errors().empty());

    r.AddInt("counter", 2);
    EXPECT_EQ(r.GetInt("counter", 0), 2) << "counts on from 0, as a missing cell does";
    r.SetString("time", "noon");
    EXPECT_EQ(r.GetInt("time", 8), 8);
    // Two earlier warnings plus one for "noon". AddInt adds none, because "forty" had been
    // reported before.
    EXPECT_EQ(log.Warnings().size(), 3u) << "a new text is reported again";
}

TEST_F(DataRecordTest, MalformedStoredTextLoadsWhatItCan) {
    StoredSettings::SetString("DataRecord", "||nocolon|a:1|a:2|:empty key|b:|c:x:y|");
    DataRecord_Default r;
    r.Init();
    // The empty pieces and "nocolon" are dropped and "a:2" loses to "a:1". An empty key and an
    // empty value are both kept, and "c" keeps the colon inside its value.
    EXPECT_EQ(r.GetSerializeData(), "|a:1|:empty key|b:|c:x:y");
    EXPECT_FALSE(r.isDirty());
}

TEST_F(DataRecordTest, DataRecordInstallsTheDefaultOnce) {
    StoredSettings::SetString("DataRecord", "|k:5");
    DataRecord::SetInstance(nullptr);  // ignored
    // The static pointer keeps this record after the test ends, so later users of DataRecord::S()
    // in the same process get it too.
    DataRecord::SetInstance(std::make_unique<DataRecord_Default>());
    IDataRecord& installed = DataRecord::S();
    EXPECT_EQ(installed.GetInt("k", 0), 0) << "an installed record is not initialised for the caller";
    installed.Init();
    EXPECT_EQ(installed.GetInt("k", 0), 5);
    EXPECT_EQ(&DataRecord::S(), &installed);
}

TEST_F(DataRecordTest, LocalFilePathIsUnderRecord) {
    EXPECT_EQ(DataRecord_Default::GetLocalFilePath(), FilePath::persistentDataPath() + "Record/dataRecord.bin");
}

TEST(ItemPairHandlerTest, AddItemCountCreatesOnePairAndMarksDirty) {
    DataDirtyRecorder recorder;
    ItemPairHandler h;
    h.SetDirtyRecorder(&recorder);
    h.AddItemCount(7, 2);
    // The second call has to find the first pair: a count of 4 in a list of size 1 shows that no
    // duplicate was appended.
    h.AddItemCount(7, 2);
    EXPECT_EQ(h.GetItemCount(7), 4);
    EXPECT_EQ(h.a.size(), 1u);
    EXPECT_TRUE(recorder.GetIsDirty());
    EXPECT_EQ(h.GetItemCount(8), 0);
    EXPECT_EQ(h.GetItemPair(8), nullptr);

    // Lowered by hand so that the next check sees only the change made through the pair itself.
    recorder.SetIsDirty(false);
    h.GetItemPair(7)->SetItemCount(0);
    EXPECT_TRUE(recorder.GetIsDirty()) << "the pair shares the handler's recorder";
    EXPECT_TRUE(h.GetItemPair(7)->GetIsEmpty());
}

TEST(ItemPairHandlerTest, CountsWrapAtTheIntegerLimitLikeTheRecord) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    ItemPairHandler h;
    h.AddItemCount(7, kMax);
    // 2147483647 + 1 is computed unsigned and converts back to -2147483648.
    h.AddItemCount(7, 1);
    EXPECT_EQ(h.GetItemCount(7), std::numeric_limits<int32_t>::min());

    Testing::TempPersistentFolder folder;
    // Used without Init, so it starts empty and reads no stored text.
    DataRecord_Default r;
    r.AddInt("n", kMax);
    r.AddInt("n", 1);
    EXPECT_EQ(r.GetInt("n", 0), h.GetItemCount(7));
}

TEST(ItemPairHandlerTest, LoadedListAttachesRecorderAndLastPairOfAnIdWins) {
    ItemPairHandler h = SaveJson::parse(R"({"a":[{"a":1,"b":10},{"a":2,"b":20},{"a":1,"b":30}]})").get<ItemPairHandler>();
    DataDirtyRecorder recorder;
    // Has to precede the first lookup, which hands the recorder to the loaded pairs; set later, it
    // would not reach them.
    h.SetDirtyRecorder(&recorder);
    EXPECT_EQ(h.GetItemCount(1), 30);
    // Three pairs but two ids: the older pair of id 1 stays in the list and in the saved text,
    // only unreachable by lookup.
    EXPECT_EQ(h.GetItemMap().size(), 2u);
    h.GetItemPair(2)->AddItemCount(1);
    EXPECT_TRUE(recorder.GetIsDirty());
    h.AddItemCount(3, 5);  // appending keeps earlier lookups right
    EXPECT_EQ(h.GetItemCount(2), 21);
    EXPECT_EQ(SaveJson(h).dump(), R"({"a":[{"a":1,"b":10},{"a":2,"b":21},{"a":1,"b":30},{"a":3,"b":5}]})");
}

}  // namespace
