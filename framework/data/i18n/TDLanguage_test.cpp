/*
 * Tests the language table from row reading to lookups, the choice of the local file, the cloud
 * texts, and the translated text elements on screen. The fixtures build on each other:
 * TDLanguageTest supplies a data folder and a log, AutoTranslationTest a world and a small table,
 * CloudLanguageTest a scripted store that answers when the test tells it to. Calling the parse
 * callbacks and the store's answers by hand fixes their order; the threaded tests run the real
 * table thread instead. The table is static, so the base fixture empties it after each test.
 */
#include "framework/data/i18n/TDLanguage.h"

#include <gtest/gtest.h>

#include <chrono>

#include <clocale>
#include <cwctype>
#include <set>
#include <thread>

#include "framework/data/i18n/AutoTranslation.h"
#include "framework/data/i18n/CloudTexts.h"
#include "framework/core/time/DateFormatHelper.h"
#include "platform/device/Device.h"
#include "framework/core/events/EventSystem.h"
#include "framework/data/i18n/I18Mgr.h"
#include "framework/data/tables/TableMgr.h"
#include "framework/data/tables/TableReadThreadWork.h"
#include "framework/data/testing/TableTestSupport.h"
#include "platform/testing/TestLocale.h"
#include "platform/ui/UiText.h"
#include "platform/scene/World.h"
#include "framework/data/start/DataLibrary.h"

// GCC 12 takes the texts built here ("x" + std::string, inserts into a text)
// for overlapping copies: a false -Wrestrict of its own string code at -O2.
#pragma GCC diagnostic ignored "-Wrestrict"

using namespace Ostra;
using AT = Ostra::AutoTranslation;
using Ostra::Testing::Bytes;

namespace {

// Header names and type words are whatever the editors like.
constexpr std::string_view kHeader = "key\ttext\nwhatever\tfoo\nA\tB\n";

// Puts the three header lines in front, so a test spells out data rows alone.
std::string Table(std::string_view rows) { return std::string(kHeader) + std::string(rows); }

class TDLanguageTest : public ::testing::Test {
protected:
    TDLanguageTest() { I18Mgr::ResetInstance(); }
    ~TDLanguageTest() override {
        // Table and device language are set through static calls and outlast the fixture, so both
        // are taken back here.
        TDLanguageTable::Parse(std::nullopt);
        Hostrun::Device::SetSystemLanguage(std::nullopt);
    }

    Testing::DataFolder folder;
    Testing::LogRecorder log;
};

TEST_F(TDLanguageTest, RowsAreReadByPosition) {
    // In the file the first text ends with two backslashes and an n. The first backslash stays and
    // the second forms a line break with the n, which gives the single backslash before the last
    // break expected below.
    TDLanguageTable::Parse(Bytes(Table("hello\tHello\\nWorld\\\\n\nempty\t\ndup\tfirst\ndup\tsecond\n")));
    // Four rows but three keys: the second "dup" is logged and dropped from both the cache and the
    // list.
    EXPECT_EQ(TDLanguageTable::count(), 3);
    EXPECT_EQ(TDLanguageTable::Get("hello"), "Hello\nWorld\\\n");
    EXPECT_EQ(TDLanguageTable::Get("empty"), "");
    EXPECT_EQ(TDLanguageTable::Get("dup"), "first");
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Invaild,  TDLanguageTable Id already exists dup"}));
    EXPECT_EQ(log.Infos().back(), "Parse Success TDLanguage");
    ASSERT_EQ(TDLanguageTable::dataList().size(), 3u);
    EXPECT_EQ(TDLanguageTable::dataList()[1]->id(), "empty");
}

TEST_F(TDLanguageTest, OneColumnGivesEmptyTexts) {
    // The first three lines are the header even in a table of one column, so a and b are the two
    // rows.
    TDLanguageTable::Parse(Bytes("key\nstring\nId\na\nb\n"));
    EXPECT_EQ(TDLanguageTable::count(), 2);
    // Starts non-empty to show that TryGet overwrites it with the empty text of a known key.
    std::string text = "x";
    EXPECT_TRUE(TDLanguageTable::TryGet("b", text));
    EXPECT_EQ(text, "");
}

TEST_F(TDLanguageTest, NoBytesOnlyClears) {
    TDLanguageTable::Parse(Bytes(Table("a\tA\n")));
    log.Clear();
    TDLanguageTable::Parse(std::nullopt);
    EXPECT_EQ(TDLanguageTable::count(), 0);
    EXPECT_TRUE(log.Infos().empty());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(TDLanguageTest, Lookups) {
    TDLanguageTable::Parse(Bytes(Table("hi\tHi {0}, {1:D2}\nblank\t\n")));
    log.Clear();
    // These keys are rejected before the lookup, so they give "" without the warning an unknown
    // key gets.
    for (const char* invalid : {"", "-1", "null", "Null", "NULL"}) EXPECT_EQ(TDLanguageTable::Get(invalid), "");
    EXPECT_TRUE(log.Warnings().empty());

    EXPECT_EQ(TDLanguageTable::Get("nope"), "nope");
    // Asked twice on purpose: a missing key is not remembered, and each Get warns again.
    EXPECT_EQ(TDLanguageTable::Get("nope"), "nope");
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>(2, "Can't find key nope in TDLanguage")));

