#pragma once
// The SDK's listener calls as events: each Java callback raises the client
// event of the same name, with the client as sender. A raise reads the
// event's handlers once; with none it builds nothing and crosses to Java no
// more. Otherwise it wraps the callback's Java objects as they come (absent
// ones too) and calls the handlers on the callback's thread, uncaught.
#include <span>
#include <string_view>

#include "adclient/events/AdEvents.h"
#include "platform/java/Java.h"
#include "adclient/tracker/TrackerEvents.h"

namespace CorvaneAdSdk::Platforms::Android {

// False when the listener interface has no such callback (or not with those
// arguments); the caller answers Java with NoSuchMethodError.
bool RaiseListenerCall(AdEvents& events, std::string_view method,
                       std::span<const Hostrun::JavaValue> args);
bool RaiseListenerCall(VideoAdEvents& events, std::string_view method,
                       std::span<const Hostrun::JavaValue> args);
bool RaiseListenerCall(RewardAdEvents& events, std::string_view method,
                       std::span<const Hostrun::JavaValue> args);
bool RaiseListenerCall(SplashAdEvents& events, std::string_view method,
                       std::span<const Hostrun::JavaValue> args);
bool RaiseListenerCall(TrackerEvents& events, std::string_view method,
                       std::span<const Hostrun::JavaValue> args);

// A proxy of a listener interface whose calls raise the events of `events`,
// which must outlive it. Destroying it waits for callbacks in flight.
template <class Events>
Hostrun::JavaProxy MakeListener(std::string_view interfaceName, Events& events) {
    return Hostrun::JavaProxy(std::string(interfaceName),
                              [&events, interfaceName](std::string_view method,
                                                       std::span<const Hostrun::JavaValue> args) {
                                  if (!RaiseListenerCall(events, method, args))
                                      throw Hostrun::JavaProxy::NoSuchMethod(interfaceName, method);
                                  return Hostrun::JavaValue();
                              });
}

}  // namespace CorvaneAdSdk::Platforms::Android
