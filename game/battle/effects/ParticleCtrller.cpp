/*
 * Runs one pooled effect from its spawn until it goes back. Creation collects the parts and their
 * sorting orders; every enabling zeroes the clock, computes the run time and turns emission on;
 * each frame adds game time and, from the run time on, repeats the gradual stop until that
 * recycles the instance. m_maxTime steers this: while it is negative, the frame step leaves the
 * effect running.
 */
#include "game/battle/effects/ParticleCtrller.h"

#include <algorithm>

#include "platform/pool/InstancePools.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"

namespace Tambro::Game {

using Hostrun::Handle;
using Hostrun::ParticleSystem;

namespace {
// How long the live particles may fade out after the run time.
constexpr float kGraceSeconds = 5;

template <class T>
std::vector<Handle<T>> Collect(const Hostrun::Scenit& s) {
    std::vector<Handle<T>> out;
    for (T* t : s.GetBehavioursInChildren<T>()) out.emplace_back(t);
    return out;
}
}  // namespace

ParticleCtrller::ParticleCtrller(const ParticleCtrller& other)
    : Behaviour(other), m_maxTime(other.m_maxTime), m_ForeverExistTag(other.m_ForeverExistTag) {}

void ParticleCtrller::OnCreated() {
    particle_systems = Collect<ParticleSystem>(*scenit());
    particle_renders = Collect<Hostrun::ParticleSystemRenderer>(*scenit());
    particle_animations = Collect<Hostrun::ClipAnimation>(*scenit());
    particle_sprites = Collect<Hostrun::SpriteRenderer>(*scenit());
    originSorts.clear();
    for (auto& r : particle_renders) originSorts.emplace_back(r.get(), r->sortingOrder);
    for (auto& r : particle_sprites) originSorts.emplace_back(r.get(), r->sortingOrder);
}

void ParticleCtrller::OnEnabled() {
    m_Time = 0;
    // Must come before the loop below: it adds the systems that loop now to listLoopPs, from which
    // looping is restored. At a later spawn a stop may have cleared the flags, and the list still
    // remembers them.
    CalcEffMaxTime();
    for (auto& h : particle_systems) {
        ParticleSystem* ps = h.get();
        if (!ps) continue;
        if (std::find(listLoopPs.begin(), listLoopPs.end(), h) != listLoopPs.end()) ps->main.loop = true;
        ps->emission.enabled = true;
    }
    // Comes after CalcEffMaxTime, which would overwrite the -1. The tag is used up here, so it
    // covers one enabling.
    if (m_ForeverExistTag) {
        m_ForeverExistTag = false;
        m_maxTime = -1;
    }
}

void ParticleCtrller::CalcEffMaxTime() {
    m_maxTime = 0;
    for (auto& h : particle_animations)
        if (const Hostrun::ClipAnimation* a = h.get())
            if (const Hostrun::AnimationClip* clip = a->clip()) m_maxTime = std::max(m_maxTime, clip->length);
    float delay = 0, lifetime = 0, duration = 0;
    for (auto& h : particle_systems) {
        const ParticleSystem* ps = h.get();
        if (!ps) continue;
        delay = std::max(delay, ps->main.startDelay);
        lifetime = std::max(lifetime, ps->main.startLifetime);
        duration = std::max(duration, ps->main.duration);
        // Kept across spawns: a stop turns looping off, the next spawn back on.
        if (ps->main.loop && std::find(listLoopPs.begin(), listLoopPs.end(), h) == listLoopPs.end())
            listLoopPs.push_back(h);
    }
    // The maxima are taken separately, so the sum may pair one system's delay with another's
    // lifetime. Delay 0.5, lifetime 2, duration 1 and a 1.5 s clip give max(1.5, 0.5 + 2) = 2.5.
    m_maxTime = std::max(m_maxTime, delay + std::max(lifetime, duration));
}

void ParticleCtrller::OnFrame() {
    m_Time += Hostrun::World::Current()->deltaTime();
    if (m_maxTime >= 0 && m_Time >= m_maxTime) DestroyEffectGradually();
}

void ParticleCtrller::DestroyEffectGradually() {
    m_ForeverExistTag = false;
    bool anyPlaying = false, anySystem = false;
    for (auto& h : particle_systems) {
        ParticleSystem* ps = h.get();
        if (!ps) continue;
        anySystem = true;
        if (ps->main.loop && !ps->main.prewarm) ps->main.loop = false;
        ps->emission.enabled = false;
        anyPlaying = anyPlaying || ps->isPlaying();
    }
    // With a run time of 2.5, systems still playing hold the instance until the clock passes 7.5;
    // with no live system it goes back at once.
    if (anySystem && anyPlaying && m_Time <= m_maxTime + kGraceSeconds) return;
    // Emptied before the call, so a callback that leads back here does not run twice.
    if (auto callback = std::exchange(overCallback, nullptr)) callback();
    Recycle();
}

void ParticleCtrller::Recycle() { Hostrun::InstancePools::Current().Despawn(scenit()); }

void ParticleCtrller::SetMaxTimeUseless(bool forever) {
    m_ForeverExistTag = forever;
    m_maxTime = -1;
}

void ParticleCtrller::ResetMaxTimeUseful(float newTime) { m_maxTime = newTime == -1 ? m_Time : newTime; }

void ParticleCtrller::DestroyEffect(bool recycle) {
    m_ForeverExistTag = false;
    m_maxTime = -1;
    for (auto& h : particle_systems)
        if (ParticleSystem* ps = h.get()) ps->Stop(false);
    if (recycle)
        Recycle();
    else
        Hostrun::Scenit::Destroy(scenit());
}

void ParticleCtrller::SetAllLayers(int layer) {
    // Adds to the recorded order, not the current one, so repeated calls do not pile up: order 3
    // becomes 103 for layer 100, then 203 for layer 200.
    for (auto& [renderer, order] : originSorts)
        if (Hostrun::Renderer* r = renderer.get()) r->sortingOrder = layer + order;
}

void ParticleCtrller::OnDestroyed() {
    particle_systems.clear();
    particle_renders.clear();
    particle_animations.clear();
    particle_sprites.clear();
    listLoopPs.clear();
    originSorts.clear();
}

}  // namespace Tambro::Game
