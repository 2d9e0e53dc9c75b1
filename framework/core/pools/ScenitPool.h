#pragma once
// Pools of copies of one template scenit, kept under a container scenit.
//
// A pool hands out only the copies that InitPool made and that came back:
// Allocate never makes a copy. Copies carry the pool's name, which is how a
// group finds the pool an object belongs to. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scenit.h"
#include "framework/core/app/Singleton.h"

namespace Ostra {

class IScenitPoolStrategy {
public:
    virtual ~IScenitPoolStrategy() = default;
    // Once, with the new container.
    virtual void ProcessContainer(Hostrun::Scenit* container) = 0;
    // With each copy handed out from the cache.
    virtual void OnAllocate(Hostrun::Scenit* result) = 0;
    // With each copy taken back into the cache.
    virtual void OnRecycle(Hostrun::Scenit* result) = 0;
};

// Deactivates the container, so cached copies are inactive in the scene.
class DefaultPoolStrategy : public TSingleton<DefaultPoolStrategy>, public IScenitPoolStrategy {
public:
    void ProcessContainer(Hostrun::Scenit* container) override;
    void OnAllocate(Hostrun::Scenit*) override {}
    void OnRecycle(Hostrun::Scenit*) override {}
};

// On a pooled copy: told when the copy enters the cache, or is destroyed
// because the cache is full.
class PoolObjectComponent : public Hostrun::Behaviour {
public:
    virtual void OnReset2Cache() {}
};

class ScenitPool {
public:
    // Makes the container `poolName` under `parent` and `initCount` copies of
    // `prefab` (at most `maxCount` when that is 1 or more). Once only; a null
    // template leaves the pool uninitialised. The strategy is not owned;
    // DefaultPoolStrategy when none is given.
    void InitPool(std::string_view poolName, Hostrun::Scenit* parent, Hostrun::Scenit* prefab, int32_t maxCount,
                  int32_t initCount, IScenitPoolStrategy* strategy = nullptr);

    // The most recently cached copy, or null (an empty cache, or a copy that
    // was destroyed meanwhile).
    Hostrun::Scenit* Allocate();
    // Takes a copy back; into a full cache the copy is destroyed instead.
    void Recycle(Hostrun::Scenit* t);
    void RemoveAllObject(bool destroySelf, bool destroyPrefab);
    // A new copy under the container, within the creation limit; else null.
    Hostrun::Scenit* CreateNewScenit();

    const std::string& poolName() const { return m_PoolName; }
    int32_t currentCount() const { return static_cast<int32_t>(m_CacheStack.size()); }
    // Below 1: no limit. Lowering it destroys the most recently cached first.
    int32_t maxCacheCount() const { return m_MaxCount; }
    void maxCacheCount(int32_t value);
    // Below 1: no limit.
    int32_t maxCreateCount() const { return m_MaxCreateCount; }
    void maxCreateCount(int32_t value) { m_MaxCreateCount = value; }
    Hostrun::Scenit* root() const { return m_Root.get(); }
    Hostrun::Scenit* prefab() const { return m_Prefab.get(); }

private:
    static void NotifyReset(Hostrun::Scenit* t);

    std::string m_PoolName;
    Hostrun::Handle<Hostrun::Scenit> m_Root;
    Hostrun::Handle<Hostrun::Scenit> m_Prefab;
    int32_t m_MaxCount = 10;
    int32_t m_MaxCreateCount = -1;
    IScenitPoolStrategy* m_Strategy = nullptr;
    std::vector<Hostrun::Handle<Hostrun::Scenit>> m_CacheStack;  // top is the back
    int32_t m_CreateCount = 0;
};

// Pools by name, their containers under one parent.
class ScenitPoolGroup {
public:
    explicit ScenitPoolGroup(Hostrun::Scenit* parent, IScenitPoolStrategy* strategy = nullptr);

    bool HasPool(std::string_view name) const;
    // Keeps an existing pool of that name (with a warning).
    void AddPool(std::string_view poolName, Hostrun::Scenit* prefab, int32_t maxCount, int32_t initCount);
    // Takes over a made pool; its name must not be taken (std::invalid_argument).
    void AddPool(std::unique_ptr<ScenitPool> pool);
    void RemovePool(std::string_view poolName, bool destroyPrefab);
    void RemoveAllPool(bool destroyPrefab);
    Hostrun::Scenit* Allocate(std::string_view poolName);
    void Recycle(std::string_view poolName, Hostrun::Scenit* obj);
    // The pool named as the object is.
    void Recycle(Hostrun::Scenit* obj);

    ScenitPool* GetPool(std::string_view name) const;

private:
    Hostrun::Handle<Hostrun::Scenit> m_Parent;
    IScenitPoolStrategy* m_Strategy;
    std::map<std::string, std::unique_ptr<ScenitPool>, std::less<>> m_PoolMap;
};

}  // namespace Ostra
