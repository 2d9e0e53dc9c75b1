#pragma once
// A debugging component that shows the counts of the pools registered with it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "framework/core/pools/ObjectPool.h"

namespace Ostra {

class ObjectPoolObserver : public Hostrun::Behaviour {
public:
    // The observed object is not owned and must outlive the observer.
    void AddObserverObject(std::string_view name, const CountObserverAble* obj);
    // Reads every count again.
    void UpdateState();

    const std::vector<std::string>& poolTypes() const { return m_PoolTypeArray; }
    const std::vector<int32_t>& poolCounts() const { return m_PoolCount; }

private:
    std::vector<std::string> m_PoolTypeArray;
    std::vector<int32_t> m_PoolCount;
    std::vector<const CountObserverAble*> m_ObserverObjectList;
};

}  // namespace Ostra
