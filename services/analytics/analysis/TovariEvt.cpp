// The hub's standard events of the publisher's scheme: each fills a fresh
// parameter map in the given order and sends it to every adapter. Numbers
// marked as text become invariant decimal text; the others stay numbers.
#include "framework/core/app/DataAnalysisDefine.h"
#include "platform/text/Text.h"
#include "services/analytics/analysis/DataAnalysisMgr.h"

namespace Ostra {

using Hostrun::Boxed;
using Hostrun::Text::ToString;
using Define = DataAnalysisDefine;

namespace {

// Keys are copied into std::string, so the map does not depend on the views passed in. Assignment
// through operator[] means that a key given twice keeps the later value; no caller here repeats a
// key.
EventValueMap Map(std::initializer_list<std::pair<std::string_view, Boxed>> entries) {
    EventValueMap map;
    for (const auto& [key, value] : entries) map[std::string(key)] = value;
    return map;
}

// The box holds a std::string, which is how text is told from a number: TovariEvt_test.cpp counts
// as numbers the entries for which Is<std::string>() is false.
Boxed Str(std::string_view text) { return Boxed(text); }

}  // namespace

void DataAnalysisMgr::TovariEvt_PageView(std::string_view pageId) {
    CustomEventDic(Define::W_PAGE_VIEW, Map({{"page", Str(pageId)}}));
}

// The id is boxed as an int32_t, while TovariEvt_Task and TovariEvt_LevelUp send theirs as text
// under the same key item_id, so the type of item_id depends on the event.
void DataAnalysisMgr::TovariEvt_Guide(int32_t guideId, std::string_view type) {
    CustomEventDic(Define::W_GUIDE, Map({{"item_id", Boxed(guideId)}, {"type", Str(type)}}));
}

void DataAnalysisMgr::TovariEvt_CheckIn(int32_t day, std::string_view scene) {
    CustomEventDic(Define::W_CHECK_IN, Map({{"item_id", Boxed(day)}, {"source", Str(scene)}}));
}

// result is a plain code turned into text, so 1 arrives as "1". It does not pass through
// TovariEvtDefine::Name, which gives the words used by TovariEvt_EndPlay and TovariEvt_Task.
void DataAnalysisMgr::TovariEvt_SignUp(std::string_view type, int32_t result, std::string_view description) {
    CustomEventDic(Define::W_SIGNUP,
                   Map({{"type", Str(type)}, {"result", Str(ToString(result))}, {"description", Str(description)}}));
}

// value stays a double: 2.5 reaches the adapters as a number, in contrast to the amount in
// TovariEvt_WithdrawSuccess, which is sent as text.
void DataAnalysisMgr::TovariEvt_CoinAquired(std::string_view type, double value, std::string_view source) {
    CustomEventDic(Define::W_COIN_ACQUIRED,
                   Map({{"item_type", Str(type)}, {"value", Boxed(value)}, {"source", Str(source)}}));
}

void DataAnalysisMgr::TovariEvt_CoinUsed(std::string_view type, double value) {
    CustomEventDic(Define::W_COIN_USED, Map({{"item_type", Str(type)}, {"value", Boxed(value)}}));
}

// The number passed as value goes into item_id, not into a value key, and as text: 12 is sent as
// item_id "12".
void DataAnalysisMgr::TovariEvt_LevelUp(int32_t value, std::string_view source) {
    CustomEventDic(Define::W_LEVEL_UP, Map({{"item_id", Str(ToString(value))}, {"source", Str(source)}}));
}

// value is already text here and is passed on unchanged, so its format is the caller's choice; the
// same holds for the update, use and sold events below.
void DataAnalysisMgr::TovariEvt_ToolAcquire(std::string_view type, std::string_view value, std::string_view source) {
    CustomEventDic(Define::W_TOOL_ACQUIRED,
                   Map({{"item_type", Str(type)}, {"value", Str(value)}, {"source", Str(source)}}));
}

void DataAnalysisMgr::TovariEvt_ToolUpdate(std::string_view type, std::string_view value) {
    CustomEventDic(Define::W_TOOL_UPDATE, Map({{"item_type", Str(type)}, {"value", Str(value)}}));
}

void DataAnalysisMgr::TovariEvt_ToolUse(std::string_view type, std::string_view value) {
    CustomEventDic(Define::W_TOOL_USED, Map({{"item_type", Str(type)}, {"value", Str(value)}}));
}

void DataAnalysisMgr::TovariEvt_ToolSold(std::string_view type, std::string_view value) {
    CustomEventDic(Define::W_TOOL_SOLD, Map({{"item_type", Str(type)}, {"value", Str(value)}}));
}

void DataAnalysisMgr::TovariEvt_FinishGameMatch() { CustomEvent(Define::W_GAME_MATCH); }

void DataAnalysisMgr::TovariEvt_StartPlay(std::string_view stageId) {
    CustomEventDic(Define::W_START_PLAY, Map({{"item_id", Str(stageId)}}));
}

// The result goes out as the member name, so success is sent as "success", and a value outside the
// enumeration as empty text, since Name returns an empty view for it. time remains a number in
// whatever unit the caller counts.
void DataAnalysisMgr::TovariEvt_EndPlay(std::string_view stageId, TovariEvtDefine::GameResultType result,
                                        int32_t time) {
    CustomEventDic(Define::W_END_PLAY, Map({{"item_id", Str(stageId)},
                                            {"result", Str(TovariEvtDefine::Name(result))},
                                            {"time", Boxed(time)}}));
}

void DataAnalysisMgr::TovariEvt_Task(int32_t taskId, TovariEvtDefine::GameResultType result, std::string_view des) {
    CustomEventDic(Define::W_TASK, Map({{"item_id", Str(ToString(taskId))},
                                        {"result", Str(TovariEvtDefine::Name(result))},
                                        {"description", Str(des)}}));
}

void DataAnalysisMgr::TovariEvt_ADRewardSceneShow(std::string_view scene) {
    CustomEventDic(Define::W_ADSCENE_SHOW, Map({{"item_id", Str(scene)}}));
}

void DataAnalysisMgr::TovariEvt_ADRewardRequest(std::string_view clickDesc) {
    CustomEventDic(Define::w_ADREWARD_CLICK, Map({{"item_id", Str(clickDesc)}}));
}

void DataAnalysisMgr::TovariEvt_PageItemClick(std::string_view pageId, std::string_view description,
                                              TovariEvtDefine::PageClickType clickType, std::string_view target,
                                              std::string_view source) {
    CustomEventDic(Define::W_PAGE_CLICK, Map({{"page", Str(pageId)},
                                              {"description", Str(description)},
                                              {"type", Str(TovariEvtDefine::Name(clickType))},
                                              {"target", Str(target)},
                                              {"source", Str(source)}}));
}

void DataAnalysisMgr::TovariEvt_UserLogin(std::string_view userId, std::string_view type, int32_t resultType,
                                          std::string_view des) {
    // The hook is optional and runs before the event is sent, so the user id has been passed on by
    // the time the adapters get the login. The id is not among the event's own parameters.
    if (s_UserIdentifier) s_UserIdentifier(userId);
    CustomEventDic(Define::W_LOG_IN,
                   Map({{"type", Str(type)}, {"description", Str(des)}, {"result", Str(ToString(resultType))}}));
}

// The map is boxed whole and sent as the single label of CustomEvent, not as the parameters of
// CustomEventDic. An adapter therefore receives w_log_out with the label {item_id=u-1}.
void DataAnalysisMgr::TovariEvt_UserLogout(std::string_view userId) {
    CustomEvent(Define::W_LOGOUT, Boxed::Of(Map({{"item_id", Str(userId)}})));
}

void DataAnalysisMgr::TovariEvt_OpenShare() { CustomEvent(Define::W_SHARE_OPEN); }
void DataAnalysisMgr::TovariEvt_StartShare() { CustomEvent(Define::W_SHARE_START); }

void DataAnalysisMgr::TovariEvt_WithdrawSuccess(std::string_view withdrawId, double value) {
    // Invariant text, whatever the device's culture: the services parse it.
    CustomEventDic(Define::W_WITHDRAW, Map({{"item_id", Str(withdrawId)}, {"value", Str(ToString(value))}}));
}

void DataAnalysisMgr::TovariEvt_WithdrawFail(std::string_view withdrawId, std::string_view type,
                                             std::string_view desc) {
    CustomEventDic(Define::W_WITHDRAW_FAIL,
                   Map({{"item_id", Str(withdrawId)}, {"type", Str(type)}, {"description", Str(desc)}}));
}

// Common body of the four purchase events. A null description leaves the key out altogether,
// whereas a pointer to an empty string sends description with empty text. The order id goes under
// target, and the price is passed on as the text it came in.
void DataAnalysisMgr::Purchase(std::string_view eventID, std::string_view itemId, std::string_view orderId,
                               std::string_view usdPrice, const std::string* description) {
    EventValueMap map = Map({{"item_id", Str(itemId)}, {"target", Str(orderId)}, {"value", Str(usdPrice)}});
    // Added after the other three, so that it is the last parameter:
    // item_id=gem,target=o-1,value=0.99,description=declined.
    if (description) map["description"] = Str(*description);
    CustomEventDic(eventID, map);
}

void DataAnalysisMgr::TovariEvt_PurchaseRequest(std::string_view itemId, std::string_view orderId,
                                                std::string_view usdPrice) {
    Purchase(Define::W_PURCHASE_REQUEST, itemId, orderId, usdPrice, nullptr);
}

void DataAnalysisMgr::TovariEvt_PurchaseSuccess(std::string_view itemId, std::string_view orderId,
                                                std::string_view usdPrice) {
    Purchase(Define::W_PURCHASE_SUCCESS, itemId, orderId, usdPrice, nullptr);
}

void DataAnalysisMgr::TovariEvt_PurchaseCancel(std::string_view itemId, std::string_view orderId,
                                               std::string_view usdPrice) {
    Purchase(Define::W_PURCHASE_CANCEL, itemId, orderId, usdPrice, nullptr);
}

void DataAnalysisMgr::TovariEvt_PurchaseFailed(std::string_view itemId, std::string_view orderId,
                                               std::string_view usdPrice, std::string_view desc) {
    // Purchase takes a pointer to a std::string so that null can mean no description; the view is
    // copied into a local that lives until the call returns.
    const std::string description(desc);
    Purchase(Define::W_PURCHASE_FAILED, itemId, orderId, usdPrice, &description);
}

void DataAnalysisMgr::TovariEvt_FirstGetCoin() { CustomEvent(Define::W_FIRST_GET_COINS); }

}  // namespace Ostra
