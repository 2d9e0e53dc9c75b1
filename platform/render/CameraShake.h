#pragma once
// Camera shakes: smooth noise added to the local position and rotation of
// the scenit a CameraShaker sits on (a camera), from any number of shakes at
// once, each fading in and out.
//
//   CameraShaker::Instance()->ShakeOnce(2, 10, 0.1f, 0.5f);   // a jolt
//   Handle<CameraShakeInstance> rumble = shaker->StartShake(1, 5, 0.3f);
//   ... rumble->StartFadeOut(1);
//
// What a caller must know:
// - The shaker owns an offset on top of its scenit's placement: it takes back
//   last frame's offset before it adds this frame's, so others may move the
//   scenit meanwhile. Put it on the camera under the rig that others move.
// - A shake's offset is at most its magnitude (times its modifier and fade)
//   times the influence, per axis; positions in world units, rotations in
//   degrees. Roughness is how fast the noise changes (its features a second).
// - A shake that has faded out is inactive; with `deleteOnInactive` (the
//   default of ShakeOnce) the shaker then destroys it, so hold shakes by
//   Handle. Shakes step after every frame, on the game clock.
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"

namespace Hostrun {

class CameraShakeInstance final : public Object {
public:
    enum class State { FadingIn, Sustained, FadingOut, Inactive };

    CameraShakeInstance(float magnitude, float roughness, uint32_t seed);

    float magnitude, roughness;
    // Scale the shake while it runs.
    float magnitudeModifier = 1, roughnessModifier = 1;
    Vec3 positionInfluence{0.15f, 0.15f, 0.15f};
    Vec3 rotationInfluence{1, 1, 1};
    bool deleteOnInactive = true;

    // Fades up to full strength over `seconds` and holds there (at once for 0).
    void StartFadeIn(float seconds);
    // Fades to nothing over `seconds` (at once for 0); then it is inactive.
    void StartFadeOut(float seconds);
    State state() const;
    // Strength now, 0..1.
    float fade() const { return fade_; }

    // Advances `seconds` and answers the noise at full strength (each axis
    // -1..1) times magnitude, modifier and fade.
    Vec3 Step(float seconds);

private:
    friend class CameraShaker;
    float fade_ = 0;
    float fadeInTime_ = 0, fadeOutTime_ = 0;
    bool fadingIn_ = false;
    bool sustain_ = false;  // stays at full strength once there
    double tick_ = 0;
    uint32_t seed_;
};

class CameraShaker : public Behaviour {
public:
    // The first enabled shaker on an active scenit, or null.
    static CameraShaker* Instance();

    // What ShakeOnce gives its shakes when the caller asks for the defaults.
    Vec3 defaultPosInfluence{0.15f, 0.15f, 0.15f};
    Vec3 defaultRotInfluence{1, 1, 1};

    // A shake that fades in over `fadeInTime` and holds until faded out; not
    // deleted when it becomes inactive.
    CameraShakeInstance* StartShake(float magnitude, float roughness, float fadeInTime);
    // A shake that fades in, then at once out again, and is deleted then.
    CameraShakeInstance* ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
    const std::vector<std::unique_ptr<CameraShakeInstance>>& shakes() const { return shakes_; }

    // The offset applied now.
    Vec3 positionOffset() const { return appliedPosition_; }
    Vec3 rotationOffset() const { return appliedRotation_; }

    CameraShaker() = default;
    // A copy has the settings, not the shakes.
    CameraShaker(const CameraShaker& other);
    void OnAfterFrame() override;
    void OnDisabled() override;
    // Fields: "defaultPosInfluence", "defaultRotInfluence".
    void Read(const nlohmann::json& fields) override;

private:
    CameraShakeInstance* Add(float magnitude, float roughness);
    void Apply(Vec3 position, Vec3 rotation);

    std::vector<std::unique_ptr<CameraShakeInstance>> shakes_;
    Vec3 appliedPosition_, appliedRotation_;
    uint32_t nextSeed_ = 1;
};

}  // namespace Hostrun
