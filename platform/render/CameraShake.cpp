/*
 * Turns a set of fading noise sources into one offset on a scenit's local position and rotation.
 * Callers add shakes through StartShake or ShakeOnce; after a frame the shaker steps them, sums
 * their noise weighted by influence, drops the finished ones and hands the sum to Apply. Apply
 * remembers what it last added, so that it can take it back before adding the next offset.
 * Disabling applies a zero offset, which takes the shake off at once.
 */
#include "platform/render/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"

namespace Hostrun {

namespace {

// A value in -1..1 for each whole number, the same for the same seed.
float Lattice(int64_t i, uint32_t seed) {
    // Unsigned arithmetic wraps, so the mixing is well defined for negative and very large lattice
    // numbers too.
    uint32_t h = static_cast<uint32_t>(i) * 0x9E3779B1u ^ seed * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h / 4294967295.0) * 2 - 1;
}

// Smooth noise: the lattice values eased into each other, so the camera
// drifts rather than jumps; within -1..1.
float Noise(double t, uint32_t seed) {
    const double whole = std::floor(t);
    const float u = static_cast<float>(t - whole);
    // The easing has zero slope at both ends, so neighbouring pieces join smoothly: at t = 2.25, u
    // is 0.25 and s about 0.10, still close to the value at 2.
    const float s = u * u * u * (u * (u * 6 - 15) + 10);
    const auto i = static_cast<int64_t>(whole);
    const float a = Lattice(i, seed), b = Lattice(i + 1, seed);
    return a + (b - a) * s;
}

}  // namespace

// Instances ----------------------------------------------------------------------------

CameraShakeInstance::CameraShakeInstance(float magnitude, float roughness, uint32_t seed)
    : magnitude(magnitude), roughness(roughness), seed_(seed) {}

void CameraShakeInstance::StartFadeIn(float seconds) {
    sustain_ = true;
    fadingIn_ = true;
    fadeInTime_ = seconds;
    if (seconds <= 0) {
        fade_ = 1;
        fadingIn_ = false;
    }
}

// Starts from the strength it has now, so fading out from 0.4 over one second takes 0.4 seconds.
void CameraShakeInstance::StartFadeOut(float seconds) {
    sustain_ = false;
    fadingIn_ = false;
    fadeOutTime_ = seconds;
    if (seconds <= 0) fade_ = 0;
}

CameraShakeInstance::State CameraShakeInstance::state() const {
    // Asked first: a shake that has just begun to fade in still has strength 0 and would otherwise
    // count as inactive.
    if (fadingIn_) return State::FadingIn;
    if (fade_ <= 0) return State::Inactive;
    if (sustain_) return State::Sustained;
    return State::FadingOut;
}

Vec3 CameraShakeInstance::Step(float seconds) {
    if (fadingIn_) {
        fade_ = fadeInTime_ > 0 ? std::min(1.f, fade_ + seconds / fadeInTime_) : 1.f;
        if (fade_ >= 1) fadingIn_ = false;
    } else if (!sustain_) {
        fade_ = fadeOutTime_ > 0 ? std::max(0.f, fade_ - seconds / fadeOutTime_) : 0.f;
    }
    tick_ += static_cast<double>(seconds) * roughness * roughnessModifier;
    const float amplitude = magnitude * magnitudeModifier * fade_;
    // Three neighbouring seeds give the axes separate noise; shake seeds 1 and 2 use 3 to 5 and 6
    // to 8, so they share none.
    return Vec3{Noise(tick_, seed_ * 3), Noise(tick_, seed_ * 3 + 1), Noise(tick_, seed_ * 3 + 2)} * amplitude;
}

// The shaker -----------------------------------------------------------------------------

CameraShaker* CameraShaker::Instance() {
    World* w = World::Current();
    if (!w) return nullptr;
    for (CameraShaker* s : w->FindBehaviours<CameraShaker>())
        if (s->enabled()) return s;
    return nullptr;
}

CameraShaker::CameraShaker(const CameraShaker& other)
    : Behaviour(other), defaultPosInfluence(other.defaultPosInfluence), defaultRotInfluence(other.defaultRotInfluence) {}

CameraShakeInstance* CameraShaker::Add(float magnitude, float roughness) {
    shakes_.push_back(std::make_unique<CameraShakeInstance>(magnitude, roughness, nextSeed_++));
    return shakes_.back().get();
}

CameraShakeInstance* CameraShaker::StartShake(float magnitude, float roughness, float fadeInTime) {
    CameraShakeInstance* s = Add(magnitude, roughness);
    s->deleteOnInactive = false;
    s->StartFadeIn(fadeInTime);
    return s;
}

CameraShakeInstance* CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
    CameraShakeInstance* s = Add(magnitude, roughness);
    s->StartFadeIn(fadeInTime);
    // Without sustain, Step turns to fading out once the fade-in ends, over the time set here;
    // StartFadeOut would cut the fade-in short.
    s->sustain_ = false;
    s->fadeOutTime_ = fadeOutTime;
    return s;
}

void CameraShaker::Apply(Vec3 position, Vec3 rotation) {
    Scenit* s = scenit();
    s->SetLocalPosition(s->localPosition() - appliedPosition_ + position);
    // The old offset was multiplied in on the right, so its inverse goes on the right too; what is
    // left includes turns others made since.
    const Quat base = s->localRotation() * Quat::Euler(appliedRotation_).Inverse();
    s->SetLocalRotation(base * Quat::Euler(rotation));
    appliedPosition_ = position;
    appliedRotation_ = rotation;
}

void CameraShaker::OnAfterFrame() {
    const float dt = World::Current()->deltaTime();
    Vec3 position, rotation;
    for (auto& shake : shakes_) {
        const Vec3 n = shake->Step(dt);
        position = position + Vec3::Scale(n, shake->positionInfluence);
        rotation = rotation + Vec3::Scale(n, shake->rotationInfluence);
    }
    // Erased after stepping: a shake that has reached zero added nothing to this frame's sum.
    std::erase_if(shakes_, [](const std::unique_ptr<CameraShakeInstance>& s) {
        return s->deleteOnInactive && s->state() == CameraShakeInstance::State::Inactive;
    });
    Apply(position, rotation);
}

void CameraShaker::OnDisabled() { Apply({}, {}); }

void CameraShaker::Read(const nlohmann::json& j) {
    Fields::Read(j, "defaultPosInfluence", defaultPosInfluence);
    Fields::Read(j, "defaultRotInfluence", defaultRotInfluence);
}

}  // namespace Hostrun
