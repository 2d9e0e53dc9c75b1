/*
 * Journals analytics calls and keeps the state that outlasts one call: the two ids, the user
 * properties and the names of events being timed. TimeEvent leaves a mark that the next Track of
 * the same name uses up. State changes happen under mutex_, which is released before the line is
 * recorded, since the journal locks itself.
 */
#include "platform/sdks/ProductAnalyticsSdk.h"

#include "platform/text/Text.h"

namespace Hostrun {

ProductAnalyticsSdk& ProductAnalyticsSdk::Get() {
    static ProductAnalyticsSdk sdk;
    return sdk;
}

void ProductAnalyticsSdk::Start(std::string_view appId, std::string_view serverUrl) {
    journal_.Record("Start " + std::string(appId) + " " + std::string(serverUrl));
}

void ProductAnalyticsSdk::EnableAutoTrack(int32_t events) {
    // The bits go in as one decimal number: 1 + 2 + 16 + 32 is journaled as "EnableAutoTrack 51".
    journal_.Record("EnableAutoTrack " + Text::ToString(events));
}

void ProductAnalyticsSdk::Track(std::string_view eventName, const SdkValueMap& properties) {
    bool timed = false;
    {
        std::lock_guard lock(mutex_);
        if (auto it = timed_.find(eventName); it != timed_.end()) {
            // One TimeEvent serves one Track: after TimeEvent("level"), the first Track("level")
            // ends in " timed", the second does not.
            timed_.erase(it);
            timed = true;
        }
    }
    journal_.Record("Track " + std::string(eventName) + " " + MapText(properties) +
                    (timed ? " timed" : ""));
}

void ProductAnalyticsSdk::TimeEvent(std::string_view eventName) {
    {
        std::lock_guard lock(mutex_);
        // A set, so timing the same event twice before it is tracked leaves a single mark.
        timed_.insert(std::string(eventName));
    }
    journal_.Record("TimeEvent " + std::string(eventName));
}

void ProductAnalyticsSdk::UserSet(const SdkValueMap& properties) {
    {
        std::lock_guard lock(mutex_);
        // An existing key gets the new value but keeps its place in the order; new keys go to the
        // end.
        for (const auto& [key, value] : properties) user_[key] = value;
    }
    journal_.Record("UserSet " + MapText(properties));
}

void ProductAnalyticsSdk::UserSetOnce(const SdkValueMap& properties) {
    {
        std::lock_guard lock(mutex_);
        // With a=1 stored, setting {a=2,b=3} once leaves {a=1,b=3}. The journal line still shows
        // the whole request, a=2 included.
        for (const auto& [key, value] : properties)
            if (user_.find(key) == user_.end()) user_[key] = value;
    }
    journal_.Record("UserSetOnce " + MapText(properties));
}

std::string ProductAnalyticsSdk::GetDeviceId() const {
    std::lock_guard lock(mutex_);
    return deviceId_;
}

std::string ProductAnalyticsSdk::GetDistinctId() const {
    std::lock_guard lock(mutex_);
    return distinctId_;
}

void ProductAnalyticsSdk::Reset() {
    std::lock_guard lock(mutex_);
    // The same ids as the member initializers in the header; the two places have to change
    // together.
    deviceId_ = "device-id";
    distinctId_ = "distinct-id";
    timed_.clear();
    user_.clear();
    journal_.Clear();
}

void ProductAnalyticsSdk::SetDeviceId(std::string id) {
    std::lock_guard lock(mutex_);
    deviceId_ = std::move(id);
}

void ProductAnalyticsSdk::SetDistinctId(std::string id) {
    std::lock_guard lock(mutex_);
    distinctId_ = std::move(id);
}

SdkValueMap ProductAnalyticsSdk::userProperties() const {
    std::lock_guard lock(mutex_);
    return user_;
}

}  // namespace Hostrun
