#pragma once
// Test support: a battle seam that stands in for the battle library. Its
// manager lives on its own scenit, made when a battle starts and destroyed
// when it ends, and remembers what it was asked.
#include <string>
#include <vector>

#include "framework/core/app/MonoSingleton.h"
#include "game/flow/sceneflow/BattleSeam.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"

namespace Tambro::Game::Testing {

class RecordedBattle : public Ostra::TMonoSingleton<RecordedBattle> {
public:
    // The scenes active when a battle ended (its scenit goes right after).
    static inline std::vector<std::string> s_EndedInScenes;

    int initCount() const { return m_InitCount; }
    bool isEndless() const { return m_IsEndless; }

private:
    friend class RecordingBattle;
    int m_InitCount = 0;
    bool m_IsEndless = false;
};

class RecordingBattle : public IBattleSeam {
public:
    RecordingBattle() { IBattleSeam::Install(this); }
    ~RecordingBattle() override { IBattleSeam::Install(nullptr); }
    RecordingBattle(const RecordingBattle&) = delete;
    RecordingBattle& operator=(const RecordingBattle&) = delete;

    int effectInits = 0;
    int sceneCreations = 0;

    void InitEffectControl() override { ++effectInits; }
    void OnBattleSceneCreated() override { ++sceneCreations; }
    void StartBattle(bool isEndless) override {
        RecordedBattle* battle = RecordedBattle::S();
        ++battle->m_InitCount;
        battle->m_IsEndless = isEndless;
    }
    void EndBattle() override {
        RecordedBattle* battle = RecordedBattle::S();
        if (!battle) return;
        Hostrun::World* world = Hostrun::World::Current();
        RecordedBattle::s_EndedInScenes.push_back(world ? world->activeScene() : std::string());
        Hostrun::Scenit::Destroy(battle->scenit());
    }
};

}  // namespace Tambro::Game::Testing
