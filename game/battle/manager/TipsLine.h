#pragma once
// The lane marker of a deployed group (the template "TipsLinePrefab"): it
// lives 3.5 s of game time from its first frame, then destroys its scenit.
#include "platform/scene/Behaviour.h"

namespace Tambro::Game {

class TipsLine : public Hostrun::Behaviour {
public:
    static constexpr float kLiveTime = 3.5f;

    float liveTime() const { return m_LiveTime; }

    void OnCreated() override { m_LiveTime = kLiveTime; }
    void OnFirstRun() override { m_LiveTime = kLiveTime; }
    void OnFrame() override;

private:
    float m_LiveTime = kLiveTime;
};

}  // namespace Tambro::Game
