/*
 * Keeps scripted answers for Android reads in one process-wide state, which each method locks
 * before touching it. The setters store or remove an answer, and the reads hand back a copy or
 * throw AndroidUnavailable. Reset puts the state back to how it began.
 */
#include "platform/device/Android.h"

#include <map>
#include <mutex>

namespace Hostrun {

namespace {
struct State {
    std::mutex mutex;
    std::optional<AndroidDisplayMetrics> metrics;
    // The transparent std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, std::string, std::less<>> secure;
    int metricsReads = 0;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

AndroidDisplayMetrics Android::DefaultDisplayMetrics() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Counted before the check, so a read that throws counts too; secure-setting reads are not
    // counted.
    ++s.metricsReads;
    if (!s.metrics) throw AndroidUnavailable("no Android activity on this host");
    return *s.metrics;
}

std::string Android::SecureSetting(std::string_view name) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.secure.find(name);
    if (it == s.secure.end()) throw AndroidUnavailable("no Android content resolver on this host");
    return it->second;
}

void Android::SetDisplayMetrics(std::optional<AndroidDisplayMetrics> metrics) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.metrics = metrics;
}

void Android::SetSecureSetting(std::string_view name, std::optional<std::string> value) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (value)
        s.secure.insert_or_assign(std::string(name), std::move(*value));
    else if (auto it = s.secure.find(name); it != s.secure.end())
        s.secure.erase(it);
}

int Android::displayMetricsReads() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.metricsReads;
}

void Android::Reset() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.metrics.reset();
    s.secure.clear();
    s.metricsReads = 0;
}

}  // namespace Hostrun
