#pragma once
// The contracts of the guide engine's parts: triggers (conditions), runtime
// parameters (objects built from a row's CommonParam cell and handed to
// triggers and commands in place of a text) and node finders (runtime
// parameters that find a UI node when asked), and the parameter arrays they
// are given.
//
// A parameter array holds, per value, a text (Boxed std::string), a runtime
// parameter (Boxed std::shared_ptr<IRuntimeParam>, see BoxParam) or nothing
// (a reference that pointed nowhere). SetParam gets null when the cell had no
// parameter text at all; classes treat that as no parameters.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Boxed.h"
#include "platform/scene/Delegate.h"

namespace Hostrun {
class Scenit;
}

namespace Ostra {

using ParamArray = std::vector<Hostrun::Boxed>;

class ITrigger;
// (ready, the trigger that reports).
using TriggerListener = Hostrun::Delegate<void(bool, ITrigger*)>;

// A condition. It may report through its listener whenever its state may have
// changed; the owner then reads isReady of all its triggers again, so isReady
// must already answer the new state when a trigger reports. isReady is asked
// at any time, also before Start and after Stop.
class ITrigger {
public:
    virtual ~ITrigger() = default;
    virtual bool isReady() const = 0;
    virtual void SetParam(const ParamArray* param) = 0;
    virtual void Start(TriggerListener listener) = 0;
    // Drops the listener and everything Start registered.
    virtual void Stop() = 0;
};

class IRuntimeParam {
public:
    virtual ~IRuntimeParam() = default;
    virtual void SetParam(const ParamArray* pv) = 0;
};

class IUINodeFinder : public IRuntimeParam {
public:
    // The UI node (a scenit with a rect transform), or null; each call
    // searches anew.
    virtual Hostrun::Scenit* FindNode(bool search) = 0;
};

// Parameter values.
inline Hostrun::Boxed BoxParam(std::shared_ptr<IRuntimeParam> param) {
    return param ? Hostrun::Boxed::Of(std::move(param)) : Hostrun::Boxed();
}
// The text at `index`, or null when there is none or the value is no text.
inline const std::string* ParamText(const ParamArray* pv, size_t index) {
    return pv && index < pv->size() ? (*pv)[index].TryGet<std::string>() : nullptr;
}
inline std::shared_ptr<IRuntimeParam> ParamObject(const ParamArray* pv, size_t index) {
    if (!pv || index >= pv->size()) return nullptr;
    const auto* p = (*pv)[index].TryGet<std::shared_ptr<IRuntimeParam>>();
    return p ? *p : nullptr;
}
// The runtime parameter at `index` when it is a T.
template <class T>
std::shared_ptr<T> ParamAs(const ParamArray* pv, size_t index) {
    return std::dynamic_pointer_cast<T>(ParamObject(pv, index));
}
inline bool NoParams(const ParamArray* pv) { return !pv || pv->empty(); }

}  // namespace Ostra
