#pragma once
// The second analytics SDK, as an in-process stand-in: its session with an
// app id and a channel, its crash reporting switch and its three kinds of
// event (plain, labelled, with a label and parameters). It only records.
// Safe from any thread.
#include <string>
#include <string_view>

#include "platform/sdks/SdkJournal.h"

namespace Hostrun {

class SecondAnalyticsSdk {
  public:
    static SecondAnalyticsSdk& Get();

    // "SessionStarted <appId> <channel>".
    void SessionStarted(std::string_view appId, std::string_view channelId);
    // "SetExceptionReportEnabled true".
    void SetExceptionReportEnabled(bool enabled);
    // "OnEvent <id>", "OnEvent <id> <label>", "OnEvent <id> <label> {k=v,...}".
    void OnEvent(std::string_view eventId);
    void OnEvent(std::string_view eventId, std::string_view label);
    void OnEvent(std::string_view eventId, std::string_view label, const SdkValueMap& parameters);

    void Reset() { journal_.Clear(); }
    const SdkJournal& journal() const { return journal_; }

  private:
    SecondAnalyticsSdk() = default;
    SdkJournal journal_;
};

}  // namespace Hostrun
