/*
 * Loads effect templates by name, keeps them in a dictionary and plays pooled copies of them.
 * GetEffPrefab, GenEffWithPool, PreLoadWithPool and PlayPosEffect all reach Load, which first
 * makes sure through EnsureInit that the loader, the root and the staging object exist.
 * PlayParticleSystem stands apart: it plays an object the caller already has and uses neither the
 * dictionary nor a pool.
 */
#include "game/battle/effects/EffectControl.h"

#include <exception>
#include <iostream>
#include <utility>

#include "platform/assets/Template.h"
#include "game/battle/effects/ParticleCtrller.h"
#include "framework/core/log/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/pool/InstancePools.h"
#include "framework/data/resources/ResLoader.h"

namespace Tambro::Game {

using Hostrun::Scenit;
using Hostrun::Vec3;

namespace {
// Written to the standard output, then passed on to the caller.
template <class F>
auto Reported(F&& f) {
    // The bare throw passes on the original exception with its type; one not derived from
    // std::exception passes unprinted. Calls nest: a load error under PlayPosEffect is printed by
    // GenEffWithPool and again by PlayPosEffect.
    try {
        return f();
    } catch (const std::exception& e) {
        std::cout << "EffectControl: " << e.what() << std::endl;
        throw;
    }
}
}  // namespace

// The member is null before the loader is given back, so a second call does nothing.
void EffectControl::OnDestroyed() {
    // Also at quit: the pool owns only what comes back to it.
    if (m_Loader) std::exchange(m_Loader, nullptr)->Recycle2Cache();
}

void EffectControl::InitEffectControl() {
    if (m_Loader && m_EffRoot) return;
    Ostra::Log::i("InitEffectControl.");
    if (!m_Loader) m_Loader = Ostra::ResLoader::Allocate("EffectMgr");
    if (!m_EffRoot) {
        Scenit* root = Scenit::Create(kRootName);
        root->SetPosition({5000, 5000, 5000});
        root->SetRotation({});
        root->SetLocalScale({1, 1, 1});
        // What the keep-across-loads behaviour of the start-up does: the root
        // and the templates and effects under it outlive scene loads.
        root->KeepAcrossLoads();
        m_EffRoot = root;
    }
}

void EffectControl::EnsureInit() {
    if (!m_Loader || !m_EffRoot) InitEffectControl();
    if (!m_Staging) {
        Scenit* staging = Scenit::Create("Loading", m_EffRoot.get());
        staging->SetActive(false);
        m_Staging = staging;
    }
}

void EffectControl::Load(const std::string& effName, int limit, bool warmUp) {
    if (effName.empty()) return;
    // A cached name ends here, so a limit or a warm-up asked for later has no effect on it. An
    // empty handle does not count as cached and leads to a new load.
    if (auto it = m_DictDynamicEffs.find(effName); it != m_DictDynamicEffs.end() && it->second) return;
    EnsureInit();
    auto* asset = dynamic_cast<Hostrun::TemplateAsset*>(m_Loader->LoadSync(std::string(kResourcePrefix) + effName));
    if (!asset) {
        Ostra::Log::e(effName + " not found");
        return;
    }
    // The order matters: the copy is made under the inactive staging object and switched off
    // before it moves to the root. Moved first, it would become active there and its behaviours
    // would wake.
    Scenit* tmpl = asset->Instantiate(m_Staging.get());
    tmpl->SetName(effName);
    tmpl->SetActive(false);
    tmpl->SetParent(m_EffRoot.get(), false);
    tmpl->SetLocalPosition({});
    // Reached only after a successful load, so a name that failed is tried again at the next call.
    m_DictDynamicEffs[effName] = tmpl;

    auto& pools = Hostrun::InstancePools::Current();
    // Its cached instances outlive scene loads with it.
    pools.KeepAcrossLoads(*tmpl);
    if (!warmUp) return;
    // The capacity is set while the instance is out, and the instance then waits in the pool for
    // the first real use. With a limit of 0 or less the instance is still made, but the pool's
    // capacity is left as it was.
    if (Scenit* instance = pools.Spawn(*tmpl, {}, {}, m_EffRoot.get())) {
        if (limit > 0) pools.SetCapacity(*tmpl, limit);
        pools.Despawn(instance);
    }
}

void EffectControl::GenEffWithPool(const std::string& effName, int limit) {
    Reported([&] { Load(effName, limit, limit > 0); });
}

void EffectControl::PreLoadWithPool(const std::string& effName, int limit) {
    Reported([&] { Load(effName, limit, true); });
}

Scenit* EffectControl::GetEffPrefab(const std::string& effName) {
    // A limit of 0 means load only. For an empty or failed name no entry exists afterwards, and
    // the lookup gives null.
    GenEffWithPool(effName, 0);
    auto it = m_DictDynamicEffs.find(effName);
    return it == m_DictDynamicEffs.end() ? nullptr : it->second.get();
}

ParticleCtrller* EffectControl::PlayPosEffect(const std::string& effName, Vec3 position, bool isScale) {
    return Reported([&]() -> ParticleCtrller* {
        if (effName.empty()) return nullptr;
        Scenit* tmpl = GetEffPrefab(effName);
        if (!tmpl) return nullptr;
        Scenit* instance = Hostrun::InstancePools::Current().Spawn(*tmpl);
        if (!instance) return nullptr;
        // The controller stays on the instance, so one that comes back from the pool is not given
        // a second.
        auto* ctrl = instance->GetBehaviour<ParticleCtrller>();
        if (!ctrl) ctrl = instance->AddBehaviour<ParticleCtrller>();
        instance->SetParent(m_EffRoot.get(), true);
        instance->SetPosition(position);
        if (isScale) instance->SetLocalScale({1, 1, 1});
        return ctrl;
    });
}

void EffectControl::PlayParticleSystem(Scenit* object, Vec3 position) {
    if (!object) return;
    auto* ps = object->GetBehaviour<Hostrun::ParticleSystem>();
    if (!ps) return;
    // The root may not exist yet when this is the first call made on the object.
    EnsureInit();
    ps->Clear();
    object->SetParent(m_EffRoot.get(), true);
    object->SetPosition(position);
    ps->Play(true);
}

}  // namespace Tambro::Game
