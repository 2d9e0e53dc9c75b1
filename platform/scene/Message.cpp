#include "platform/scene/Message.h"

#include <string>

#include "platform/log/EngineLog.h"
#include "platform/scene/Scenit.h"

namespace Hostrun {

bool SendMessage(Scenit& target, std::string_view name, const Boxed& arg, SendMessageOptions options) {
    bool taken = false;
    // A receiver may add or remove behaviours: offer it to those there now.
    for (IMessageReceiver* receiver : target.GetBehaviours<IMessageReceiver>())
        taken = receiver->OnMessage(name, arg) || taken;
    if (!taken && options == SendMessageOptions::RequireReceiver)
        EngineLog::Write(LogKind::Error, "SendMessage " + std::string(name) + " has no receiver!");
    return taken;
}

}  // namespace Hostrun