    // D2 pads the number to two digits, so 7 becomes 07.
    EXPECT_EQ(TDLanguageTable::GetFormat("hi", "Ada", 7), "Hi Ada, 07");
    EXPECT_EQ(TDLanguageTable::GetFormat("blank"), "") << "an empty text is not formatted";
    // The text has two placeholders and gets one argument.
    EXPECT_THROW(TDLanguageTable::GetFormat("hi", "Ada"), Hostrun::Text::FormatError);

    std::string text = "x";
    EXPECT_FALSE(TDLanguageTable::TryGet("nope", text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(log.Warnings().size(), 2u) << "TryGet is silent";
}

TEST_F(TDLanguageTest, DumpListsKeysLastFirst) {
    TDLanguageTable::Parse(Bytes(Table("a\tA\nb\tB\nc\tC\n")));
    log.Clear();
    TDLanguageTable::DumppAllKey();
    EXPECT_EQ(log.Infos(), (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(TDLanguageTest, MetaDataNamesThePrefixedFileWhenItExists) {
    EXPECT_EQ(TDLanguageTable::FormatTableName("language", "fu"), "language_fu");
    Hostrun::Device::SetSystemLanguage(Hostrun::SystemLanguage::Finnish);
    I18Mgr::S().Init();
    // The prefix is already "fu", but the folder has no language_fu file yet, so the name falls
    // back to the plain table.
    EXPECT_EQ(TDLanguageTable::GetLanguageMetaData()->tableName(), "language");

    folder.WriteTable("language_fu", Table("hello\tHei\n"));
    TDTableMetaData* meta = TDLanguageTable::GetLanguageMetaData();
    EXPECT_EQ(meta->tableName(), "language_fu");
    // The callback gets its bytes from the test; the file written above matters here for the check
    // that it exists.
    meta->onParse()(Bytes(Table("hello\tHei\n")));
    EXPECT_EQ(TDLanguageTable::Get("hello"), "Hei");
}

TEST_F(TDLanguageTest, ABrokenFileIsReportedByTheNameOfTheFileRead) {
    // Two lines: the header lacks its column names.
    const std::string broken = "key\ttext\nstring\tstring\n";
    struct Case {
        Hostrun::SystemLanguage device;
        const char* file;
    };
    // French finds its own file. German has no language_de file and falls back to language.txt,
    // and the error has to name that fallback file.
    for (Case c : {Case{Hostrun::SystemLanguage::French, "language_fr"},
                   Case{Hostrun::SystemLanguage::German, "language"}}) {
        SCOPED_TRACE(c.file);
        folder.WriteTable(c.file, broken);
        Hostrun::Device::SetSystemLanguage(c.device);
        I18Mgr::ResetInstance();
        I18Mgr::S().Init();
        TDTableMetaData* meta = TDLanguageTable::GetLanguageMetaData();
        ASSERT_EQ(meta->tableName(), c.file);
        log.Clear();
        // ReadSync does not let the parse error out: it logs one error with the table name and a
        // second with the text of the exception, which starts with the path.
        TableReadThreadWork::ReadSync(meta->onParse(), meta->tableName());
        const std::vector<std::string> errors = log.Errors();
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_EQ(errors[0], std::string("Parse table error TD") + c.file);
        EXPECT_TRUE(errors[1].starts_with(std::string("config/") + c.file + ".txt: the header has 2 of its 3 lines"))
            << errors[1];
    }
}

TEST_F(TDLanguageTest, TableOfAnEarlierSwitchThatArrivesLastIsDropped) {
    // Two switches in a row run two batches; the second one's table stays,
    // whichever batch ends last.
    Hostrun::Device::SetSystemLanguage(Hostrun::SystemLanguage::French);
    I18Mgr::S().Init();
    // Copied, because the next call replaces the descriptor behind the returned pointer. Each copy
    // keeps the round it was made in.
    const TDTableMetaData french = *TDLanguageTable::GetLanguageMetaData();
    I18Mgr::S().SwitchLanguage(15);
    const TDTableMetaData german = *TDLanguageTable::GetLanguageMetaData();
    // The later round is read first. The French bytes of the earlier round that follow are then
    // dropped, although they arrive last.
    german.onParse()(Bytes(Table("title\tWillkommen\n")));
    french.onParse()(Bytes(Table("title\tBienvenue\n")));
    EXPECT_EQ(TDLanguageTable::Get("title"), "Willkommen");
    // Same round and no cloud text in place, so a repeated read is accepted.
    german.onParse()(Bytes(Table("title\tWillkommen!\n")));
    EXPECT_EQ(TDLanguageTable::Get("title"), "Willkommen!") << "the latest request read again counts";
}

TEST_F(TDLanguageTest, DurationWordsComeFromTheLanguageTable) {
    DataLibrary::Start();
    TDLanguageTable::Parse(Bytes(Table("Day\tjour\nHours\th\nTwo\tdeux\nUI_Summon_Days\tdans {0} jours\n")));
    // 90000 seconds are 86400 + 3600, one day and one hour; the unit words come from the "Day" and
    // "Hours" rows.
    EXPECT_EQ(DateFormatHelper::FormatMaxUnitDayOutOne(90000), "1jour");
    EXPECT_EQ(DateFormatHelper::FormatMaxUnitDayOutTwo(90000), "1jour1h");
    // Two rows are combined: the text of "Two" fills the {0} of "UI_Summon_Days".
    EXPECT_EQ(DateFormatHelper::FormatDateDayNum(3), "dans deux jours");
}

TEST_F(TDLanguageTest, ChangeCase) {
    using T = AT::TransTxtPostType;
    struct Case {
        const char* text;
        T type;
        const char* expected;
    };
    const Case ascii[] = {
        {"Hello World", T::None, "Hello World"}, {"Hello", T::ToUpper, "HELLO"},  {"Hello", T::ToLower, "hello"},
        {"", T::Capital1st, ""},                 {"hello", T::Capital1st, "Hello"}, {"hello", T::Capital1stAny, "Hello"},
        {"9lives", T::Capital1stAny, "9lives"},  {"élan", T::Capital1stAny, "élan"}, {"", T::Capital1stAny, ""},
    };
    for (const Case& c : ascii) EXPECT_EQ(AT::ChangeCase(c.text, c.type), c.expected) << c.text;

    // Beyond ASCII the locale decides.
    locale_t utf8 = newlocale(LC_ALL_MASK, "C.UTF-8", nullptr);
    // The cases above have already run by now, so the skip loses just the part that needs the
    // locale.
    if (!utf8) GTEST_SKIP() << "no C.UTF-8 locale";
    // uselocale changes the locale of the calling thread alone, not that of the process.
    locale_t previous = uselocale(utf8);
    EXPECT_EQ(AT::ChangeCase("élan ÿ", T::ToUpper), "ÉLAN Ÿ");
    EXPECT_EQ(AT::ChangeCase("ÉLAN", T::ToLower), "élan");
    EXPECT_EQ(AT::ChangeCase("élan", T::Capital1st), "Élan");
    // The literals are split because a hex escape takes every hex digit that follows, and b is
    // one: \xffb would be read as a single escape.
    EXPECT_EQ(AT::ChangeCase("a\xff" "b", T::ToUpper), "A\xff" "B") << "broken bytes pass";
    // The previous locale has to be back in use before the new one is freed; a locale must not be
    // freed while a thread still uses it.
    uselocale(previous);
    freelocale(utf8);
}

class AutoTranslationTest : public TDLanguageTest {
protected:
    // The table is in place before a test creates its elements, so a key set later finds its text
    // at once.
    AutoTranslationTest() { TDLanguageTable::Parse(Bytes(Table("title\tWelcome\ncount\t{0} left\n"))); }
    Hostrun::World world;
};

TEST_F(AutoTranslationTest, TranslatesWhenCreatedAndWhenTheKeyChanges) {
    Hostrun::Scenit* label = Hostrun::Scenit::Create("Label");
    auto* text = label->AddBehaviour<Hostrun::UiText>();
    auto* t = label->AddBehaviour<AT>();
    EXPECT_EQ(text->text(), "") << "an empty key shows the empty text";
    t->SetType(AT::TransTxtPostType::ToUpper);
    t->SetKey("title");
    EXPECT_EQ(t->sKey(), "title");
    EXPECT_EQ(text->text(), "WELCOME");
    // The post type set earlier still applies: "{0} left" becomes "3 left" and then upper case.
    t->SetKeyValue("count", {Hostrun::Boxed(3)});
    EXPECT_EQ(text->text(), "3 LEFT");
    // The text needs one argument and gets none; a direct call lets the format error through,
    // unlike ReTranslationAll.
    EXPECT_THROW(t->SetKeyValue("count", {}), Hostrun::Text::FormatError);
}

TEST_F(AutoTranslationTest, MissingTextElementIsReported) {
    Hostrun::Scenit::Create("Bare")->AddBehaviour<AT>();
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"Not Find Text Componment On:Bare"}));
}

TEST_F(AutoTranslationTest, ReTranslationAllReachesInactiveElements) {
    Hostrun::Scenit* root = Hostrun::Scenit::Create("UIRoot");
    Hostrun::Scenit* hidden = Hostrun::Scenit::Create("Hidden", root);
    // Makes the element below it inactive, so a walk that visits active elements alone would miss
    // it.
    hidden->SetActive(false);
    auto* shown = Hostrun::Scenit::Create("Shown", root)->AddBehaviour<Hostrun::UiText>();
    auto* inactive = hidden->AddBehaviour<Hostrun::UiText>();
    auto* elsewhere = Hostrun::Scenit::Create("Other")->AddBehaviour<Hostrun::UiText>();
    for (Hostrun::UiText* text : {shown, inactive, elsewhere}) {
        auto* t = text->scenit()->AddBehaviour<AT>();
        // Hands the text element over directly instead of relying on the search made when the
        // translation is added.
        t->SetText(text);
        t->SetKey("title");
    }
    // Parsing changes the table but not the texts already shown; those wait for ReTranslationAll.
    TDLanguageTable::Parse(Bytes(Table("title\tTervetuloa\n")));
    AT::ReTranslationAll();
    for (Hostrun::UiText* text : {shown, inactive, elsewhere}) EXPECT_EQ(text->text(), "Tervetuloa");
}

TEST_F(AutoTranslationTest, ReTranslationAllWalksOnlyTheInstalledRoot) {
    // Static, so the lambda below can read it without a capture and the test can change the root
    // after installing the lookup.
    static Hostrun::Scenit* s_Root = nullptr;
    // Removes the root lookup on every way out of the test, also when an exception ends it early;
    // otherwise later tests would walk a root that is gone.
    struct Uninstall {
        ~Uninstall() { AT::SetTranslationRoot(nullptr); }
    } uninstall;
    Hostrun::Scenit* root = Hostrun::Scenit::Create("UIRoot");
    auto* inside = Hostrun::Scenit::Create("Inside", root)->AddBehaviour<Hostrun::UiText>();
    auto* outside = Hostrun::Scenit::Create("Outside")->AddBehaviour<Hostrun::UiText>();
    for (Hostrun::UiText* text : {inside, outside}) text->scenit()->AddBehaviour<AT>()->SetKey("title");
    TDLanguageTable::Parse(Bytes(Table("title\tTervetuloa\n")));

    AT::SetTranslationRoot([] { return s_Root; });
    s_Root = nullptr;  // the lookup finds no root: nothing changes
    AT::ReTranslationAll();
    EXPECT_EQ(inside->text(), "Welcome");
    s_Root = root;
    AT::ReTranslationAll();
    EXPECT_EQ(inside->text(), "Tervetuloa");
    EXPECT_EQ(outside->text(), "Welcome");
}

TEST_F(AutoTranslationTest, ReTranslationAllGoesOnPastATextThatDoesNotFitItsArguments) {
    auto* broken = Hostrun::Scenit::Create("Broken")->AddBehaviour<Hostrun::UiText>();
    // One argument fits "{0} left", so the element first shows "3 left".
    broken->scenit()->AddBehaviour<AT>()->SetKeyValue("count", {Hostrun::Boxed(3)});
    auto* fine = Hostrun::Scenit::Create("Fine")->AddBehaviour<Hostrun::UiText>();
    fine->scenit()->AddBehaviour<AT>()->SetKey("title");
    // The new text wants a second argument that the element does not have, so its translation
    // fails while "title" still fits.
    TDLanguageTable::Parse(Bytes(Table("title\tTervetuloa\ncount\t{0} / {1}\n")));
    log.Clear();
    AT::ReTranslationAll();
    EXPECT_EQ(fine->text(), "Tervetuloa");
    EXPECT_EQ(broken->text(), "3 left") << "the element keeps what it showed";
    // The failure is logged once, with the key and the element's name, and does not escape from
    // the walk.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Errors()[0].starts_with("Translation of count on Broken failed: ")) << log.Errors()[0];
}

// A scripted cloud text store: records the asks, answers when told.
class FakeStore {
public:
    // Keeps both callbacks, so a test can answer any request later and in any order.
    struct Ask {
        std::string fileName;
        CloudTexts::OnText success, error;
    };
    FakeStore() {
        CloudTexts::isCloudLanguage = true;
        // The installed fetch captures this store, so it must not outlive it; the destructor
        // uninstalls it.
        CloudTexts::Install([this](const std::string& name, CloudTexts::OnText ok, CloudTexts::OnText err) {
            asks.push_back({name, std::move(ok), std::move(err)});
        });
    }
    ~FakeStore() {
        CloudTexts::isCloudLanguage = false;
        CloudTexts::Install(nullptr);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Ask& a : asks) out.push_back(a.fileName);
        return out;
    }
    std::vector<Ask> asks;
};

class CloudLanguageTest : public AutoTranslationTest {
protected:
    // The store member is already installed when this body runs. Init sets the prefix "fr", so the
    // first request will be for language_fr.txt, and the label starts out with "Welcome" from the
    // base fixture's table.
    CloudLanguageTest() {
        Hostrun::Device::SetSystemLanguage(Hostrun::SystemLanguage::French);
        I18Mgr::S().Init();
        EventSystem::S().Register(EngineEventID::OnLanguageTableSwitchFinish, m_Count);
        Hostrun::Scenit* label = Hostrun::Scenit::Create("Label");
        text = label->AddBehaviour<Hostrun::UiText>();
        label->AddBehaviour<AT>()->SetKey("title");
    }
    // The handler refers to this fixture and has to be unregistered before its members go.
    ~CloudLanguageTest() override { EventSystem::S().UnRegister(EngineEventID::OnLanguageTableSwitchFinish, m_Count); }

