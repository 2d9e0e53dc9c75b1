/*
 * Animates scene objects in two ways: some components nudge a transform a little each frame,
 * others build tweens and leave the motion to the tween runtime. Object paths arrive as text
 * through Read, OnCreated turns them into handles, and RemapReferences redirects handles for a
 * clone. Read therefore has to run before OnCreated for a path to count. The per-frame motions
 * keep phase, speed and base height in members between frames, and a restart draws or resets these
 * before moving on.
 */
#include "framework/ui/tween/MotionAnims.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/core/math/RandomHelper.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scenit.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"

namespace Ostra {

using Hostrun::Clock;
using Hostrun::Handle;
using Hostrun::Image;
using Hostrun::Quat;
using Hostrun::Routine;
using Hostrun::Scenit;
using Hostrun::Sequence;
using Hostrun::Tweens;
using Hostrun::Vec3;

namespace Fields = Hostrun::Fields;

namespace {
void Remap(Handle<Scenit>& h, const Hostrun::CloneMap& map) { Hostrun::RemapHandle(h, map); }

constexpr float kDegToRad = std::numbers::pi_v<float> / 180;
}  // namespace

// CircleRotateAnim -------------------------------------------------------------

void CircleRotateAnim::OnCreated() { Fields::ResolveInto(m_Target, scenit(), m_TargetPath); }

void CircleRotateAnim::OnEnabled() {
    if (Scenit* t = m_Target.get()) t->SetLocalRotation(Quat::Identity());
}

void CircleRotateAnim::OnPointerDown(Hostrun::PointerEventData&) { StartAction(); }

void CircleRotateAnim::StartAction() {
    // The floors of 2 and 5 make a random swing end: a decay of zero or less would never use up
    // the amplitude. A factor of 4 with a draw of -5 gives -1 and is raised to 2. The fixed branch
    // has no floor, so there m_DecalFactor must be above 0 for the swing to finish.
    if (m_RandomDecalFactor) {
        m_CurrentDecalFactor = std::max(m_DecalFactor + static_cast<float>(RandomHelper::Range(-5, 5)), 2.f);
        m_CurrentMaxOffsetAngle = std::max(m_MaxOffsetAngle + static_cast<float>(RandomHelper::Range(-10, 10)), 5.f);
    } else {
        m_CurrentDecalFactor = m_DecalFactor;
        m_CurrentMaxOffsetAngle = m_MaxOffsetAngle;
    }
    // Two Swing loops would both advance the phase and turn the target, so the old one stops
    // first. m_PreRotateAngle is kept, because it is the swing last applied: the new loop starts
    // at sine 0 and its first step takes that angle off again.
    StopAllRoutines();
    m_CurrentAngle = 0;
    m_AnimDuration = 0;
    StartRoutine(Swing());
}

// The angle is a sine of the phase times an amplitude that falls linearly with time. With the
// defaults 45, 10 and 10, after 2.25 s the amplitude is 22.5 and the phase 22.5 degrees, so the
// swing is about 8.6 degrees. The amplitude is gone after 45 / 10 = 4.5 s.
Routine CircleRotateAnim::Swing() {
    for (;;) {
        float amplitude = m_CurrentMaxOffsetAngle - m_AnimDuration * m_CurrentDecalFactor;
        if (amplitude <= 0) {
            if (OnFinish) OnFinish();
            co_return;
        }
        // The sine is taken before the phase advances, so the first frame of a swing has an offset
        // of 0.
        float s = std::sin(m_CurrentAngle * kDegToRad);
        float dt = Clock::DeltaTime();
        m_CurrentAngle += m_RotateSpeed * dt;
        m_AnimDuration += dt;
        if (Scenit* t = m_Target.get()) {
            float swing = amplitude * s;
            // Only the change since the last frame is applied, so the swing adds to whatever
            // rotation the target has. Going from 8 to 10 degrees turns it by 2; applying the full
            // 10 would pile up frame by frame. With the target gone, time still runs and OnFinish
            // still comes.
            t->SetLocalRotation(t->localRotation() * Quat::AngleAxis(swing - m_PreRotateAngle, {0, 0, 1}));
            m_PreRotateAngle = swing;
        }
        co_await Hostrun::NextFrame();
    }
}

void CircleRotateAnim::Read(const nlohmann::json& j) {
    Fields::Read(j, "maxOffsetAngle", m_MaxOffsetAngle);
    Fields::Read(j, "decalFactor", m_DecalFactor);
    Fields::Read(j, "rotateSpeed", m_RotateSpeed);
    Fields::Read(j, "randomDecalFactor", m_RandomDecalFactor);
    Fields::Read(j, "target", m_TargetPath);
}

void CircleRotateAnim::RemapReferences(const Hostrun::CloneMap& map) { Remap(m_Target, map); }

// StarAnim ---------------------------------------------------------------------

void StarAnim::OnCreated() {
    // Filled before the autoplay check, because ShowOnce and ShowLoop walk the same list.
    if (m_Stars.empty())
        for (Image* image : scenit()->GetBehavioursInChildren<Image>()) m_Stars.emplace_back(image);
    if (!m_IsAutoPlay) return;
    for (auto& star : m_Stars) {
        Image* image = star.get();
        if (!image) continue;
        // The fade out comes first, and one cycle takes between 1.5 and 4 s. Separate draws and
        // delays keep the stars out of step with each other.
        float out = RandomHelper::Range(1.f, 2.f);
        float in = RandomHelper::Range(0.5f, 2.f);
        float delay = RandomHelper::Range(1.f, 4.f);
        Sequence q = Tweens::NewSequence();
        q.Append(Tweens::Fade(*image, 0, out)).Append(Tweens::Fade(*image, 1, in));
        q.SetLoops(-1).SetDelay(delay);
    }
}

void StarAnim::ShowOnce() {
    for (auto& star : m_Stars) {
        Image* image = star.get();
        if (!image) continue;
        // Earlier tweens of the image go first, since two fades on one alpha would fight.
        Tweens::Kill(image);
        float in = RandomHelper::Range(0.2f, 0.5f);
        float out = RandomHelper::Range(0.5f, 1.f);
        Sequence q = Tweens::NewSequence();
        q.Append(Tweens::Fade(*image, 1, in)).Append(Tweens::Fade(*image, 0, out));
        q.SetDelay(1);
    }
}

void StarAnim::ShowLoop() { StartRoutine(Loop()); }

Routine StarAnim::Loop() {
    for (;;) {
        for (auto& star : m_Stars) {
            Image* image = star.get();
            if (!image) continue;
            Tweens::Kill(image);
            float in = RandomHelper::Range(0.2f, 0.3f);
            float out = RandomHelper::Range(0.5f, 0.6f);
            Sequence q = Tweens::NewSequence();
            q.Append(Tweens::Fade(*image, 1, in)).Append(Tweens::Fade(*image, 0, out));
            q.SetDelay(0.8f);
        }
        // The longest round is 0.8 + 0.3 + 0.6 = 1.7 s, so while both clocks run alike the fades
        // are over before the next round kills them.
        co_await Hostrun::WaitSeconds(1.8);
    }
}

void StarAnim::Read(const nlohmann::json& j) { Fields::Read(j, "isAutoPlay", m_IsAutoPlay); }

void StarAnim::RemapReferences(const Hostrun::CloneMap& map) {
    for (auto& star : m_Stars) Hostrun::RemapHandle(star, map);
}

// FlipAnim ---------------------------------------------------------------------

void FlipAnim::OnCreated() {
    Fields::ResolveInto(m_FrontPage, scenit(), m_FrontPath);
    Fields::ResolveInto(m_BackPage, scenit(), m_BackPath);
}

void FlipAnim::FlipPage() { FlipPage(Hostrun::Ease::Unset, 0.3f); }

void FlipAnim::FlipPage(Hostrun::Ease easeType, float duration) {
    Scenit* front = m_FrontPage.get();
    Scenit* back = m_BackPage.get();
    if (!front || !back) return;
    front->SetLocalScale({1, 1, 1});
    back->SetLocalScale({0, 1, 1});
    Hostrun::Tween fold = Tweens::ScaleX(front, 0, duration);
    // The delay equals the fold's length, so the back opens only once the front has no width. A
    // whole flip takes twice `duration`, 0.6 s by default.
    Hostrun::Tween unfold = Tweens::ScaleX(back, 1, duration).SetDelay(duration);
    if (easeType != Hostrun::Ease::Unset) {
        fold.SetEase(easeType);
        unfold.SetEase(easeType);
    }
    // The roles swap at once, not when the tweens end; those already hold their own pages. With
    // pages A and B, the first call folds A and opens B, the next folds B and opens A.
    std::swap(m_FrontPage, m_BackPage);
}

void FlipAnim::Read(const nlohmann::json& j) {
    Fields::Read(j, "frontPage", m_FrontPath);
    Fields::Read(j, "backPage", m_BackPath);
}

void FlipAnim::RemapReferences(const Hostrun::CloneMap& map) {
    Remap(m_FrontPage, map);
    Remap(m_BackPage, map);
}

// CloudAnim --------------------------------------------------------------------

void CloudAnim::OnCreated() {
    // Stored before the first path is drawn, because RandomPath takes its height from it.
    m_OriPosition = scenit()->localPosition();
    RandomPath(true);
}

void CloudAnim::RandomPath(bool ori) {
    int d = RandomHelper::Range(0, 10);
    float v = std::trunc(RandomHelper::Range(30.f, m_SpeedX));
    // Heights count from the original position, not the current one, so they don't climb from path
    // to path: an original y of 200 gives bases around 210 to 300.
    m_BaseY = m_OriPosition.y + static_cast<float>(RandomHelper::Range(10, 100));
    Scenit* s = scenit();
    if (d > 5) {
        // Leftwards: from the right edge.
        if (!ori) s->SetLocalPosition({m_Rect.xMax(), m_BaseY, 0});
        v = -v;
    } else if (!ori) {
        s->SetLocalPosition({m_Rect.x, m_BaseY, 0});
    }
    m_CurrentSpeed = v;
    m_R = RandomHelper::Range(15.f, m_Rect.height);
}

void CloudAnim::OnFrame() {
    Scenit* s = scenit();
    Vec3 p = s->localPosition();
    float x = p.x + m_CurrentSpeed * Clock::DeltaTime();
    // The wave depends on x, not on time, so its shape is fixed in space: one wave spans 2 pi /
    // 0.03, about 209 units, and a faster cloud bobs faster.
    float y = m_BaseY + std::sin(0.03f * x) * m_R;
    s->SetLocalPosition({x, y, p.z});
    // The comparisons are strict, so a cloud just placed on an edge doesn't restart before it has
    // moved inwards.
    if (x > m_Rect.xMax() || x < m_Rect.x) RandomPath(false);
}

void CloudAnim::Read(const nlohmann::json& j) {
    Fields::Read(j, "rect", m_Rect);
    Fields::Read(j, "speedX", m_SpeedX);
    Fields::Read(j, "r", m_R);
}

// RotateForever ----------------------------------------------------------------

void RotateForever::OnCreated() { Fields::ResolveInto(m_object, scenit(), m_ObjectPath); }

void RotateForever::OnEnabled() { StartAnim(m_object.get()); }

void RotateForever::StartAnim(Scenit* m_Transform) {
    Scenit* s = m_Transform ? m_Transform : scenit();
    // Enabled again, it must not turn twice as fast.
    m_Running.Kill();
    float turn = clockwise ? 360.f : -360.f;
    Vec3 euler = y_Axis ? Vec3{0, turn, 0} : Vec3{0, 0, turn};
    // The turn is added to the rotation the object has, and a full 360 degrees ends where it
    // began, so the restart shows no jump. Linear easing keeps the speed even across that seam: 72
    // degrees a second at the default 5 s.
    m_Running = Tweens::LocalRotate(s, euler, m_Duration, Hostrun::RotateMode::LocalAxisAdd)
                    .SetEase(Hostrun::Ease::Linear)
                    .SetLoops(-1, Hostrun::LoopType::Restart);
}

void RotateForever::Read(const nlohmann::json& j) {
    Fields::Read(j, "object", m_ObjectPath);
    Fields::Read(j, "duration", m_Duration);
    Fields::Read(j, "clockwise", clockwise);
    Fields::Read(j, "yAxis", y_Axis);
}

void RotateForever::RemapReferences(const Hostrun::CloneMap& map) { Remap(m_object, map); }

}  // namespace Ostra
