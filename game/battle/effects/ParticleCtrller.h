#pragma once
// The lifetime of a pooled effect instance: from each spawn it runs for the
// longest of its clip lengths and of its particle systems' delay plus
// lifetime or duration, then stops emitting and goes back to its pool once
// its particles have died out (at most 5 s of game time later).
//
// What a caller must know: the systems, renderers and clip animations it
// manages are those of its scenit and active children when it is created;
// looping systems that a stop turned off loop again at the next spawn. A run
// time of -1 means no limit: the instance then stays until it is stopped.
#include <functional>
#include <utility>
#include <vector>

#include "platform/anim/ClipAnimation.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Render.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"

namespace Tambro::Game {

class ParticleCtrller : public Hostrun::Behaviour {
public:
    ParticleCtrller() = default;
    // A copy collects its own scenit's parts when it is created.
    ParticleCtrller(const ParticleCtrller& other);

    // Called once when the instance goes back to its pool, then cleared.
    std::function<void()> overCallback;

    float time() const { return m_Time; }
    float maxTime() const { return m_maxTime; }
    bool foreverExistTag() const { return m_ForeverExistTag; }

    // No limit from now on; with `forever`, also after the next enabling.
    void SetMaxTimeUseless(bool forever);
    // A new run time; -1 stops it now (run time = time so far).
    void ResetMaxTimeUseful(float newTime);
    // Stops every system at once, then back to the pool, or destroyed.
    void DestroyEffect(bool recycle);
    // Every recorded renderer's sorting order: `layer` + its order at creation.
    void SetAllLayers(int layer);
    // Stops emitting; back to the pool once nothing plays (or 5 s after the
    // run time).
    void DestroyEffectGradually();

    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void CalcEffMaxTime();
    void Recycle();

    float m_Time = 0;
    float m_maxTime = -1;
    bool m_ForeverExistTag = false;
    std::vector<Hostrun::Handle<Hostrun::ParticleSystem>> particle_systems;
    std::vector<Hostrun::Handle<Hostrun::ParticleSystemRenderer>> particle_renders;
    std::vector<Hostrun::Handle<Hostrun::ClipAnimation>> particle_animations;
    std::vector<Hostrun::Handle<Hostrun::SpriteRenderer>> particle_sprites;
    std::vector<Hostrun::Handle<Hostrun::ParticleSystem>> listLoopPs;
    std::vector<std::pair<Hostrun::Handle<Hostrun::Renderer>, int>> originSorts;
};

}  // namespace Tambro::Game
