/*
 * Keeps an initialised flag and writes the SDK's calls as text lines into a journal that tests
 * read back. Init normally sets the flag at once; after HoldInit(true) it only records the call,
 * and FinishInit sets the flag later.
 */
#include "platform/sdks/AppEventsSdk.h"

#include "platform/text/Text.h"

namespace Hostrun {

AppEventsSdk& AppEventsSdk::Get() {
    static AppEventsSdk sdk;
    return sdk;
}

bool AppEventsSdk::IsInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

void AppEventsSdk::Init() {
    {
        std::lock_guard lock(mutex_);
        if (!hold_) initialized_ = true;
    }
    journal_.Record("Init");
}

void AppEventsSdk::LogAppEvent(std::string_view eventName, float valueToSum,
                               const SdkValueMap& parameters) {
    journal_.Record("LogAppEvent " + std::string(eventName) + " " + Text::ToString(valueToSum) +
                    " " + MapText(parameters));
}

void AppEventsSdk::LogPurchase(float amount, std::string_view currency,
                               const SdkValueMap& parameters) {
    journal_.Record("LogPurchase " + Text::ToString(amount) + " " + std::string(currency) + " " +
                    MapText(parameters));
}

void AppEventsSdk::Reset() {
    std::lock_guard lock(mutex_);
    initialized_ = false;
    hold_ = false;
    journal_.Clear();
}

// Affects later Init calls only: a flag already set stays set.
void AppEventsSdk::HoldInit(bool hold) {
    std::lock_guard lock(mutex_);
    hold_ = hold;
}

// Leaves the hold in place, so only HoldInit(false) or Reset lifts it.
void AppEventsSdk::FinishInit() {
    std::lock_guard lock(mutex_);
    initialized_ = true;
}

}  // namespace Hostrun
