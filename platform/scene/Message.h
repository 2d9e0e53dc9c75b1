#pragma once
// Messages by name to the behaviours of one scenit: each behaviour on it that
// implements IMessageReceiver is offered the message, in the scenit's order,
// and answers whether it takes that name.
//
//   SendMessage(*enemy->trsModel(), "MessageCallLocked", Boxed::Of(attacker));
//
// What a caller must know: a message that no behaviour takes is an error (it
// is logged as "SendMessage <name> has no receiver!") unless the caller said
// a receiver is not required. Receivers run at once, inside the call. Main
// thread only.
#include <string_view>

#include "platform/scene/Boxed.h"

namespace Hostrun {

class Scenit;

class IMessageReceiver {
public:
    virtual ~IMessageReceiver() = default;
    // True when this receiver takes messages of `name`.
    virtual bool OnMessage(std::string_view name, const Boxed& arg) = 0;
};

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

// Whether any behaviour of `target` took the message.
bool SendMessage(Scenit& target, std::string_view name, const Boxed& arg = {},
                 SendMessageOptions options = SendMessageOptions::RequireReceiver);

}  // namespace Hostrun
