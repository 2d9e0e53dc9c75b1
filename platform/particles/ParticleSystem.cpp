/*
 * Keeps short-lived particles and ages them on the game clock. Play and Simulate enter a system in
 * the current world's ParticleRuntime through Track; its frame update calls Step on each entry and
 * drops those that answer false. Step moves and expires the live particles, works out how much of
 * the step falls inside the emission period and passes a whole count to Emit. The runtime holds
 * plain pointers, so a system has to leave the list before it dies.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "platform/scene/Scenit.h"

namespace Hostrun {

namespace {
// Steps of a simulation run ahead of the clock (prewarm).
constexpr double kSimulateStep = 1.0 / 30;
}  // namespace

template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
    // Without a scenit there is no tree to walk, so only this system is reached.
    if (!withChildren || !scenit()) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : scenit()->GetBehavioursInChildren<ParticleSystem>()) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::PlaySelf() {
    // Playing again while playing changes nothing: neither the clock nor the random sequence
    // restarts.
    if (playing_) return;
    playing_ = true;
    time_ = 0;
    stopAt_ = -1;
    carry_ = 0;
    // Reseeding makes each Play draw the same directions for the same seed.
    rng_.seed(seed);
    Track();
    if (main.prewarm && main.loop) {
        // As if one cycle had run: the delay is over and the system is full.
        time_ = main.startDelay;
        Simulate(main.duration);
    }
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForTree(withChildren, [clear](ParticleSystem& p) {
        p.playing_ = false;
        if (clear) p.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

bool ParticleSystem::isEmitting() const {
    if (!playing_ || !emission.enabled) return false;
    double local = time_ - main.startDelay;
    return local >= 0 && (main.loop || local < (stopAt_ >= 0 ? stopAt_ : main.duration));
}

void ParticleSystem::Simulate(double seconds) {
    Track();
    // The small limit swallows the rounding left by repeated subtraction, so 0.1 s takes three
    // steps of 1/30 and no sliver of a fourth.
    while (seconds > 1e-9) {
        double dt = std::min(seconds, kSimulateStep);
        Step(dt);
        seconds -= dt;
    }
}

void ParticleSystem::Emit(int count) {
    std::uniform_real_distribution<float> unit(0, 1);
    const float pi = std::numbers::pi_v<float>;
    // Particles over the limit are lost, not postponed: Step has already taken them off carry_.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < main.maxParticles; ++i) {
        float theta = unit(rng_) * coneAngle * pi / 180, phi = unit(rng_) * 2 * pi;
        Vec3 dir{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        particles_.push_back({{}, dir * main.startSpeed, 0, main.startLifetime, main.startSize, main.startColor});
    }
}

bool ParticleSystem::Step(double dt) {
    for (Particle& p : particles_) {
        p.age += static_cast<float>(dt);
        p.position = p.position + p.velocity * static_cast<float>(dt);
    }
    // Expiring before emitting frees room under maxParticles for this step's new particles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (playing_) {
        double before = time_ - main.startDelay;
        time_ += dt;
        double local = time_ - main.startDelay;
        if (main.loop) {
            stopAt_ = -1;
        } else if (stopAt_ < 0) {
            // Loop off: emission ends with the cycle it is in.
            double d = std::max<double>(main.duration, 1e-6);
            // The end is the cycle boundary at or after `before`: with a duration of 2 and
            // `before` at 3, ceil(1.5) gives 2 cycles and an end at 4. The lower bound of 1 gives
            // a fresh system, where `before` is 0, its first cycle.
            stopAt_ = d * std::max(1.0, std::ceil(std::max(before, 0.0) / d));
        }
        double end = stopAt_ >= 0 ? stopAt_ : local;
        // Only the part of the step after the delay and before the end emits: a step from -0.05 to
        // 0.05 counts as 0.05 s.
        double span = std::min(local, end) - std::max(before, 0.0);
        if (span > 0 && emission.enabled) {
            // The fraction is carried over, so a rate of 10 at 60 steps a second gives a particle
            // about every sixth step instead of none.
            carry_ += span * std::max(emission.rateOverTime, 0.f);
            int n = static_cast<int>(carry_);
            carry_ -= n;
            Emit(n);
        }
        if (stopAt_ >= 0 && local >= stopAt_ && particles_.empty()) playing_ = false;
    }
    return playing_ || !particles_.empty();
}

void ParticleSystem::Track() {
    // A second entry in the list would step the system twice a frame.
    if (tracked_) return;
    if (World* w = World::Current()) {
        w->Service<ParticleRuntime>().systems_.push_back(this);
        tracked_ = true;
    }
}

void ParticleSystem::OnEnabled() {
    if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisabled() { Stop(false, true); }

void ParticleSystem::Untrack() {
    // Runs from both OnDestroyed and the destructor; the flag makes the second call do nothing.
    if (tracked_)
        if (World* w = World::Current()) std::erase(w->Service<ParticleRuntime>().systems_, this);
    tracked_ = false;
}

void ParticleSystem::OnDestroyed() {
    playing_ = false;
    particles_.clear();
    Untrack();
}

void ParticleRuntime::OnFrameUpdate() {
    World* w = World::Current();
    if (!w || systems_.empty()) return;
    double dt = w->deltaTime();
    size_t kept = 0;
    for (size_t i = 0; i < systems_.size(); ++i) {
        ParticleSystem* p = systems_[i];
        // With the clock paused nothing moves, but systems that have become idle still leave the
        // list.
        bool keep = dt > 0 ? p->Step(dt) : p->playing_ || !p->particles_.empty();
        if (keep)
            systems_[kept++] = p;
        else
            p->tracked_ = false;
    }
    systems_.resize(kept);
}

void ParticleSystem::Read(const nlohmann::json& f) {
    main.duration = f.value("duration", main.duration);
    main.loop = f.value("loop", main.loop);
    main.prewarm = f.value("prewarm", main.prewarm);
    main.startDelay = f.value("startDelay", main.startDelay);
    main.startLifetime = f.value("startLifetime", main.startLifetime);
    main.startSpeed = f.value("startSpeed", main.startSpeed);
    main.startSize = f.value("startSize", main.startSize);
    main.maxParticles = f.value("maxParticles", main.maxParticles);
    main.playOnAwake = f.value("playOnAwake", main.playOnAwake);
    // Absent keys keep the current values, and an "emission" that is not an object is ignored.
    if (auto it = f.find("emission"); it != f.end() && it->is_object()) {
        emission.enabled = it->value("enabled", emission.enabled);
        emission.rateOverTime = it->value("rateOverTime", emission.rateOverTime);
    }
    coneAngle = f.value("coneAngle", coneAngle);
    seed = f.value("seed", seed);
}

}  // namespace Hostrun
