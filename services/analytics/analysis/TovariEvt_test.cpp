// The standard events' parameters and the action counters.
#include <gtest/gtest.h>

#include "framework/core/testing/TestSupport.h"
#include "platform/testing/TestLocale.h"
#include "services/analytics/testing/AnalyticsTestSupport.h"

namespace Ostra {
namespace {

using Lines = std::vector<std::string>;
using Result = TovariEvtDefine::GameResultType;

// Each row sends one standard event and gives what an adapter received:
// the parameters as text, and which of them stayed numbers.
struct StandardCase {
    const char* what;
    std::function<void(DataAnalysisMgr&)> send;
    // The whole journal line but for the adapter's name: the operation, the event, then the
    // parameters after a bar.
    std::string received;
    // Keys whose values must not be text, in sending order; empty when there are none.
    Lines numbers;
};

class StandardEventTest : public Testing::HubFixture, public ::testing::WithParamInterface<StandardCase> {};

TEST_P(StandardEventTest, FillsItsParametersInOrder) {
    RegisterBoth();
    // Discards what registration recorded, so the comparison below sees the event's line alone.
    Take();
    GetParam().send(Hub());
    // Comparing with a one-element list also shows that the event reached this adapter exactly
    // once.
    EXPECT_EQ(Take("thinkingdata"), Lines{"thinkingdata " + GetParam().received}) << GetParam().what;
    Lines numbers;
    for (const auto& [key, value] : Testing::RecordingAdapter::lastValues)
        if (!value.Is<std::string>()) numbers.push_back(key);
    // The logout and first coin rows go through CustomEvent, which takes no parameter map, so
    // numbers is compared for the map events only.
    if (GetParam().received.rfind("CustomEventDic", 0) == 0) {
        EXPECT_EQ(numbers, GetParam().numbers) << GetParam().what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StandardEventTest,
    ::testing::Values(
        StandardCase{"end of play: the result by name, the time a number",
                     [](DataAnalysisMgr& h) { h.TovariEvt_EndPlay("7", Result::success, 30); },
                     "CustomEventDic w_end_play|item_id=7,result=success,time=30",
                     {"time"}},
        StandardCase{"task: the id as text", [](DataAnalysisMgr& h) { h.TovariEvt_Task(12, Result::fail, "d"); },
                     "CustomEventDic w_task|item_id=12,result=fail,description=d", {}},
        StandardCase{"coins: the value a number",
                     [](DataAnalysisMgr& h) { h.TovariEvt_CoinAquired("gold", 2.5, "shop"); },
                     "CustomEventDic w_coin_acquired|item_type=gold,value=2.5,source=shop", {"value"}},
        StandardCase{"click: the type by name",
                     [](DataAnalysisMgr& h) {
                         h.TovariEvt_PageItemClick("Home", "start", TovariEvtDefine::PageClickType::to_page, "Game",
                                                   "button");
                     },
                     "CustomEventDic w_click|page=Home,description=start,type=to_page,target=Game,source=button", {}},
        StandardCase{"failed purchase: the description last",
                     [](DataAnalysisMgr& h) { h.TovariEvt_PurchaseFailed("gem", "o-1", "0.99", "declined"); },
                     "CustomEventDic w_purchase_failed|item_id=gem,target=o-1,value=0.99,description=declined", {}},
        StandardCase{"logout: the map is the label",
                     [](DataAnalysisMgr& h) { h.TovariEvt_UserLogout("u-1"); },
                     "CustomEvent w_log_out|{item_id=u-1}", {}},
        StandardCase{"first coin: no label", [](DataAnalysisMgr& h) { h.TovariEvt_FirstGetCoin(); },
                     "CustomEvent first_get_coin", {}}));

using WithdrawTest = Testing::HubFixture;

// A German locale writes 1.5 as 1,5. The withdraw event must still carry value=1.5, since
// TovariEvt_WithdrawSuccess formats the number itself before the adapters see it.
TEST_F(WithdrawTest, TheValueIsInvariantTextWhateverTheLocale) {
    const std::string german = Hostrun::TestSupport::GermanLocale();
    if (german.empty()) GTEST_SKIP() << "no German locale here";
    RegisterBoth();
    Take();
    {
        // The locale is changed only for the send; the scope ends before the comparison.
        Hostrun::TestSupport::ScopedLocale scoped(german);
        Hub().TovariEvt_WithdrawSuccess("w-1", 1.5);
    }
    EXPECT_EQ(Take("thinkingdata"), Lines{"thinkingdata CustomEventDic w_withdraw|item_id=w-1,value=1.5"});
}

// The counters are static and shared by the whole process, so the test clears them at both ends.
TEST(TovariEvtDefineTest, AnActionIsDueEachTimeItsCountReachesTheInterval) {
    TovariEvtDefine::Reset();
    Testing::LogSink log;
    // Neither call knows the type yet: one gives false, the other 0, and each logs an error, hence
    // the two counted.
    EXPECT_FALSE(TovariEvtDefine::AddPlayerActionCount("kill", 1));
    EXPECT_EQ(TovariEvtDefine::GetActionIntervalFromType("kill"), 0);
    EXPECT_EQ(log.Count(Hostrun::LogKind::Error), 2u);
    TovariEvtDefine::SetPlayerActionInterval("kill", 3, false);
    std::vector<bool> due;
    // With interval 3 the counts run 1, 2, 3 and back to 0, then 1, so only the third call is due
    // and a count of 1 is left.
    for (int i = 0; i < 4; ++i) due.push_back(TovariEvtDefine::AddPlayerActionCount("kill", 1));
    EXPECT_EQ(due, (std::vector<bool>{false, false, true, false}));
    TovariEvtDefine::SetPlayerActionInterval("kill", 2, false);  // count 1 kept
    // The kept 1 plus this 1 reaches the new interval of 2. Changing a known type is what logged
    // the one warning.
    EXPECT_TRUE(TovariEvtDefine::AddPlayerActionCount("kill", 1));
    EXPECT_EQ(log.Count(Hostrun::LogKind::Warning), 1u);
    TovariEvtDefine::Reset();
}

}  // namespace
}  // namespace Ostra
