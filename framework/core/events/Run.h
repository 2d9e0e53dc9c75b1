#pragma once
// The framework's callbacks without result: Run<> takes nothing, Run<T> one
// argument, Run<T, K> two. They compare equal when made from the same function
// or the same object and member, so a listener is removed with the value it
// was added with.
#include "platform/scene/Delegate.h"

namespace Ostra {

template <class... A>
using Run = Hostrun::Delegate<void(A...)>;

}  // namespace Ostra
