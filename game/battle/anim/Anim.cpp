/*
 * Turns an object's present pose into a tween sequence: a recipe that needs a starting value reads
 * it once, computes its step targets from it and hands back the sequence with its loop count set.
 * Starting poses such as scale 0 are written at the call, not as a step, so they hold while a
 * delay runs. The two-way moves share one four-step builder, and the image recipes share a helper
 * that clears the image and fades it in.
 */
#include "game/battle/anim/Anim.h"

#include "platform/tween/Tweens.h"

namespace Tambro::Game {

using Hostrun::Ease;
using Hostrun::Image;
using Hostrun::Scenit;
using Hostrun::Sequence;
using Hostrun::Tweens;
using Hostrun::Vec3;

namespace {

// Four steps about `base` on one local axis: +range, back, -range, back.
template <class Move>
Sequence PingPong(float base, float range, float duration, Move move) {
    // With base 1, range 0.4 and duration 0.3 the value is 1.4 at 0.3 s, 1 at 0.6 s, 0.6 at 0.9 s
    // and 1 at 1.2 s. Ending on the base lets the next loop join without a jump.
    Sequence q = Tweens::NewSequence();
    q.Append(move(base + range, duration))
        .Append(move(base, duration))
        .Append(move(base - range, duration))
        .Append(move(base, duration));
    q.SetEase(Ease::Linear).SetLoops(-1);
    return q;
}

// A clear white image, and a fade of it to `alpha` that runs beside the
// sequence; null without an image.
Image* ClearWhite(Image* image, float alpha, float duration) {
    if (!image) return nullptr;
    image->SetColor({1, 1, 1, 0});
    // A tween of its own on the image: it takes neither the delay nor the loops of the sequence.
    Tweens::Fade(*image, alpha, duration);
    return image;
}

}  // namespace

Sequence Anim::PlayBreathEffect(Scenit* t, float duration, float delay, int loops) {
    const Vec3 s = t->localScale();
    t->SetLocalScale(s * 0.95f);
    Sequence q = Tweens::NewSequence();
    // The curve sits on the steps and the sequence stays linear, so each half eases by itself.
    q.Append(Tweens::Scale(t, s * 1.1f, duration).SetEase(Ease::InOutSine))
        .Append(Tweens::Scale(t, s * 0.95f, duration).SetEase(Ease::InOutSine));
    q.SetEase(Ease::Linear).SetLoops(loops).SetDelay(delay);
    return q;
}

Sequence Anim::PlayJellyEffect(Scenit* t, float factor, float /*duration*/, int loops) {
    const Vec3 s = t->localScale();
    Sequence q = Tweens::NewSequence();
    q.Append(Tweens::Scale(t, s * factor, 0.1f)).Append(Tweens::Scale(t, s, 0.1f));
    // This ease spans both steps; in-out bounce passes one half at half time, so the peak still
    // falls at 0.1 s.
    q.SetEase(Ease::InOutBounce).SetLoops(loops);
    return q;
}

Sequence Anim::PlayShakeEffect(Scenit* t, float duration) {
    Sequence q = Tweens::NewSequence();
    q.Append(Tweens::Scale(t, Vec3{1.1f, 1.1f, 1.1f}, duration)).Append(Tweens::Scale(t, Vec3{1, 1, 1}, duration));
    q.SetEase(Ease::OutBack).SetLoops(1);
    return q;
}

Sequence Anim::PlayRotateEffect(Scenit* t, float degrees, float duration, int loops) {
    const Vec3 r = t->localEulerAngles();
    using Hostrun::RotateMode;
    Sequence q = Tweens::NewSequence();
    q.Append(Tweens::LocalRotate(t, {0, 0, degrees}, duration, RotateMode::LocalAxisAdd))
        .Append(Tweens::LocalRotate(t, r, duration))
        .Append(Tweens::LocalRotate(t, {0, 0, -degrees}, duration, RotateMode::LocalAxisAdd))
        .Append(Tweens::LocalRotate(t, r, duration));
    q.SetLoops(loops);
    return q;
}

Sequence Anim::PlayLargenEffect(Scenit* t, float duration) {
    t->SetLocalScale({0, 0, 0});
    Image* image = ClearWhite(t->GetBehaviour<Image>(), 0.3f, duration);
    Sequence q = Tweens::NewSequence();
    q.Append(Tweens::Scale(t, Vec3{1.3f, 1.3f, 1.3f}, duration));
    // Appended, so it starts only once the fade-in of equal length has ended.
    if (image) q.Append(Tweens::Fade(*image, 0, duration));
    q.SetEase(Ease::Linear).SetLoops(1);
    return q;
}

Sequence Anim::PlayMoveX(Scenit* t, float endX, float duration) {
    Sequence q = Tweens::NewSequence();
    q.Append(Tweens::LocalMoveX(t, endX, duration));
    q.SetEase(Ease::Linear).SetLoops(-1);
    return q;
}

Sequence Anim::PlayMoveY(Scenit* t, float endY, float duration) {
    // Must come before the new sequence is built, or it would kill that one too.
    Tweens::Kill(t);
    Sequence q = Tweens::NewSequence();
    q.Append(Tweens::LocalMoveY(t, endY, duration));
    q.SetEase(Ease::Linear).SetLoops(1);
    return q;
}

Sequence Anim::PlayMoveUpDown(Scenit* t, float range, float duration) { return PlayPingPongMoveY(t, range, duration); }

Sequence Anim::PlayPingPongMoveX(Scenit* t, float range, float duration) {
    return PingPong(t->localPosition().x, range, duration, [t](float x, float d) { return Tweens::LocalMoveX(t, x, d); });
}

Sequence Anim::PlayPingPongMoveY(Scenit* t, float range, float duration) {
    return PingPong(t->localPosition().y, range, duration, [t](float y, float d) { return Tweens::LocalMoveY(t, y, d); });
}

Sequence Anim::PlayShine(Image* image, float duration, float delay, float /*scale*/) {
    if (!image) return {};
    Scenit* t = image->scenit();
    t->SetLocalScale({0, 0, 0});
    ClearWhite(image, 1, duration);
    Sequence q = Tweens::NewSequence();
    q.Append(Tweens::Scale(t, Vec3{1, 1, 1}, duration)).Append(Tweens::Fade(*image, 0, duration));
    q.SetEase(Ease::InOutQuad).SetLoops(-1).SetDelay(delay);
    return q;
}

}  // namespace Tambro::Game
