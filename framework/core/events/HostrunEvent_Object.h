#pragma once
// An event with one scenit argument that components expose as a field.
#include "platform/scene/Delegate.h"
#include "platform/scene/Scenit.h"

namespace Ostra {

class HostrunEvent_Object {
public:
    using Listener = Hostrun::Delegate<void(Hostrun::Scenit*)>;

    void AddListener(Listener listener) { m_Calls.Add(std::move(listener)); }
    void RemoveListener(const Listener& listener) { m_Calls.Remove(listener); }
    void RemoveAllListeners() { m_Calls.Clear(); }
    // Calls the listeners in the order they were added, over the list as it
    // stood when the call began.
    void Invoke(Hostrun::Scenit* argument) const { m_Calls(argument); }

private:
    Hostrun::MulticastDelegate<Hostrun::Scenit*> m_Calls;
};

}  // namespace Ostra
