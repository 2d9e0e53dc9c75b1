#pragma once
// Projectiles: a unit view controller takes an instance of its row's
// projectile template from the pool package and calls Init; from there the
// projectile flies, decides whether it hit, sends the damage
// (OnAttackRole [unit id, the shooter's attack at that moment]), shows its
// explosion and goes back to its pool by itself.
//
// BulletBase flies straight at the shooter's target (0.5 above it) at the
// row's bulletSpeed over the shooter-target distance, hits at once when it
// comes within 0.3 of the target in x, and at the end of its flight hits
// only a target still within 1.0. The kinds (Bullets.h) change the flight
// and the hit. "The target" is always the shooter's target at that moment;
// a flight keeps the path it was given at launch.
//
// What a caller must know: a projectile keeps its shooter readable until it
// is back in its pool, so a blast of a shooter that died meanwhile still
// deals its attack. One whose shooter has no target to fly to shows its
// explosion where it is and deals nothing.
//
// Template fields (paths from the projectile): "render" (its sprite
// renderer, whose scenit is the picture) and "bomb" (the particle system of
// its explosion; the flame's flame, the laser's beam). Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/tween/Tween.h"

namespace Hostrun {
class ParticleSystem;
class Scenit;
class SpriteRenderer;
}  // namespace Hostrun

namespace Tambro::Game {

class SoliderBase;

class BulletBase : public Hostrun::Behaviour {
public:
    static constexpr float kHitWidth = 0.3f;
    static constexpr float kNearHit = 1.0f;
    static constexpr float kAimAbove = 0.5f;
    static constexpr float kExplosionSeconds = 1;

    Hostrun::Handle<Hostrun::SpriteRenderer> m_Render;
    Hostrun::Handle<Hostrun::ParticleSystem> m_ParBomb;

    bool isHit() const { return m_IsHit; }
    float range() const { return m_Range; }
    const std::shared_ptr<SoliderBase>& shooter() const { return m_Context; }

    // Starts a flight from the muzzle's world position.
    virtual void Init(std::shared_ptr<SoliderBase> context, Hostrun::Scenit* trsFire);
    // The proximity hit.
    void OnFrame() override;
    virtual void MoveToTarget();
    virtual void HitTarget();
    // The explosion: hit from now on; back to the pool at once without an
    // effect, else 1 s of game time after showing it in place of the picture.
    void ShowBomb();

    // The quadratic Bezier curve through p0, p1 and p2 at `t`.
    static Hostrun::Vec3 GetBezierPoint(float t, Hostrun::Vec3 p0, Hostrun::Vec3 p1, Hostrun::Vec3 p2);

    void OnCreated() override;
    void OnDisabled() override;
    void Read(const nlohmann::json& fields) override;
    void RemapReferences(const Hostrun::CloneMap& map) override;

protected:
    // The shooter's target now, or null.
    std::shared_ptr<SoliderBase> Target() const;
    static bool Lives(const std::shared_ptr<SoliderBase>& unit);
    float Speed() const;
    // The shooter's model to the unit's model (0 when either is missing).
    float ShooterDistanceTo(Hostrun::Vec3 point) const;
    // The shooter's attack now (0 without one).
    float Atk() const;
    static void Damage(const SoliderBase& unit, float atk);
    // Every foe of the shooter within m_Range of the projectile, after the
    // explosion and `sound` (none when empty).
    void Blast(std::string_view sound);
    // The shooter's foes that have marched in within `radius` of `at`, in
    // list order (the base by the rule of the player-side query).
    static std::vector<std::shared_ptr<SoliderBase>> FoesWithin(const SoliderBase& shooter, Hostrun::Vec3 at,
                                                                float radius);
    // Turns the projectile's forward (+z) toward the target's model; the
    // picture of a kind that turns is laid into the view beneath it.
    void FaceTarget();
    // Kills its tweens and returns it to its pool after `delay` s of game time.
    void ReturnToPool(float delay = 0);
    // Kills the flight without completing it.
    void StopFlight();
    // Calls this projectile's HitTarget when the flight ends.
    void HitAtEnd(Hostrun::Tween tween);
    Hostrun::Scenit* picture() const;

    std::shared_ptr<SoliderBase> m_Context;
    Hostrun::Handle<Hostrun::Scenit> m_TrsFire;
    bool m_IsHit = false;
    float m_Range = 0;

private:
    std::string m_RenderPath, m_BombPath;
};

}  // namespace Tambro::Game
