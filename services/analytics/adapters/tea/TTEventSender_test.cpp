// The A/B values of the event sender: the texts it takes and refuses, the
// failure that leaves it ready for the next text, the stored fallback, and
// a text from another thread parsed on the main thread.
#include "services/analytics/adapters/tea/TTEvtAdapter.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/io/StoredSettings.h"
#include "services/analytics/testing/SdkTestSupport.h"

namespace Ostra {
namespace {

using Testing::Lines;

// Listens for OnRedizABAllFetch during one test, counting the sends and keeping the thread of the
// last one.
class TTEventSenderTest : public Testing::SdkFixture {
  protected:
    TTEventSenderTest() { EventSystem::S().Register(SDKEventID::OnRedizABAllFetch, m_Listener); }
    // The listener captures this fixture, so it has to leave the event system before the fixture
    // is gone.
    ~TTEventSenderTest() override {
        EventSystem::S().UnRegister(SDKEventID::OnRedizABAllFetch, m_Listener);
    }

    static std::string Values() { return Testing::Text(TTEventSender::abConfDic()); }

    int fetched = 0;
    std::thread::id fetchedOn;

  private:
    OnEvent m_Listener{[this](int32_t, std::span<const Hostrun::Boxed>) {
        ++fetched;
        fetchedOn = std::this_thread::get_id();
    }};
};

TEST_F(TTEventSenderTest, ATextOfKeysAndValuesBecomesTheRunsValues) {
    struct Case {
        const char* text;
        std::string values;
        int events;
        bool taken;  // later texts are ignored
    };
    // "a=1=b" splits into three pieces and loses the odd last one, leaving a=1. "a" loses its only
    // piece: no values and no event, yet the run's text counts as taken. The empty text returns
    // before the flag is touched.
    const Case cases[] = {
        {"a=1=b=2", "a=1,b=2", 1, true},
        {"a=1=b", "a=1", 1, true},
        {R"("a" = "1" = "b"="2")", "a=1,b=2", 1, true},
        {"a", "", 0, true},
        {"", "", 0, false},
    };
    for (const Case& c : cases) {
        // The values and the flag are static and outlive a case, so both are cleared along with
        // the counter.
        TTEventSender::Reset();
        fetched = 0;
        TTEventSender::abConfsCallback(c.text);
        EXPECT_EQ(Values(), c.values) << c.text;
        EXPECT_EQ(fetched, c.events) << c.text;
        EXPECT_EQ(TTEventSender::hasFetchRedizIos(), c.taken) << c.text;
    }
    // This relies on the empty text being the last case: the flag is still false, so x=9 is
    // parsed.
    TTEventSender::abConfsCallback("x=9");
    EXPECT_EQ(Values(), "x=9") << "after an empty text the next one is taken";
    TTEventSender::Reset();
    TTEventSender::abConfsCallback("a");
    TTEventSender::abConfsCallback("x=9");
    EXPECT_EQ(Values(), "") << "after one piece nothing is taken";
}

TEST_F(TTEventSenderTest, ARepeatedKeyFailsKeepsThePairsBeforeItAndTakesTheNextText) {
    // The first pair is stored, then the second "a" throws before the event is sent and before the
    // flag is set.
    TTEventSender::abConfsCallback("a=1=a=2");
    EXPECT_EQ(Values(), "a=1");
    EXPECT_FALSE(TTEventSender::hasFetchRedizIos());
    EXPECT_EQ(fetched, 0);
    ASSERT_EQ(Errors().size(), 1u);
    // rfind with position 0 matches only at the start, so the rest of the message is left open.
    EXPECT_EQ(Errors()[0].rfind("abconfs exception:", 0), 0u) << Errors()[0];

    // The flag is still false, so this text is parsed, and the parse first clears the a=1 left by
    // the failure.
    TTEventSender::abConfsCallback("b=2");
    EXPECT_EQ(Values(), "b=2");
    EXPECT_EQ(fetched, 1);
    TTEventSender::abConfsCallback("c=3");
    EXPECT_EQ(Values(), "b=2");
}

TEST_F(TTEventSenderTest, ALookupFallsBackOnTheStoredValueThenTheDefault) {
    TTEventSender::abConfsCallback("a=1");
    Hostrun::StoredSettings::SetString("RedizABConfig_b", "stored");
    // Key "a" has both a parsed and a stored value, which shows that the parsed one wins.
    Hostrun::StoredSettings::SetString("RedizABConfig_a", "shadowed");
    EXPECT_EQ(TTEventSender::GetABTestConf("a", "d"), "1");
    EXPECT_EQ(TTEventSender::GetABTestConf("b", "d"), "stored");
    EXPECT_EQ(TTEventSender::GetABTestConf("c", "d"), "d");
    EXPECT_EQ(RedizABMgr::S().GetRedizConf("a", "d"), "d");
}

using TTEventSenderThreadedTest = TTEventSenderTest;

TEST_F(TTEventSenderThreadedTest, ATextFromAnotherThreadIsParsedOnTheMainThread) {
    std::thread([] { TTEventSender::abConfsCallback("a=1"); }).join();
    // The thread has already ended, so the empty values show that the text was queued, not parsed
    // there.
    EXPECT_EQ(Values(), "");
    RunMainThreadQueue();
    EXPECT_EQ(Values(), "a=1");
    EXPECT_EQ(fetched, 1);
    EXPECT_EQ(fetchedOn, mainThread);
}

}  // namespace
}  // namespace Ostra
