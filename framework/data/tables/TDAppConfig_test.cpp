/*
 * Checks how the list of offered applications is derived from the parsed rows, how a property
 * falls back from its language row to the plain one, and how long the lists last. Table content
 * and derived lists are static, so the fixture parses its own rows and calls Reset before the test
 * body runs. The lists are built on first use and then kept, so a test that parses again must call
 * Reset to see the new rows. A handler holds only its identifier and looks its properties up at
 * each call.
 */
#include "framework/data/tables/TDAppConfig.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/device/Device.h"
#include "framework/data/i18n/I18Mgr.h"
#include "framework/core/math/RandomHelper.h"
#include "framework/data/testing/TableTestSupport.h"

using namespace Ostra;
using Ostra::Testing::Bytes;

namespace {

const std::string kHeader = "id\tvalue\nstring\tstring\nId\tValue\n";

// Reduces the entries to their identifiers, keeping their order, so that a list can be compared
// with plain text.
std::vector<std::string> Ids(const std::vector<TDAppConfigTable::ConfigHandler>& list) {
    std::vector<std::string> out;
    for (const auto& h : list) out.push_back(h.identifier);
    return out;
}

// Sets up com.me.app as the running application and "fr" as the language, with rows that are
// offered, not offered and mere properties.
class TDAppConfigTest : public ::testing::Test {
protected:
    TDAppConfigTest() {
        I18Mgr::ResetInstance().SetLang("fr");
        Hostrun::Device::SetApplicationIdentifier("com.me.app");
        TDAppConfigTable::Parse(Bytes(kHeader +
                                      "com.me.app\tAndroid\n"
                                      "com.me.app.version\t1.2\n"
                                      "com.web.only\tiOS\n"
                                      "com.other.one\tUniversal\n"
                                      "com.other.one.name_fr\tUn\n"
                                      "com.other.one.name\tOne\n"
                                      "com.other.one.desc\tThe first\n"
                                      "com.other.one.app_id\t12345\n"
                                      "com.other.one.download_android\thttps://example.invalid/one\n"
                                      "com.other.one.icon\tone.png\n"
                                      "com.other.one.preview_image\tone_big.png\n"
                                      "com.third\tAndroid\n"));
        // Parsing alone does not drop lists built by an earlier test, so they are forgotten here.
        TDAppConfigTable::Reset();
        // The recorder exists before the constructor body and hears the parse too; after this a
        // test counts only its own messages.
        log.Clear();
    }
    ~TDAppConfigTest() override {
        TDAppConfigTable::Reset();
        Hostrun::Device::SetApplicationIdentifier(std::nullopt);
    }
    Ostra::Testing::LogRecorder log;
};

}  // namespace

// Only the Value decides: com.web.only has "iOS" and com.me.app.version has "1.2", so neither
// becomes an entry. The extension list then drops com.me.app as well.
TEST_F(TDAppConfigTest, OfferedApplicationsComeFromIdentifierRows) {
    EXPECT_EQ(Ids(TDAppConfigTable::GetConfigHandlerList()),
              (std::vector<std::string>{"com.me.app", "com.other.one", "com.third"}));
    ASSERT_NE(TDAppConfigTable::GetConfigHandler("com.third"), nullptr);
    EXPECT_EQ(TDAppConfigTable::GetConfigHandler("com.web.only"), nullptr);
    EXPECT_EQ(Ids(TDAppConfigTable::GetExtensionConfigList()), (std::vector<std::string>{"com.other.one", "com.third"}));
}

TEST_F(TDAppConfigTest, PropertiesPreferTheLanguagePrefix) {
    const auto* one = TDAppConfigTable::GetConfigHandler("com.other.one");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->name(), "Un");
    EXPECT_EQ(one->app_id(), "12345");
    EXPECT_EQ(one->download_url(), "https://example.invalid/one");
    EXPECT_EQ(one->icon(), "one.png");
    EXPECT_EQ(one->preview_image(), "one_big.png");
    // name_fr was found at once, so the plain name was never needed and nothing was logged.
    EXPECT_TRUE(log.Warnings().empty());
    // No desc_fr row: the plain one, after one warning.
    EXPECT_EQ(one->desc(), "The first");
    EXPECT_EQ(log.Warnings(), (std::vector<std::string>{"Can't find key com.other.one.desc_fr in TDAppConfig"}));
    log.Clear();
    I18Mgr::S().SetLang("de");
    EXPECT_EQ(one->name(), "One");
    EXPECT_EQ(one->version(), "");
    // One warning for the absent name_de before "One" is used, and one for version, which has no
    // fallback and gives "".
    EXPECT_EQ(log.Warnings().size(), 2u);
}

TEST_F(TDAppConfigTest, ListsKeepTheirEntriesUntilReset) {
    const auto& before = TDAppConfigTable::GetExtensionConfigList();
    TDAppConfigTable::Parse(Bytes(kHeader + "com.me.app\tAndroid\n"));
    EXPECT_EQ(Ids(TDAppConfigTable::GetExtensionConfigList()), Ids(before));
    // The reference `before` must not be used from here on, because Reset forgets the list it
    // refers to.
    TDAppConfigTable::Reset();
    EXPECT_EQ(Ids(TDAppConfigTable::GetConfigHandlerList()), (std::vector<std::string>{"com.me.app"}));
    // Only the running application is listed: nothing to offer.
    EXPECT_TRUE(TDAppConfigTable::GetExtensionConfigList().empty());
    EXPECT_EQ(TDAppConfigTable::GetRandomExtensionConfig(), nullptr);
}

// With two entries drawn evenly, 64 draws miss one of them with a chance of about 1 in 2^63, so
// the exact set can be expected.
TEST_F(TDAppConfigTest, RandomEntryIsOneOfTheOthers) {
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        const auto* h = TDAppConfigTable::GetRandomExtensionConfig();
        ASSERT_NE(h, nullptr);
        seen.insert(h->identifier);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"com.other.one", "com.third"}));
}
