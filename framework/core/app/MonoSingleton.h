#pragma once
// Component singletons: one behaviour per class, found in the loaded scenes or
// made on the scene path its class names.
//
//   class Timer : public TMonoSingleton<Timer> {
//   public:
//       static constexpr TMonoSingletonAttribute kSingletonAttribute{SingletonPath::Timer};
//   };
//
// The annotation is found by ordinary name lookup, so a subclass without its
// own uses its base's. A class without one lives on a new scenit named
// "Singleton of " + its class name.
//
// The instance is held by handle: once its scenit is destroyed (a scene load,
// the end of a test's world) the next S() finds or makes a new one.
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scenit.h"
#include "framework/core/app/Singleton.h"
#include "framework/core/app/SingletonPaths.h"
#include "platform/scene/TypeName.h"
#include "platform/scene/World.h"

namespace Ostra {

struct TMonoSingletonAttribute {
    constexpr explicit TMonoSingletonAttribute(std::string_view relativePath) : m_AbsolutePath(relativePath) {}
    constexpr std::string_view AbsolutePath() const { return m_AbsolutePath; }
    std::string_view m_AbsolutePath;
};

template <class T>
concept HasSingletonAttribute = requires {
    { T::kSingletonAttribute.AbsolutePath() } -> std::convertible_to<std::string_view>;
};

class MonoSingleton : public Hostrun::Behaviour {
public:
    // Set once, by the application manager when the application quits; from
    // then on no component singleton is made. Tests set it back.
    static bool isApplicationQuit() { return m_IsApplicationQuit.load(std::memory_order_acquire); }
    static void isApplicationQuit(bool quit) { m_IsApplicationQuit.store(quit, std::memory_order_release); }

    // Finds an active T in the loaded scenes or makes one (annotation path,
    // else "Singleton of <Name>"), stores it in `store` when given, then runs
    // its OnSingletonInit. Null while quitting or without a world.
    template <class T>
    static T* CreateMonoSingleton(Hostrun::Handle<T>* store = nullptr) {
        if (isApplicationQuit()) return nullptr;
        Hostrun::World* world = Hostrun::World::Current();
        if (!world) return nullptr;
        T* made = world->FindBehaviour<T>();
        if (!made) {
            if constexpr (HasSingletonAttribute<T>)
                made = CreateComponentOnScenit<T>(T::kSingletonAttribute.AbsolutePath(), true);
            else
                made = NewSingletonScenit(Hostrun::TypeNameOf<T>(), true)->template AddBehaviour<T>();
        }
        // Stored before the hook, so a hook that reads S() gets this instance
        // instead of making another one.
        if (store) *store = made;
        made->OnSingletonInit();
        return made;
    }

    // Adds a new T to the scenit at `path`, building missing levels.
    template <class T>
    static T* CreateComponentOnScenit(std::string_view path, bool dontDestroy) {
        Hostrun::Scenit* host = FindOrBuild(path, dontDestroy);
        if (!host) host = NewSingletonScenit(Hostrun::TypeNameOf<T>(), dontDestroy);
        return host->AddBehaviour<T>();
    }

private:
    static Hostrun::Scenit* FindOrBuild(std::string_view path, bool dontDestroy);
    static Hostrun::Scenit* NewSingletonScenit(std::string_view typeName, bool dontDestroy);

    static inline std::atomic<bool> m_IsApplicationQuit{false};
};

template <class T>
class TMonoSingleton : public MonoSingleton, public ISingleton {
public:
    // The instance, found or made on first use; null when it would have to be
    // made while the application quits. Main thread only.
    static T* S() {
        if (T* p = m_Instance.get()) return p;
        std::lock_guard lock(s_lock);
        if (T* p = m_Instance.get()) return p;
        T* made = CreateMonoSingleton<T>(&m_Instance);
        m_Instance = made;
        return made;
    }

    void OnSingletonInit() override {}

private:
    static inline Hostrun::Handle<T> m_Instance;
    static inline std::recursive_mutex s_lock;
};

}  // namespace Ostra
