#pragma once
// Particle systems: emitters of short-lived particles on the game clock. They
// keep the particles a renderer draws (position in the system's own space,
// velocity, size, colour, age); nothing here draws.
//
// What a caller must know:
// - A system plays from Play (its start delay included) until Stop, or, when
//   it does not loop, until its duration has passed and its last particle
//   died. A looping system never stops by itself; turning its loop off lets
//   the current cycle finish.
// - Prewarm (looping systems only) starts it as if one whole cycle had run.
// - Emission off stops new particles but not the playing.
// - Enabling a system with play-on-awake plays it; disabling it stops and
//   clears it. Systems step in the frame's animation pass (World.h).
// Main thread only.
#include <cstdint>
#include <random>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/World.h"

namespace Hostrun {

struct ParticleMain {
    float duration = 5;  // seconds of one cycle
    bool loop = true;
    bool prewarm = false;
    float startDelay = 0;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor{1, 1, 1, 1};
    int maxParticles = 1000;
    bool playOnAwake = true;
};

struct ParticleEmission {
    bool enabled = true;
    float rateOverTime = 10;  // particles per second
};

struct Particle {
    Vec3 position, velocity;
    float age = 0, lifetime = 0, size = 1;
    Color color;
};

class ParticleSystem : public Behaviour {
public:
    ParticleSystem() = default;
    // A copy has the settings only: it is not playing and has no particles.
    ParticleSystem(const ParticleSystem& o)
        : Behaviour(o), main(o.main), emission(o.emission), coneAngle(o.coneAngle), seed(o.seed) {}
    ~ParticleSystem() override { Untrack(); }

    ParticleMain main;
    ParticleEmission emission;
    // Particles leave along +y within this many degrees.
    float coneAngle = 25;
    uint32_t seed = 1;

    // Plays this system and, with `withChildren`, every system under it.
    void Play(bool withChildren = true);
    // Ends the playing; the live particles die out unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const;
    // Not playing and no particle left.
    bool isStopped() const { return !playing_ && particles_.empty(); }
    size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds since Play, start delay included.
    float time() const { return static_cast<float>(time_); }

    // Runs the system `seconds` ahead, in small steps.
    void Simulate(double seconds);

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    // Fields: the names of `main` and `emission` members, "emission" as an
    // object, "coneAngle", "seed".
    void Read(const nlohmann::json& fields) override;

private:
    friend class ParticleRuntime;
    template <class F>
    void ForTree(bool withChildren, F&& f);
    void PlaySelf();
    // Answers whether it still needs stepping.
    bool Step(double dt);
    void Emit(int count);
    void Track();
    void Untrack();

    std::vector<Particle> particles_;
    std::minstd_rand rng_{1};
    double time_ = 0;      // since Play
    double stopAt_ = -1;   // emission ends here (a cycle end), when not looping
    double carry_ = 0;     // fractional particles owed
    bool playing_ = false;
    bool tracked_ = false;
};

// Steps the playing systems and those with live particles; idle ones cost
// nothing.
class ParticleRuntime final : public WorldService {
public:
    void OnFrameUpdate() override;
    size_t trackedCount() const { return systems_.size(); }

private:
    friend class ParticleSystem;
    std::vector<ParticleSystem*> systems_;
};

}  // namespace Hostrun
