/*
 * Answers dependency checks and fetches from scripted state, as jobs on the worker thread, and
 * journals the program's requests on the caller's thread. Remote values move from server_ to
 * fetched_ and, on activation, to active_, which GetValue reads before the defaults. Jobs read the
 * scripted status and server values when they run, not when they are asked for, so a test can
 * still change them while a job is held. Callbacks run with mutex_ released, so they may call back
 * into the SDK.
 */
#include "platform/sdks/MobileBackendSdk.h"

#include "platform/text/Text.h"

namespace Hostrun {

std::string_view BackendDependencyStatusName(BackendDependencyStatus status) {
    switch (status) {
        case BackendDependencyStatus::Available:
            return "Available";
        case BackendDependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case BackendDependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case BackendDependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case BackendDependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case BackendDependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case BackendDependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case BackendDependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached only by a number outside the enumeration. With no default case above, compilers can
    // warn when a new enumerator has no name here.
    return "UnavailableOther";
}

std::string_view BackendFetchStatusName(BackendFetchStatus status) {
    switch (status) {
        case BackendFetchStatus::Success:
            return "Success";
        case BackendFetchStatus::Failure:
            return "Failure";
        case BackendFetchStatus::Pending:
            return "Pending";
    }
    return "Pending";
}

std::string BackendParameter::ToString() const {
    // One overload per alternative of the variant. The helper's name hides Hostrun::Text inside
    // this function, hence the qualified calls.
    struct Text {
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(double v) const { return Hostrun::Text::ToString(v); }
        std::string operator()(int64_t v) const { return Hostrun::Text::ToString(v); }
    };
    return name + "=" + std::visit(Text{}, value);
}

MobileBackendSdk& MobileBackendSdk::Get() {
    // The worker thread is the last member declared, so it is destroyed and joined first, while
    // the mutex and maps its jobs use still exist.
    static MobileBackendSdk sdk;
    return sdk;
}

void MobileBackendSdk::CheckAndFixDependenciesAsync(
    std::function<void(BackendDependencyStatus)> continuation) {
    journal_.Record("CheckAndFixDependenciesAsync");
    thread_.Post([this, continuation = std::move(continuation)] {
        BackendDependencyStatus status;
        {
            std::lock_guard lock(mutex_);
            status = dependencyStatus_;
            // Set before the continuation runs, so HasDefaultApp already agrees with the status it
            // gets. A later answer other than Available takes the application object away again.
            hasApp_ = status == BackendDependencyStatus::Available;
        }
        if (continuation) continuation(status);
    });
}

bool MobileBackendSdk::HasDefaultApp() const {
    std::lock_guard lock(mutex_);
    return hasApp_;
}

void MobileBackendSdk::LogEvent(std::string_view name, std::vector<BackendParameter> parameters) {
    std::string line = "LogEvent ";
    line += name;
    line += " {";
    for (size_t i = 0; i < parameters.size(); ++i) {
        // Commas go between parameters only: value=5 and currency=USD give "LogEvent login
        // {value=5,currency=USD}", no parameters "LogEvent login {}".
        if (i > 0) line += ',';
        line += parameters[i].ToString();
    }
    journal_.Record(line + "}");
}

void MobileBackendSdk::SetDefaultsAsync(std::vector<std::pair<std::string, std::string>> defaults) {
    // Counted before the move below empties the list; entries with a repeated key count too.
    journal_.Record("SetDefaultsAsync " + Text::ToString(static_cast<int64_t>(defaults.size())));
    std::lock_guard lock(mutex_);
    // Replaces the earlier defaults as a whole, without merging.
    defaults_ = std::move(defaults);
}

// Runs on the worker thread. The scripted outcome becomes the last status even when it is Failure
// or Pending, but then the fetched and active values stay as they were. With a=1 active and a=2 on
// the server, Fetch(false) leaves GetValue("a") at 1 and Fetch(true) makes it 2.
void MobileBackendSdk::Fetch(bool activate) {
    std::lock_guard lock(mutex_);
    lastFetchStatus_ = fetchStatus_;
    if (fetchStatus_ != BackendFetchStatus::Success) return;
    fetched_ = server_;
    if (activate) active_ = fetched_;
}

// The expiration is only journaled; each call fetches, whatever its value. `done` also runs after
// an unsuccessful fetch, so it has to ask lastFetchStatus for the outcome.
void MobileBackendSdk::FetchAsync(int64_t cacheExpirationSeconds, std::function<void()> done) {
    journal_.Record("FetchAsync " + Text::ToString(cacheExpirationSeconds));
    thread_.Post([this, done = std::move(done)] {
        Fetch(false);
        if (done) done();
    });
}

void MobileBackendSdk::FetchAndActivateAsync() {
    journal_.Record("FetchAndActivateAsync");
    thread_.Post([this] { Fetch(true); });
}

std::string MobileBackendSdk::GetValue(std::string_view key) const {
    std::lock_guard lock(mutex_);
    // Presence decides, not content: a key activated with an empty text hides its default.
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    // A linear search in the order given, so the first of two defaults with the same key wins.
    for (const auto& [k, v] : defaults_)
        if (k == key) return v;
    return {};
}

BackendFetchStatus MobileBackendSdk::lastFetchStatus() const {
    std::lock_guard lock(mutex_);
    return lastFetchStatus_;
}

void MobileBackendSdk::SubscribeMessaging(std::function<void(const std::string&)> onToken,
                                          std::function<void(const std::string&)> onMessage) {
    journal_.Record("SubscribeMessaging");
    std::lock_guard lock(mutex_);
    // One pair of handlers at a time: a new subscription replaces both, and an empty function
    // silences its notification.
    onToken_ = std::move(onToken);
    onMessage_ = std::move(onMessage);
}

void MobileBackendSdk::Reset() {
    // Before locking: this waits for running jobs, which need mutex_ themselves, so waiting with
    // it held would deadlock. For the same reason Reset must not be called from a job or its
    // callback, which would wait for itself. It also drops held jobs and ends the hold.
    thread_.Clear();
    std::lock_guard lock(mutex_);
    dependencyStatus_ = BackendDependencyStatus::Available;
    fetchStatus_ = BackendFetchStatus::Success;
    lastFetchStatus_ = BackendFetchStatus::Pending;
    hasApp_ = false;
    defaults_.clear();
    server_.clear();
    fetched_.clear();
    active_.clear();
    onToken_ = nullptr;
    onMessage_ = nullptr;
    journal_.Clear();
}

void MobileBackendSdk::SetDependencyStatus(BackendDependencyStatus status) {
    std::lock_guard lock(mutex_);
    dependencyStatus_ = status;
}

void MobileBackendSdk::SetFetchStatus(BackendFetchStatus status) {
    std::lock_guard lock(mutex_);
    fetchStatus_ = status;
}

void MobileBackendSdk::SetServerValue(std::string key, std::string value) {
    std::lock_guard lock(mutex_);
    // GetValue sees this only after a successful fetch that activates.
    server_.insert_or_assign(std::move(key), std::move(value));
}

void MobileBackendSdk::RaiseToken(const std::string& token) {
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard lock(mutex_);
        // Copied, not moved, so the handler stays subscribed for the next token, and called below
        // without the lock so that it may subscribe anew.
        handler = onToken_;
    }
    if (handler) handler(token);
}

void MobileBackendSdk::RaiseMessage(const std::string& from) {
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard lock(mutex_);
        handler = onMessage_;
    }
    if (handler) handler(from);
}

std::vector<std::pair<std::string, std::string>> MobileBackendSdk::defaults() const {
    std::lock_guard lock(mutex_);
    return defaults_;
}

}  // namespace Hostrun
