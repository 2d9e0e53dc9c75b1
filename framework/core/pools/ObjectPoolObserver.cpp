/*
 * Three parallel vectors share one index per registered pool, and the counts are snapshots that
 * change only when UpdateState reads the sources again.
 */
#include "framework/core/pools/ObjectPoolObserver.h"

namespace Ostra {

void ObjectPoolObserver::AddObserverObject(std::string_view name, const CountObserverAble* obj) {
    m_PoolTypeArray.emplace_back(name);
    // A null source shows 0, and UpdateState skips it.
    m_PoolCount.push_back(obj ? obj->currentCount() : 0);
    m_ObserverObjectList.push_back(obj);
}

void ObjectPoolObserver::UpdateState() {
    for (size_t i = 0; i < m_ObserverObjectList.size(); ++i)
        if (m_ObserverObjectList[i]) m_PoolCount[i] = m_ObserverObjectList[i]->currentCount();
}

}  // namespace Ostra