    int finished = 0;
    Hostrun::UiText* text = nullptr;
    FakeStore store;

private:
    // Kept as a member because UnRegister is given the same handler that was registered.
    OnEvent m_Count = [this](int32_t, std::span<const Hostrun::Boxed>) { ++finished; };
};

TEST_F(CloudLanguageTest, CloudTextReplacesTheTableAndRetranslates) {
    TDTableMetaData* meta = TDLanguageTable::GetLanguageMetaData();
    ASSERT_EQ(store.Names(), (std::vector<std::string>{"language_fr.txt"}));
    // The local file of the round goes in first; the cloud text of the same round then replaces it
    // and updates the label.
    meta->onParse()(Bytes(Table("title\tBienvenue (local)\n")));
    store.asks[0].success(Table("title\tBienvenue\n"));
    EXPECT_EQ(TDLanguageTable::Get("title"), "Bienvenue");
    EXPECT_EQ(text->text(), "Bienvenue");
    EXPECT_EQ(finished, 1);
}

TEST_F(CloudLanguageTest, CloudTextArrivingFirstIsNotOverwrittenByTheLocalFile) {
    TDTableMetaData* meta = TDLanguageTable::GetLanguageMetaData();
    store.asks[0].success(Table("title\tBienvenue\n"));
    // Same round as the cloud text in place, so the local file is dropped without being read.
    meta->onParse()(Bytes(Table("title\tBienvenue (local)\n")));
    EXPECT_EQ(TDLanguageTable::Get("title"), "Bienvenue");
}

TEST_F(CloudLanguageTest, CloudTextThatDoesNotReadLeavesTheTableAsItWas) {
    TDLanguageTable::GetLanguageMetaData();
    // An answer of one line has no column names; the store reports the
    // failure and asks for the default file.
    try {
        // The parse error passes through the success callback to its caller, here the test, and in
        // use the store.
        store.asks[0].success("<html>error</html>\n");
        ADD_FAILURE() << "no error";
    } catch (const TableReadError& e) {
        EXPECT_TRUE(std::string_view(e.what()).starts_with("cloud text language_fr.txt: ")) << e.what();
    }
    // A cloud text is read without keeping partial rows, so both rows of the old table survive,
    // and the throw comes before the event is sent.
    EXPECT_EQ(TDLanguageTable::Get("title"), "Welcome");
    EXPECT_EQ(TDLanguageTable::count(), 2);
    EXPECT_EQ(finished, 0);
}

TEST_F(CloudLanguageTest, FailureAsksOnceForTheDefaultTable) {
    TDLanguageTable::GetLanguageMetaData();
    store.asks[0].error("404 >>> 404 Not Found");
    ASSERT_EQ(store.Names(), (std::vector<std::string>{"language_fr.txt", "language.txt"}));
    // The second ask has an error callback that does nothing, so no third ask follows.
    store.asks[1].error("");
    EXPECT_EQ(store.asks.size(), 2u);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(TDLanguageTable::Get("title"), "Welcome") << "the local table stays";

    // A new round may fail and retry again: ask 2 is for language_fr.txt and ask 3 for the default
    // file, whose text is then applied.
    TDLanguageTable::GetLanguageMetaData();
    store.asks[2].error("");
    store.asks[3].success(Table("title\tDefault\n"));
    EXPECT_EQ(text->text(), "Default");
    EXPECT_EQ(finished, 1);
}

TEST_F(CloudLanguageTest, TextOfAnEarlierRequestIsDropped) {
    TDLanguageTable::GetLanguageMetaData();
    // 15 is German. The switch alone asks for nothing; the next GetLanguageMetaData does, and it
    // outdates ask 0.
    I18Mgr::S().SwitchLanguage(15);
    TDLanguageTable::GetLanguageMetaData();
    EXPECT_EQ(store.Names(), (std::vector<std::string>{"language_fr.txt", "language_de.txt"}));
    // Dropped although no table of the newer round is in place yet: being outdated is judged by
    // the latest request, not by the latest table.
    store.asks[0].success(Table("title\tBienvenue\n"));
    EXPECT_EQ(TDLanguageTable::Get("title"), "Welcome");
    EXPECT_EQ(finished, 0);
    store.asks[1].success(Table("title\tWillkommen\n"));
    EXPECT_EQ(text->text(), "Willkommen");
}

TEST_F(CloudLanguageTest, OffMeansNoAsk) {
    CloudTexts::isCloudLanguage = false;
    TDLanguageTable::GetLanguageMetaData();
    EXPECT_TRUE(store.asks.empty());
}

// The table thread parses the local file while the cloud text arrives on the
// main thread: whichever runs first, the cloud text is what remains.
class CloudLanguageThreadedTest : public CloudLanguageTest {};
// Has no behaviour of its own; it is there so that a routine can be started on it.
struct RoutineHost : Hostrun::Behaviour {};

TEST_F(CloudLanguageThreadedTest, CloudTextAndLocalParseDoNotOverlap) {
    std::string rows;
    for (int i = 0; i < 2000; ++i) rows += "k" + std::to_string(i) + "\tlocal\n";
    folder.WriteTable("language_fr", Table(rows + "title\tBienvenue (local)\n"));
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Each pass opens a new round, so the cloud text left by the pass before does not block
        // this pass's local file.
        TDTableMetaData* meta = TDLanguageTable::GetLanguageMetaData();
        auto* host = Hostrun::Scenit::Create("Tables")->AddBehaviour<RoutineHost>();
        bool loaded = false;
        host->StartRoutine(TableMgr::S().ReadAll({*meta}, [&] { loaded = true; }));
        // Answers on the main thread while the batch may be reading. If the local file is first,
        // this text replaces it; if this text is first, the local file is dropped.
        store.asks.back().success(Table("title\tBienvenue\n"));
        // Frames until the batch thread is done, however loaded the machine is.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!loaded && std::chrono::steady_clock::now() < deadline) {
            world.Step(0.01);
            std::this_thread::yield();
        }
        ASSERT_TRUE(loaded);
        EXPECT_EQ(TDLanguageTable::Get("title"), "Bienvenue");
        // One row left shows that the 2000 local rows were replaced as a whole and not merged with
        // the cloud text.
        EXPECT_EQ(TDLanguageTable::count(), 1);
    }
}

