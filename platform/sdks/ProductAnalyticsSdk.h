#pragma once
// The product analytics SDK, as an in-process stand-in: its scene component,
// its start with a project id and a collection address, automatic events,
// tracked events (timed ones too), user properties with the set-once rule,
// and its two identities.
//
// What a caller must know: user properties stay for the next run of the
// program, as the SDK keeps them on its server (until Reset); a set-once
// property keeps its first value. Property values are boxed: texts,
// numbers, and dates as AnalyticsDate. Safe from any thread.
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "platform/scene/Behaviour.h"
#include "platform/sdks/SdkJournal.h"

namespace Hostrun {

// The SDK's component, on the scene object it lives on.
class ProductAnalyticsApi : public Behaviour {};

// A local date and time as a property value, in ticks.
struct AnalyticsDate {
    int64_t ticks = 0;
};

class ProductAnalyticsSdk {
  public:
    // The automatic events' bits.
    static constexpr int32_t kAppStart = 1, kAppEnd = 2, kAppCrash = 16, kAppInstall = 32;

    static ProductAnalyticsSdk& Get();

    // The program's side -------------------------------------------------
    void Start(std::string_view appId, std::string_view serverUrl);
    void EnableAutoTrack(int32_t events);
    // "Track <event> {k=v,...}"; an event timed since TimeEvent adds
    // " timed".
    void Track(std::string_view eventName, const SdkValueMap& properties = {});
    void TimeEvent(std::string_view eventName);
    void UserSet(const SdkValueMap& properties);
    void UserSetOnce(const SdkValueMap& properties);
    std::string GetDeviceId() const;
    std::string GetDistinctId() const;

    // Scripting and records, for tests ---------------------------------------
    // Forgets everything: user properties, timed events, the journal.
    void Reset();
    void SetDeviceId(std::string id);
    void SetDistinctId(std::string id);
    // "Start <appId> <url>", "EnableAutoTrack 51", "Track ...",
    // "TimeEvent <event>", "UserSet {...}", "UserSetOnce {...}".
    const SdkJournal& journal() const { return journal_; }
    SdkValueMap userProperties() const;

  private:
    ProductAnalyticsSdk() = default;

    mutable std::mutex mutex_;
    std::string deviceId_ = "device-id", distinctId_ = "distinct-id";
    std::set<std::string, std::less<>> timed_;
    SdkValueMap user_;
    SdkJournal journal_;
};

}  // namespace Hostrun
