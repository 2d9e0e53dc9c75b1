#pragma once
// The battle's effect and projectile templates: loaded once by name, kept
// inactive under one root far from the field ("GameEffectRoot", kept across
// scene loads), and handed out as pooled instances.
//
//   Scenit* arrow = EffectControl::S()->GetEffPrefab("Bullet_Rifle");
//   Scenit* shot = InstancePools::Current().Spawn(*arrow);
//   EffectControl::S()->PlayPosEffect("VFX_War_KillAll_0", {0, 0, 0}, false);
//
// What a caller must know:
// - A name is the template "Resources/Effects/<name>". One that does not load
//   logs "<name> not found" as an error each time it is asked for, and the
//   caller gets null.
// - Templates are inactive; a pool's Spawn makes active instances. A
//   positioned effect gets a ParticleCtrller, which returns it to its pool
//   when it has played out.
// - An error thrown inside the loading or playing calls is written to the
//   standard output and passed on.
// Main thread only.
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/core/app/MonoSingleton.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scenit.h"

namespace Ostra {
class ResLoader;
}

namespace Tambro::Game {

class ParticleCtrller;

class EffectControl : public Ostra::TMonoSingleton<EffectControl> {
public:
    static constexpr std::string_view kResourcePrefix = "Resources/Effects/";
    static constexpr std::string_view kRootName = "GameEffectRoot";

    EffectControl() = default;
    EffectControl(const EffectControl&) = delete;

    // Takes the loader "EffectMgr" and makes the effect root at
    // (5000, 5000, 5000). Once; the other calls do it when it was not done.
    void InitEffectControl();

    // The inactive template, loaded on first use; null when it does not load.
    Hostrun::Scenit* GetEffPrefab(const std::string& effName);
    // An instance of the template at `position` under the effect root, with
    // its lifetime started; `isScale` sets its local scale to 1. Null for an
    // empty name, a template that does not load or a full pool.
    ParticleCtrller* PlayPosEffect(const std::string& effName, Hostrun::Vec3 position, bool isScale);
    // Loads the template when it is not cached; with `limit` > 0 it also
    // makes one instance, bounds the pool at `limit` and returns the instance.
    void GenEffWithPool(const std::string& effName, int limit);
    // The same, with the instance made whatever the limit.
    void PreLoadWithPool(const std::string& effName, int limit);
    // Clears the particles of the object's system, puts it under the effect
    // root at `position` and plays it with its children.
    void PlayParticleSystem(Hostrun::Scenit* object, Hostrun::Vec3 position);

    Hostrun::Scenit* effRoot() const { return m_EffRoot.get(); }

    // Gives the loader back.
    void OnDestroyed() override;

private:
    void Load(const std::string& effName, int limit, bool warmUp);
    void EnsureInit();

    Ostra::ResLoader* m_Loader = nullptr;
    std::unordered_map<std::string, Hostrun::Handle<Hostrun::Scenit>> m_DictDynamicEffs;
    Hostrun::Handle<Hostrun::Scenit> m_EffRoot;
    // Inactive: templates are built under it, so that none of their
    // behaviours wakes before the template is put away inactive.
    Hostrun::Handle<Hostrun::Scenit> m_Staging;
};

}  // namespace Tambro::Game
