#pragma once
// The pool strategy of UI items: the pool's container and the items in its
// cache sit on the hidden layer, items handed out on the UI layer.
#include "framework/core/app/Singleton.h"
#include "framework/core/pools/ScenitPool.h"

namespace Ostra {

class UIPoolStrategy : public TSingleton<UIPoolStrategy>, public IScenitPoolStrategy {
public:
    void ProcessContainer(Hostrun::Scenit* container) override;
    void OnAllocate(Hostrun::Scenit* item) override;
    void OnRecycle(Hostrun::Scenit* item) override;
};

}  // namespace Ostra
