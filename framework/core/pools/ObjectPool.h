#pragma once
// Pools of plain objects: one pool per element type, reached as the singleton
// of its own type (ObjectPool<TimerItem>::S()).
//
// Ownership moves with the object: Allocate hands out a unique_ptr, Recycle
// takes it back. An object the pool refuses (its cache is full) is reset and
// deleted, as the caller no longer owns it. Main thread only.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "framework/core/app/Singleton.h"

namespace Ostra {

class ICacheAble {
public:
    virtual ~ICacheAble() = default;
    // Back to the neutral state; the pool calls it on the way into its cache.
    virtual void OnCacheReset() = 0;
    // True while the object sits in a pool's cache.
    virtual bool cacheFlag() const = 0;
    virtual void cacheFlag(bool value) = 0;
};

// A pooled object that returns itself to its own pool.
class ICacheType {
public:
    virtual ~ICacheType() = default;
    virtual void Recycle2Cache() = 0;
};

class CountObserverAble {
public:
    virtual ~CountObserverAble() = default;
    virtual int32_t currentCount() const = 0;
};

template <class T>
class ObjectPool : public TSingleton<ObjectPool<T>>, public CountObserverAble {
    static_assert(std::is_base_of_v<ICacheAble, T>, "pooled objects implement ICacheAble");

public:
    // Sets the cache limit and fills the cache up to `initCount` (at most the
    // limit); these objects do not count as creations.
    void Init(int32_t maxCount, int32_t initCount) {
        if (maxCount > 0 && initCount > maxCount) initCount = maxCount;
        m_MaxCount = maxCount;
        while (static_cast<int32_t>(m_CacheStack.size()) < initCount)
            if (!Recycle(std::make_unique<T>())) break;
    }

    // The most recently cached object, else a new one within the creation
    // limit, else null.
    std::unique_ptr<T> Allocate() {
        if (!m_CacheStack.empty()) {
            std::unique_ptr<T> t = std::move(m_CacheStack.back());
            m_CacheStack.pop_back();
            t->cacheFlag(false);
            return t;
        }
        if (m_MaxCreateCount < 0) return nullptr;
        if (m_MaxCreateCount > 0 && m_CreateCount >= m_MaxCreateCount) return nullptr;
        ++m_CreateCount;
        auto t = std::make_unique<T>();
        t->cacheFlag(false);
        return t;
    }

    // True when the object was reset and cached. False for null, for an
    // object already in a cache, and for a full cache (the object is reset and
    // deleted).
    bool Recycle(std::unique_ptr<T> t) {
        if (!t) return false;
        if (t->cacheFlag()) {
            // A second owner of an object some cache holds: the cache keeps it.
            (void)t.release();
            return false;
        }
        if (m_MaxCount > 0 && static_cast<int32_t>(m_CacheStack.size()) >= m_MaxCount) {
            t->OnCacheReset();
            return false;
        }
        t->cacheFlag(true);
        t->OnCacheReset();
        m_CacheStack.push_back(std::move(t));
        return true;
    }

    int32_t currentCount() const override { return static_cast<int32_t>(m_CacheStack.size()); }

    // A positive limit is the most objects the cache holds; 0 or less, none.
    // Lowering it drops the most recently cached objects first.
    int32_t maxCacheCount() const { return m_MaxCount; }
    void maxCacheCount(int32_t value) {
        m_MaxCount = value;
        if (value > 0 && static_cast<int32_t>(m_CacheStack.size()) > value)
            m_CacheStack.resize(static_cast<size_t>(value));
    }

    // Creations by Allocate over the pool's life: 0 no limit, positive at most
    // that many, negative none at all.
    int32_t maxCreateCount() const { return m_MaxCreateCount; }
    void maxCreateCount(int32_t value) { m_MaxCreateCount = value; }
    int32_t createCount() const { return m_CreateCount; }

private:
    int32_t m_MaxCount = 0;
    std::vector<std::unique_ptr<T>> m_CacheStack;  // top is the back
    int32_t m_CreateCount = 0;
    int32_t m_MaxCreateCount = 0;
};

}  // namespace Ostra
