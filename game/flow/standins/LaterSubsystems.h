#pragma once
// Stand-ins for what the gameplay manager and the battle scene call in
// subsystems not built yet, each the least that lets its caller run; each
// goes when its own subsystem is built.
#include "app/MonoSingleton.h"
#include "app/Singleton.h"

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

// The battle manager: remembers what the battle scene asked of it.
class BattleMgr : public Ostra::TMonoSingleton<BattleMgr> {
public:
    void Init(bool isEndless) {
        m_Inited = true;
        m_IsEndless = isEndless;
    }
    void Clean() { m_Cleaned = true; }

    bool inited() const { return m_Inited; }
    bool isEndless() const { return m_IsEndless; }
    bool cleaned() const { return m_Cleaned; }

private:
    bool m_Inited = false;
    bool m_IsEndless = false;
    bool m_Cleaned = false;
};

}  // namespace Tambro::Game
