#pragma once
// Stand-ins for what the gameplay manager and the battle scene call in
// subsystems not built yet, each the least that lets its caller run; each
// goes when its own subsystem is built.
#include <string>
#include <vector>

#include "app/MonoSingleton.h"
#include "app/Singleton.h"
#include "scene/World.h"

namespace Tambro::Game {

// The battle's effect and projectile cache: nothing to prepare yet.
class EffectControl : public Ostra::TSingleton<EffectControl> {
public:
    void InitEffectControl() {}
};

// The popup-hint tutorial: no hints yet, so nothing to reset.
class TestGuideMgr : public Ostra::TSingleton<TestGuideMgr> {
public:
    void Init() {}
};

// The battle manager: remembers what the battle scene asked of it (the
// cleans by the scene then showing, since its scenit goes right after).
class BattleMgr : public Ostra::TMonoSingleton<BattleMgr> {
public:
    static inline std::vector<std::string> s_CleanedInScenes;

    void Init(bool isEndless) {
        ++m_InitCount;
        m_IsEndless = isEndless;
    }
    void Clean() {
        Hostrun::World* world = Hostrun::World::Current();
        s_CleanedInScenes.push_back(world ? world->activeScene() : std::string());
    }

    int initCount() const { return m_InitCount; }
    bool isEndless() const { return m_IsEndless; }

private:
    int m_InitCount = 0;
    bool m_IsEndless = false;
};

}  // namespace Tambro::Game
