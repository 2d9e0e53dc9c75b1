/*
 * Forwards named calls to one default group and builds separate pools and groups on request,
 * placing their containers under this component's scenit. OnSingletonInit creates the default
 * group, and the forwarding methods use it unchecked, so it must run before them.
 */
#include "framework/core/pools/ScenitPoolMgr.h"

namespace Ostra {

void ScenitPoolMgr::OnSingletonInit() { m_Group = std::make_unique<ScenitPoolGroup>(scenit()); }

std::unique_ptr<ScenitPoolGroup> ScenitPoolMgr::CreatePoolGroup(IScenitPoolStrategy* strategy) {
    return std::make_unique<ScenitPoolGroup>(scenit(), strategy);
}

// The result is not registered in the default group, so this class's Allocate and Recycle cannot
// reach it by name. Dropping the unique_ptr leaves the scenits in place; RemoveAllObject destroys
// them.
std::unique_ptr<ScenitPool> ScenitPoolMgr::CreatePool(std::string_view poolName, Hostrun::Scenit* prefab,
                                                      int32_t maxCount, int32_t initCount,
                                                      IScenitPoolStrategy* strategy) {
    auto pool = std::make_unique<ScenitPool>();
    pool->InitPool(poolName, scenit(), prefab, maxCount, initCount, strategy);
    return pool;
}

void ScenitPoolMgr::AddPool(std::string_view poolName, Hostrun::Scenit* prefab, int32_t maxCount,
                            int32_t initCount) {
    m_Group->AddPool(poolName, prefab, maxCount, initCount);
}
void ScenitPoolMgr::RemovePool(std::string_view poolName, bool deletePrefab) {
    m_Group->RemovePool(poolName, deletePrefab);
}
void ScenitPoolMgr::RemoveAllPool(bool deletePrefab) { m_Group->RemoveAllPool(deletePrefab); }
Hostrun::Scenit* ScenitPoolMgr::Allocate(std::string_view poolName) { return m_Group->Allocate(poolName); }
void ScenitPoolMgr::Recycle(std::string_view poolName, Hostrun::Scenit* obj) { m_Group->Recycle(poolName, obj); }
void ScenitPoolMgr::Recycle(Hostrun::Scenit* obj) { m_Group->Recycle(obj); }

}  // namespace Ostra
