// The install referrer over the stand-in plugin, which answers on a thread
// of its own: the answer reaches the flags, the log and the bus on the main
// thread.
#include "services/analytics/referrer/InstallReferrerMgr.h"

#include <gtest/gtest.h>

#include "services/analytics/testing/SdkTestSupport.h"

namespace Ostra {
namespace {

using Testing::Lines;

class InstallReferrerThreadedTest : public Testing::SdkFixture {
  protected:
    // The listener catches this, so the bus must hold it just as long as the fixture lives; the
    // destructor takes it off again.
    InstallReferrerThreadedTest() : java(UseAndroid()) {
        EventSystem::S().Register(SDKEventID::OnAFStatusFetched, m_Listener);
    }
    ~InstallReferrerThreadedTest() override {
        EventSystem::S().UnRegister(SDKEventID::OnAFStatusFetched, m_Listener);
    }

    static InstallReferrerMgr& Referrer() { return InstallReferrerMgr::S(); }

    Hostrun::AndroidSdksStandIn& java;
    std::vector<std::thread::id> announced;

  private:
    // Keeps the thread id of each announcement, so one comparison proves both how many came and
    // where they ran.
    OnEvent m_Listener{[this](int32_t, std::span<const Hostrun::Boxed>) {
        announced.push_back(std::this_thread::get_id());
    }};
};

TEST_F(InstallReferrerThreadedTest, ANonOrganicAnswerIsKeptAndAnnouncedOnTheMainThread) {
    EXPECT_FALSE(Referrer().isNonOrganicUser());
    EXPECT_FALSE(Referrer().isInit());
    Referrer().GetInstallReferer();
    ASSERT_EQ(java.referrerListeners().size(), 1u);
    EXPECT_EQ(JavaStatics(InstallReferrerMgr::kHelperClass).size(), 1u);

    // False ends as a non-organic user; the next test passes true and reads the flag back as
    // false.
    java.AnswerReferrer(false);
    EXPECT_FALSE(Referrer().isInit()) << "nothing changes on the plugin's thread";
    EXPECT_TRUE(announced.empty());
    // Runs what the answer left queued. Before this call the flags and the bus are untouched,
    // which the two checks above prove.
    RunMainThreadQueue();
    EXPECT_TRUE(Referrer().isNonOrganicUser());
    EXPECT_TRUE(Referrer().isInit());
    EXPECT_EQ(announced, std::vector<std::thread::id>{mainThread});
    const Lines texts = log.texts();
    // The text is matched whole, with no space between "False" and "non-organic".
    EXPECT_NE(std::find(texts.begin(), texts.end(), "install referer geted => Falsenon-organic"),
              texts.end());
}

TEST_F(InstallReferrerThreadedTest,
       EachQueryHasItsOwnResultObjectAndTheFlagReadsBackWhatWasWritten) {
    Referrer().GetInstallReferer();
    // The second query goes out before the first is answered, so both listeners are alive at once
    // and their inequality means two objects, not one address used again.
    Referrer().GetInstallReferer();
    const auto listeners = java.referrerListeners();
    ASSERT_EQ(listeners.size(), 2u);
    EXPECT_NE(listeners[0], listeners[1]);
    java.AnswerReferrer(true);
    RunMainThreadQueue();
    EXPECT_FALSE(Referrer().isNonOrganicUser());
    // The overload with an argument writes the flag directly, without another query.
    Referrer().isNonOrganicUser(true);
    EXPECT_TRUE(Referrer().isNonOrganicUser());
}

}  // namespace
}  // namespace Ostra
