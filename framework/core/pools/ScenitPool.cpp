/*
 * Builds copies of a template up front, lends them from a stack and parks them under a container.
 * InitPool sends each new copy through Recycle, so new and returning copies get the same
 * parenting, strategy call and reset. The stack holds handles, so a copy destroyed elsewhere reads
 * as null. ScenitPoolGroup maps names to pools and forwards to them.
 */
#include "framework/core/pools/ScenitPool.h"

#include <stdexcept>

#include "framework/core/log/Log.h"

namespace Ostra {

using Hostrun::Scenit;

void DefaultPoolStrategy::ProcessContainer(Scenit* container) {
    if (container) container->SetActive(false);
}

// ScenitPool ------------------------------------------------------------------

void ScenitPool::InitPool(std::string_view poolName, Scenit* parent, Scenit* prefab, int32_t maxCount,
                          int32_t initCount, IScenitPoolStrategy* strategy) {
    // The template handle doubles as the mark of an initialised pool.
    if (m_Prefab) {
        Log::e("Already Init ScenitPool.");
        return;
    }
    if (!prefab) return;
    m_Strategy = strategy ? strategy : &DefaultPoolStrategy::S();
    m_PoolName = poolName;
    Scenit* container = Scenit::Create(poolName);
    if (parent) container->SetParent(parent, true);
    m_Root = container;
    // Runs before the first copy is made, so under the default strategy the copies are created
    // beneath an inactive container.
    m_Strategy->ProcessContainer(container);
    // Template and limit must be set before the loop below, as CreateNewScenit and Recycle read
    // them.
    m_Prefab = prefab;
    m_MaxCount = maxCount;
    // Without this clamp, Recycle would destroy the surplus copies straight after they were made.
    if (maxCount >= 1 && initCount > maxCount) initCount = maxCount;
    // CreateNewScenit returns null at the creation limit and Recycle ignores null: with a limit of
    // 3 and initCount 5, the last two rounds do nothing.
    for (int32_t i = 0; i < initCount; ++i) Recycle(CreateNewScenit());
}

Scenit* ScenitPool::CreateNewScenit() {
    Scenit* prefab = m_Prefab.get();
    Scenit* root = m_Root.get();
    if (!prefab || (m_MaxCreateCount >= 1 && m_CreateCount >= m_MaxCreateCount)) return nullptr;
    // Never lowered, so destroyed copies still count against the limit.
    ++m_CreateCount;
    // Made under the container (so an inactive container keeps it asleep),
    // then moved to the template's world placement.
    Scenit* copy = Scenit::Instantiate(*prefab, root);
    copy->SetPosition(prefab->position());
    copy->SetRotation(prefab->rotation());
    Hostrun::Vec3 parentScale = root ? root->lossyScale() : Hostrun::Vec3{1, 1, 1};
    // Local scale is relative to the container, so its scale is divided out: template 4 under
    // container 2 gives local 2.
    copy->SetLocalScale(Hostrun::Vec3::Divide(prefab->lossyScale(), parentScale));
    copy->SetName(m_PoolName);
    return copy;
}

Scenit* ScenitPool::Allocate() {
    if (m_CacheStack.empty()) {
        // Only a pool without a template logs; an initialised pool that has run empty returns null
        // silently.
        if (!m_Prefab) Log::e("ScenitPool Not Init With Prefab.");
        return nullptr;
    }
    Scenit* t = m_CacheStack.back().get();
    // Popped before the null test, so a destroyed copy costs one null result and the next call
    // reaches the copy below it.
    m_CacheStack.pop_back();
    if (!t) return nullptr;
    if (m_Strategy) m_Strategy->OnAllocate(t);
    return t;
}

void ScenitPool::NotifyReset(Scenit* t) {
    if (auto* c = t->GetBehaviour<PoolObjectComponent>()) c->OnReset2Cache();
}

void ScenitPool::Recycle(Scenit* t) {
    if (!t) return;
    if (m_MaxCount >= 1 && static_cast<int32_t>(m_CacheStack.size()) >= m_MaxCount) {
        // Told before Destroy, while the component still exists. The strategy is not called, as
        // the copy does not enter the cache.
        NotifyReset(t);
        Scenit::Destroy(t);
        return;
    }
    t->SetParent(m_Root.get(), true);
    if (m_Strategy) m_Strategy->OnRecycle(t);
    m_CacheStack.emplace_back(t);
    // Comes last, so OnReset2Cache sees the copy already parented and cached.
    NotifyReset(t);
}

void ScenitPool::RemoveAllObject(bool destroySelf, bool destroyPrefab) {
    if (destroyPrefab) {
        Scenit::Destroy(m_Prefab.get());
        m_Prefab.Reset();
    }
    if (destroySelf) {
        // The container takes its children with it, so the stack needs only clearing. Lent copies
        // still parented there go too, since Allocate does not move them.
        Scenit::Destroy(m_Root.get());
        m_Root.Reset();
        m_CacheStack.clear();
    } else {
        while (!m_CacheStack.empty()) {
            Scenit::Destroy(m_CacheStack.back().get());
            m_CacheStack.pop_back();
        }
    }
}

void ScenitPool::maxCacheCount(int32_t value) {
    m_MaxCount = value;
    // A limit of 0 or less skips the loop; lowering it to 1 with 3 cached destroys the top two.
    while (value > 0 && static_cast<int32_t>(m_CacheStack.size()) > value) {
        Scenit::Destroy(m_CacheStack.back().get());
        m_CacheStack.pop_back();
    }
}

// ScenitPoolGroup -------------------------------------------------------------

ScenitPoolGroup::ScenitPoolGroup(Scenit* parent, IScenitPoolStrategy* strategy)
    : m_Parent(parent), m_Strategy(strategy) {}

bool ScenitPoolGroup::HasPool(std::string_view name) const { return m_PoolMap.find(name) != m_PoolMap.end(); }

ScenitPool* ScenitPoolGroup::GetPool(std::string_view name) const {
    auto it = m_PoolMap.find(name);
    return it == m_PoolMap.end() ? nullptr : it->second.get();
}

void ScenitPoolGroup::AddPool(std::string_view poolName, Scenit* prefab, int32_t maxCount, int32_t initCount) {
    if (HasPool(poolName)) {
        Log::w("Already Init ScenitPool:" + std::string(poolName));
        return;
    }
    auto pool = std::make_unique<ScenitPool>();
    pool->InitPool(poolName, m_Parent.get(), prefab, maxCount, initCount, m_Strategy);
    m_PoolMap.emplace(std::string(poolName), std::move(pool));
}

void ScenitPoolGroup::AddPool(std::unique_ptr<ScenitPool> pool) {
    if (!pool) throw std::invalid_argument("pool");
    if (HasPool(pool->poolName())) throw std::invalid_argument("pool: name already taken: " + pool->poolName());
    // Copied first, so the key does not depend on the pool being moved in the same call.
    std::string name = pool->poolName();
    m_PoolMap.emplace(std::move(name), std::move(pool));
}

void ScenitPoolGroup::RemovePool(std::string_view poolName, bool destroyPrefab) {
    auto it = m_PoolMap.find(poolName);
    if (it == m_PoolMap.end()) return;
    // ScenitPool has no destructor that destroys its scenits, so they must go before the entry is
    // erased.
    it->second->RemoveAllObject(true, destroyPrefab);
    m_PoolMap.erase(it);
}

void ScenitPoolGroup::RemoveAllPool(bool destroyPrefab) {
    for (auto& [name, pool] : m_PoolMap) pool->RemoveAllObject(true, destroyPrefab);
    m_PoolMap.clear();
}

Scenit* ScenitPoolGroup::Allocate(std::string_view poolName) {
    ScenitPool* pool = GetPool(poolName);
    if (!pool) {
        Log::e("Allocate Not Find Pool:" + std::string(poolName));
        return nullptr;
    }
    return pool->Allocate();
}

void ScenitPoolGroup::Recycle(std::string_view poolName, Scenit* obj) {
    ScenitPool* pool = GetPool(poolName);
    if (!pool) {
        Log::e("Recycle Not Find Pool:" + std::string(poolName));
        return;
    }
    pool->Recycle(obj);
}

void ScenitPoolGroup::Recycle(Scenit* obj) {
    // Uses the name the object has now: a renamed copy finds no pool, logs an error and stays out
    // of the cache.
    if (obj) Recycle(obj->name(), obj);
}

}  // namespace Ostra
