#pragma once
// Plain singletons: one instance per class, made on first use, from any thread.
//
//   class EventSystem : public TSingleton<EventSystem> { ... };
//   EventSystem::S().Send(...);
#include <atomic>
#include <exception>
#include <mutex>

#include "framework/core/log/Log.h"

namespace Ostra {

class ISingleton {
public:
    virtual ~ISingleton() = default;
    // Runs once, right after the instance is made and stored.
    virtual void OnSingletonInit() = 0;
};

template <class T>
class TSingleton : public ISingleton {
public:
    // Made under a lock of this type, so two threads asking at once get one
    // instance. The making thread sees the instance during OnSingletonInit (the
    // lock is re-entrant); other threads wait until the hook has returned.
    //
    // A constructor that throws stores nothing. A hook that throws leaves the
    // instance stored, so there is still only one; the hook is not run again.
    // Either exception is logged and reaches the caller.
    static T& S() {
        if (T* p = m_Instance.load(std::memory_order_acquire)) return *p;
        std::lock_guard lock(s_lock);
        if (T* p = m_Instance.load(std::memory_order_acquire)) return *p;
        if (s_Making) return *s_Making;
        struct Publish {
            ~Publish() {
                m_Instance.store(s_Making, std::memory_order_release);
                s_Making = nullptr;
            }
        };
        try {
            s_Making = new T();
            Publish publish;
            s_Making->OnSingletonInit();
            return *s_Making;
        } catch (...) {
            Log::e(std::current_exception());
            throw;
        }
    }

    // Replaces the instance by a new one and answers it. Takes no lock: only
    // for tests, with no other thread using the type. The old instance is
    // deleted; references to it dangle.
    static T& ResetInstance() {
        T* fresh = new T();
        delete m_Instance.exchange(fresh, std::memory_order_acq_rel);
        fresh->OnSingletonInit();
        return *fresh;
    }

    void OnSingletonInit() override {}

protected:
    TSingleton() = default;
    TSingleton(const TSingleton&) = delete;
    TSingleton& operator=(const TSingleton&) = delete;

private:
    static inline std::atomic<T*> m_Instance{nullptr};
    static inline T* s_Making = nullptr;  // guarded by s_lock
    static inline std::recursive_mutex s_lock;
};

}  // namespace Ostra
