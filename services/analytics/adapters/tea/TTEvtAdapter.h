#pragma once
// The event platform with remote A/B values: the adapter that turns hub
// events into text maps for the static sender (whose send is empty here),
// the sender's store of A/B values, and RedizABMgr, which lets callers wait
// for them. Nothing in this system starts any of it: no section of the
// analytics configuration holds the adapter's entry.
//
// What a caller must know: an A/B text is "key=value=key=value...", quotes
// dropped, pieces trimmed; the first text parsed without failure is the
// run's, and later ones are ignored. The text may come from any thread: it
// is parsed on the main thread, where OnRedizABAllFetch (2000025) is sent.
// A lookup falls back on the stored setting "RedizABConfig_<key>", then on
// the caller's default.
#include <string>
#include <string_view>

#include "framework/core/app/Singleton.h"
#include "framework/core/events/EventSystem.h"
#include "services/analytics/analysis/IDataAnalysisAdapter.h"
#include "services/analytics/sdk/SDKAdapter.h"

namespace Ostra {

class TTEvtAdapter : public AbstractSDKAdapter, public IDataAnalysisAdapter {
  public:
    static constexpr std::string_view kPlatform = "tea";

    std::string_view Platform() const override { return kPlatform; }
    // {"label": the label's text, or "null"}.
    void CustomEvent(std::string_view eventID, const Hostrun::Boxed& label) override;
    void CustomEventDic(std::string_view eventID, const EventTextMap& parameters) override;
    void CustomEventDic(std::string_view eventID, const EventValueMap& parameters) override;
};

class TTEventSender {
  public:
    TTEventSender() = delete;
    static constexpr std::string_view kStoredPrefix = "RedizABConfig_";

    // Empty here: the platform that would receive it is not part of this
    // system.
    static void TTEventSendV3(std::string_view eventName, const EventTextMap& dict);
    static void GetABTestConfs() {}
    // Main thread.
    static std::string GetABTestConf(std::string_view keyName, std::string_view defaultVal);
    // The delivered A/B text, from any thread.
    static void abConfsCallback(std::string resultStr);

    static bool hasFetchRedizIos() { return m_HasFetchRedizIos; }
    static const EventTextMap& abConfDic() { return m_ABConfDic; }
    // Forgets the run's values (tests).
    static void Reset();

  private:
    static void Parse(const std::string& resultStr);

    static inline bool m_HasFetchRedizIos = false;
    static inline EventTextMap m_ABConfDic;
};

class RedizABMgr : public TSingleton<RedizABMgr> {
  public:
    // "RedizABMgr Init".
    void OnSingletonInit() override;
    // Registers `callback` for OnRedizABAllFetch.
    void RegisterABFetchCallback(OnEvent callback);
    // The same; no fetch is started.
    void FetchABConfs(OnEvent callback);
    void FetchABConfs() {}
    // The default.
    std::string GetRedizConf(std::string_view key, std::string_view defaultValue);
};

}  // namespace Ostra
