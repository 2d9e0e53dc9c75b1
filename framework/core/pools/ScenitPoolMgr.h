#pragma once
// The component singleton that owns the default pool group; pools and groups
// it makes on request are placed under it but not kept by it.
#include <memory>
#include <string_view>

#include "framework/core/app/MonoSingleton.h"
#include "framework/core/pools/ScenitPool.h"

namespace Ostra {

class ScenitPoolMgr : public TMonoSingleton<ScenitPoolMgr> {
public:
    static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::PoolMgr};

    ScenitPoolMgr() = default;
    ScenitPoolMgr(const ScenitPoolMgr&) = delete;

    void OnSingletonInit() override;

    ScenitPoolGroup* group() const { return m_Group.get(); }
    std::unique_ptr<ScenitPoolGroup> CreatePoolGroup(IScenitPoolStrategy* strategy = nullptr);
    std::unique_ptr<ScenitPool> CreatePool(std::string_view poolName, Hostrun::Scenit* prefab, int32_t maxCount,
                                           int32_t initCount, IScenitPoolStrategy* strategy = nullptr);

    void AddPool(std::string_view poolName, Hostrun::Scenit* prefab, int32_t maxCount, int32_t initCount);
    void RemovePool(std::string_view poolName, bool deletePrefab);
    void RemoveAllPool(bool deletePrefab);
    Hostrun::Scenit* Allocate(std::string_view poolName);
    void Recycle(std::string_view poolName, Hostrun::Scenit* obj);
    void Recycle(Hostrun::Scenit* obj);

private:
    std::unique_ptr<ScenitPoolGroup> m_Group;
};

}  // namespace Ostra
