/*
 * Hub events are reduced to text maps for a send that does nothing, while a delivered A/B text
 * becomes the static map that GetABTestConf reads. The text goes from abConfsCallback to Parse,
 * through the main-thread queue if it came from another thread. Parse fills the map, sends
 * OnRedizABAllFetch and sets the flag that shuts out later texts. RedizABMgr registers listeners
 * for that event, but its own lookup does not read the map.
 */
#include "services/analytics/adapters/tea/TTEvtAdapter.h"

#include <stdexcept>

#include "framework/core/log/Log.h"
#include "framework/core/parse/Helper.h"
#include "framework/core/threads/ThreadMgr.h"
#include "platform/io/StoredSettings.h"
#include "platform/log/EngineLog.h"
#include "platform/text/Text.h"

namespace Ostra {

void TTEvtAdapter::CustomEvent(std::string_view eventID, const Hostrun::Boxed& label) {
    EventTextMap dict;
    dict["label"] = label.IsNull() ? std::string("null") : label.ToString();
    TTEventSender::TTEventSendV3(eventID, dict);
}

void TTEvtAdapter::CustomEventDic(std::string_view eventID, const EventTextMap& parameters) {
    TTEventSender::TTEventSendV3(eventID, parameters);
}

void TTEvtAdapter::CustomEventDic(std::string_view eventID, const EventValueMap& parameters) {
    EventTextMap dict;
    for (const auto& [key, value] : parameters) dict[key] = value.ToString();
    TTEventSender::TTEventSendV3(eventID, dict);
}

void TTEventSender::TTEventSendV3(std::string_view, const EventTextMap&) {}

std::string TTEventSender::GetABTestConf(std::string_view keyName, std::string_view defaultVal) {
    if (auto it = m_ABConfDic.find(std::string(keyName)); it != m_ABConfDic.end())
        return it->second;
    const std::string stored = std::string(kStoredPrefix) + std::string(keyName);
    if (Hostrun::StoredSettings::HasKey(stored)) return Hostrun::StoredSettings::GetString(stored);
    return std::string(defaultVal);
}

void TTEventSender::abConfsCallback(std::string resultStr) {
    // On the main thread the text is parsed at once, so its values can be read when this call
    // returns.
    if (Hostrun::EngineLog::IsMainThread()) {
        Parse(resultStr);
        return;
    }
    // The action owns the text by move, because it runs after this call has ended.
    if (IThreadHandler* mainThread = ThreadMgr::S().mainThread())
        mainThread->PostAction([text = std::move(resultStr)] { Parse(text); });
    else
        Log::w("abconfs dropped: no main-thread queue to hand them to");
}

void TTEventSender::Parse(const std::string& resultStr) {
    if (resultStr.empty() || m_HasFetchRedizIos) return;
    // A failed parse leaves its first pairs behind; without this, sending the same text again
    // would throw on its first key.
    m_ABConfDic.clear();
    try {
        std::string text = resultStr;
        std::erase(text, '"');
        std::vector<std::string> pieces = Helper::String2ListString(text, "=");
        // A last key without a value is dropped: "a=1=b" gives a, 1, b and keeps only a and 1.
        if (pieces.size() % 2 != 0) pieces.pop_back();
        if (pieces.size() >= 2) {
            for (size_t i = 0; i + 1 < pieces.size(); i += 2) {
                std::string key(Hostrun::Text::Trim(pieces[i]));
                // Keys are compared after trimming, so "a=1= a=2" fails too. The throw skips both
                // the event and the flag, and the pairs already stored stay.
                if (m_ABConfDic.find(key) != m_ABConfDic.end())
                    throw std::invalid_argument(
                        "An item with the same key has already been added. Key: " + key);
                m_ABConfDic[key] = std::string(Hostrun::Text::Trim(pieces[i + 1]));
            }
            EventSystem::S().Send(SDKEventID::OnRedizABAllFetch);
        }
        // Reached without any pair as well: the text "a" sends no event but still closes the store
        // to later texts.
        m_HasFetchRedizIos = true;
    } catch (const std::exception& e) {
        Log::e("abconfs exception:" + std::string(e.what()));
    }
}

void TTEventSender::Reset() {
    m_HasFetchRedizIos = false;
    m_ABConfDic.clear();
}

void RedizABMgr::OnSingletonInit() {
    Log::i("RedizABMgr Init");
}

void RedizABMgr::RegisterABFetchCallback(OnEvent callback) {
    EventSystem::S().Register(SDKEventID::OnRedizABAllFetch, std::move(callback));
}

void RedizABMgr::FetchABConfs(OnEvent callback) {
    RegisterABFetchCallback(std::move(callback));
}

std::string RedizABMgr::GetRedizConf(std::string_view, std::string_view defaultValue) {
    return std::string(defaultValue);
}

}  // namespace Ostra
