#pragma once
// The mobile backend SDK, as an in-process stand-in: its dependency check,
// its default application object, its analytics events, its remote values
// (defaults, fetches, activation) and its messaging notifications.
//
// What a caller must know: the dependency check and fetches answer on the
// SDK's worker thread (SdkThread), never the caller's; by default at once,
// with "available" and a successful fetch. Remote values read the active
// value of a key, else its default, else "". A fetch takes the server's
// values without making them active; a fetch-and-activate also activates
// them, and what was activated stays for the next run of the program
// (until Reset). Safe from any thread.
//
//   auto& sdk = MobileBackendSdk::Get();
//   sdk.Reset();
//   sdk.SetFetchStatus(BackendFetchStatus::Pending);
//   sdk.Hold(true);            // answers wait ...
//   ... the program asks ...
//   sdk.RunHeld();             // ... and come now, on the SDK's thread
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "platform/sdks/SdkJournal.h"
#include "platform/sdks/SdkThread.h"

namespace Hostrun {

enum class BackendDependencyStatus : int32_t {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
std::string_view BackendDependencyStatusName(BackendDependencyStatus status);

enum class BackendFetchStatus : int32_t { Success, Failure, Pending };
// "Success", "Failure", "Pending".
std::string_view BackendFetchStatusName(BackendFetchStatus status);

// One parameter of an analytics event: a text, a number or an integer.
struct BackendParameter {
    std::string name;
    std::variant<std::string, double, int64_t> value;
    // "name=value", numbers in invariant text.
    std::string ToString() const;
};

class MobileBackendSdk {
  public:
    // The SDK's standard names.
    static constexpr std::string_view kEventLogin = "login";
    static constexpr std::string_view kParameterValue = "value";
    static constexpr std::string_view kParameterCurrency = "currency";

    static MobileBackendSdk& Get();

    // The program's side -------------------------------------------------
    // The continuation gets the status on the SDK's thread.
    void CheckAndFixDependenciesAsync(std::function<void(BackendDependencyStatus)> continuation);
    // Whether the default application object exists: after an "available"
    // answer.
    bool HasDefaultApp() const;
    // "LogEvent <name> {p=v,...}".
    void LogEvent(std::string_view name, std::vector<BackendParameter> parameters = {});
    // In place at once; the SDK finishes the task on its own.
    void SetDefaultsAsync(std::vector<std::pair<std::string, std::string>> defaults);
    // `done` runs on the SDK's thread once the fetch ended, with the last
    // fetch status set.
    void FetchAsync(int64_t cacheExpirationSeconds, std::function<void()> done);
    // A fetch that also activates what it fetched; nobody waits for it.
    void FetchAndActivateAsync();
    std::string GetValue(std::string_view key) const;
    // Pending before any fetch ended.
    BackendFetchStatus lastFetchStatus() const;
    // The new registration token and a received message's sender.
    void SubscribeMessaging(std::function<void(const std::string& token)> onToken,
                            std::function<void(const std::string& from)> onMessage);

    // Scripting, for tests ------------------------------------------------
    // Waits for the thread, then forgets everything, activated values and
    // the default application object included: a new installation.
    void Reset();
    void SetDependencyStatus(BackendDependencyStatus status);
    // The outcome of every later fetch.
    void SetFetchStatus(BackendFetchStatus status);
    // What the server holds for a key.
    void SetServerValue(std::string key, std::string value);
    void Hold(bool hold) { thread_.Hold(hold); }
    int RunHeld() { return thread_.RunHeld(); }
    void WaitIdle() { thread_.WaitIdle(); }
    int held() const { return thread_.held(); }
    std::thread::id threadId() const { return thread_.id(); }
    // Raise the messaging notifications on the calling thread.
    void RaiseToken(const std::string& token);
    void RaiseMessage(const std::string& from);

    // Records --------------------------------------------------------------
    // One line per call: "CheckAndFixDependenciesAsync", "LogEvent login {}",
    // "SetDefaultsAsync 13", "FetchAsync 0", "FetchAndActivateAsync",
    // "SubscribeMessaging".
    const SdkJournal& journal() const { return journal_; }
    std::vector<std::pair<std::string, std::string>> defaults() const;

  private:
    MobileBackendSdk() = default;
    void Fetch(bool activate);

    mutable std::mutex mutex_;
    BackendDependencyStatus dependencyStatus_ = BackendDependencyStatus::Available;
    BackendFetchStatus fetchStatus_ = BackendFetchStatus::Success;
    BackendFetchStatus lastFetchStatus_ = BackendFetchStatus::Pending;
    bool hasApp_ = false;
    std::vector<std::pair<std::string, std::string>> defaults_;
    std::map<std::string, std::string, std::less<>> server_, fetched_, active_;
    std::function<void(const std::string&)> onToken_, onMessage_;
    SdkJournal journal_;
    SdkThread thread_;
};

}  // namespace Hostrun
