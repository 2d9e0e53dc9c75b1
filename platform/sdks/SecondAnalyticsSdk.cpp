/*
 * Turns each analytics call into one line of text, the call's name followed by its arguments with
 * spaces between, and hands it to the one journal that every caller of Get() shares.
 */
#include "platform/sdks/SecondAnalyticsSdk.h"

namespace Hostrun {

SecondAnalyticsSdk& SecondAnalyticsSdk::Get() {
    // Built on the first call, once even when several threads arrive together; later calls get the
    // same object, so its entries outlast the caller.
    static SecondAnalyticsSdk sdk;
    return sdk;
}

void SecondAnalyticsSdk::SessionStarted(std::string_view appId, std::string_view channelId) {
    journal_.Record("SessionStarted " + std::string(appId) + " " + std::string(channelId));
}

void SecondAnalyticsSdk::SetExceptionReportEnabled(bool enabled) {
    journal_.Record(std::string("SetExceptionReportEnabled ") + (enabled ? "true" : "false"));
}

void SecondAnalyticsSdk::OnEvent(std::string_view eventId) {
    journal_.Record("OnEvent " + std::string(eventId));
}

void SecondAnalyticsSdk::OnEvent(std::string_view eventId, std::string_view label) {
    journal_.Record("OnEvent " + std::string(eventId) + " " + std::string(label));
}

void SecondAnalyticsSdk::OnEvent(std::string_view eventId, std::string_view label,
                                 const SdkValueMap& parameters) {
    journal_.Record("OnEvent " + std::string(eventId) + " " + std::string(label) + " " +
                    MapText(parameters));
}

}  // namespace Hostrun
