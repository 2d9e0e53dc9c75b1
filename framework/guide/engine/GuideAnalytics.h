#pragma once
// Where the guide engine reports its steps ("Guide" with "Start_<step id>" and
// "Finish_<step id>"). The analytics hub is a service above the framework, so
// the framework only declares the event and the hub installs itself here; with
// nothing installed the reports go nowhere. Main thread only.
#include <string_view>
#include <utility>

#include "platform/scene/Boxed.h"
#include "platform/scene/Delegate.h"

namespace Ostra {

class GuideAnalytics {
public:
    GuideAnalytics() = delete;

    // (event name, label: none, a text or a boxed integer).
    using CustomEvent = Hostrun::Delegate<void(std::string_view eventName, const Hostrun::Boxed& label)>;

    // Empty uninstalls.
    static void Install(CustomEvent sink) { s_Sink = std::move(sink); }
    static void Send(std::string_view eventName, const Hostrun::Boxed& label) {
        if (s_Sink) s_Sink(eventName, label);
    }

private:
    static inline CustomEvent s_Sink;
};

}  // namespace Ostra