// A language switch reads the new table on the table thread while the main
// thread goes on showing texts.
class LanguageSwitchThreadedTest : public TDLanguageTest {
protected:
    Hostrun::World world;
};

TEST_F(LanguageSwitchThreadedTest, LookupsDuringTheReadSeeTheOldTableOrTheNewOne) {
    TDLanguageTable::Parse(Bytes(Table("title\tHello\n")));
    std::string rows;
    // The filler rows come before "title", so a lookup into a table still being filled would find
    // the key missing for most of the read.
    for (int i = 0; i < 20000; ++i) rows += "k" + std::to_string(i) + "\tx\n";
    folder.WriteTable("language_fr", Table(rows + "title\tBonjour\n"));
    // Sets the prefix directly, without touching the stored number or sending a change event.
    I18Mgr::S().SetLang("fr");
    auto* host = Hostrun::Scenit::Create("Tables")->AddBehaviour<RoutineHost>();
    bool loaded = false;
    host->StartRoutine(TableMgr::S().ReadAll({*TDLanguageTable::GetLanguageMetaData()}, [&] { loaded = true; }));
    std::set<std::string> seen;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!loaded && std::chrono::steady_clock::now() < deadline) {
        world.Step(0.01);
        std::string text;
        // A miss is recorded under its own name, since a table that is briefly empty is as wrong
        // here as a strange text.
        seen.insert(TDLanguageTable::TryGet("title", text) ? text : "(missing)");
    }
    ASSERT_TRUE(loaded);
    // The old and the new text are both allowed, and which of them was seen depends on timing;
    // whatever remains after the two erases is an error.
    seen.erase("Hello");
    seen.erase("Bonjour");
    // The streamed part is evaluated on failure alone, so begin() is not dereferenced when the set
    // is empty.
    EXPECT_TRUE(seen.empty()) << *seen.begin();
    EXPECT_EQ(TDLanguageTable::Get("title"), "Bonjour");
    // 20000 filler rows plus "title": the new table arrived complete.
    EXPECT_EQ(TDLanguageTable::count(), 20001);
}

}  // namespace
