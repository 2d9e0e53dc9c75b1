#pragma once
// The social network SDK's app events, as an in-process stand-in: its
// initialisation, app events with a value to sum and parameters, and
// purchase logs.
//
// What a caller must know: Init finishes at once unless a test holds it
// (HoldInit), and only then IsInitialized answers true. Safe from any thread.
#include <mutex>
#include <string>
#include <string_view>

#include "platform/sdks/SdkJournal.h"

namespace Hostrun {

class AppEventsSdk {
  public:
    static AppEventsSdk& Get();

    // The program's side -------------------------------------------------
    bool IsInitialized() const;
    void Init();
    // "LogAppEvent <name> <value> {k=v,...}".
    void LogAppEvent(std::string_view eventName, float valueToSum,
                     const SdkValueMap& parameters = {});
    // "LogPurchase <amount> <currency> {k=v,...}".
    void LogPurchase(float amount, std::string_view currency, const SdkValueMap& parameters = {});

    // Scripting and records, for tests ---------------------------------------
    void Reset();
    // While held, Init leaves the SDK initialising until FinishInit.
    void HoldInit(bool hold);
    void FinishInit();
    // "Init", "LogAppEvent ...", "LogPurchase ...".
    const SdkJournal& journal() const { return journal_; }

  private:
    AppEventsSdk() = default;

    mutable std::mutex mutex_;
    bool initialized_ = false;
    bool hold_ = false;
    SdkJournal journal_;
};

}  // namespace Hostrun
