/*
 * Builds scale sequences from short tweens and keeps a keyed map of tweens. The recipes read the
 * local scale first and use it as the rest value for their end points, so one called in
 * mid-animation rests at the scale of that moment. The wobble differs: it tweens two plain floats,
 * and a wrap turns them into a scale. The recipes don't register themselves; a caller passes the
 * result to playTweenToTarget.
 */
#include "framework/ui/tween/BubbleAnim.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "platform/tween/Tweens.h"

namespace Ostra {

using Hostrun::Ease;
using Hostrun::Scenit;
using Hostrun::Sequence;
using Hostrun::Tween;
using Hostrun::Tweens;
using Hostrun::Vec3;

BubbleAnim::SCScaleWrap::SCScaleWrap(Scenit* transform, const SCValue* t, const SCValue* r)
    : m_Transfrom(transform), m_DefaultScale(transform ? transform->localScale() : Vec3{1, 1, 1}), m_T(t), m_R(r) {}

void BubbleAnim::SCScaleWrap::schedule(float v) {
    m_Schedule = v;
    Scenit* s = m_Transfrom.get();
    if (!s) return;
    // With phase pi/2, amplitude 0.1 and schedule 0.25, a is 0.075, so a rest scale of 1 becomes x
    // 1.075 and y 0.925. At schedule 1 the last factor is 0, so the rest scale returns whatever
    // the phase.
    float a = std::sin(m_T->value()) * m_R->value() * (1 - m_Schedule);
    s->SetLocalScale({m_DefaultScale.x + a, m_DefaultScale.y - a, m_DefaultScale.z});
}

Sequence BubbleAnim::PlayPopAction(Scenit* transform, float duration) {
    if (!transform) return {};
    Vec3 s = transform->localScale();
    Sequence q = Tweens::NewSequence();
    q.Append(Tweens::Scale(transform, s * 1.2f, duration * 0.6f)).Append(Tweens::Scale(transform, s, duration * 0.4f));
    return q;
}

Sequence BubbleAnim::PlayBubbleAction(Scenit* transform, float duration, float circle, int loop) {
    if (!transform) return {};
    // The values live as long as the tweens that hold them.
    struct Wobble {
        // The wrap keeps pointers to these two members, so a Wobble must stay at one address; the
        // shared pointer sees to that.
        SCValue t{0}, r{0.1f};
        SCScaleWrap wrap;
        explicit Wobble(Scenit* s) : wrap(s, &t, &r) {}
    };
    auto w = std::make_shared<Wobble>(transform);
    Sequence q = Tweens::NewSequence();
    // Moving the phase writes no scale; the joined schedule tween does, through its setter.
    q.Append(Tweens::To([w] { return w->t.value(); }, [w](float v) { w->t.value(v); },
                        circle * std::numbers::pi_v<float>, duration))
        .Join(Tweens::To([w] { return w->wrap.schedule(); }, [w](float v) { w->wrap.schedule(v); }, 1, duration));
    q.SetLoops(loop).SetTarget(transform);
    return q;
}

Sequence BubbleAnim::PlayBubbleAction2(Scenit* transform, float duration, float delay, int loop) {
    if (!transform) return {};
    Vec3 s = transform->localScale();
    Sequence q = Tweens::NewSequence();
    // The wait is part of the sequence, so it repeats with each loop: delay 0.5 and duration 1
    // make a loop of 2.5 seconds.
    if (delay > 0) q.AppendInterval(delay);
    q.Append(Tweens::Scale(transform, s * 1.1f, duration).SetEase(Ease::OutElastic, 0.1f, 0.3f))
        .Append(Tweens::Scale(transform, s, duration).SetEase(Ease::OutElastic, 0.1f, 0.3f));
    q.SetLoops(loop).SetEase(Ease::Linear);
    return q;
}

Sequence BubbleAnim::PlayBreathEffect(Scenit* transform, float duration, int loop) {
    if (!transform) return {};
    Vec3 s = transform->localScale();
    // Done after reading s, so both ends stay relative to the rest scale. Starting at 0.9 lets a
    // loop begin where the last one ended, without a jump.
    transform->SetLocalScale(s * 0.9f);
    Sequence q = Tweens::NewSequence();
    q.Append(Tweens::Scale(transform, s * 1.1f, duration).SetEase(Ease::InOutSine))
        .AppendInterval(duration * 0.2f)
        .Append(Tweens::Scale(transform, s * 0.9f, duration).SetEase(Ease::InOutSine));
    q.SetLoops(loop).SetEase(Ease::Linear);
    return q;
}

std::unordered_map<std::string, Tween>& BubbleAnim::AllTweens() {
    static std::unordered_map<std::string, Tween> s_AllTweenMap = [] {
        std::unordered_map<std::string, Tween> m;
        m.reserve(50);
        return m;
    }();
    return s_AllTweenMap;
}

void BubbleAnim::playTweenToTarget(const Scenit* obj, const Tween& tween, std::string_view name, bool complate) {
    if (!obj) return;
    std::string key = std::to_string(obj->instanceId()) + "-" + std::string(name);
    auto& all = AllTweens();
    if (auto it = all.find(key); it != all.end()) {
        // Copied and erased before it is ended, because a completion callback may come back here
        // and change the map. The erase also matters for the emplace below, which would not
        // overwrite an existing key.
        Tween old = it->second;
        all.erase(it);
        if (old.IsActive()) complate ? old.Complete() : old.Kill();
    }
    all.emplace(std::move(key), tween);
}

}  // namespace Ostra
