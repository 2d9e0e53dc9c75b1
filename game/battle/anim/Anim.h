#pragma once
// Tween recipes for effects, icons and decorations. Each builds a sequence,
// starts it and answers it; steps last the duration argument unless a number
// is given. Steps and sequences without an ease of their own take the tween
// runtime's default (linear, as the game's start-up sets it); a loop count of
// -1 is endless, each loop starting over.
//
// What a caller must know: the recipes read the scale, rotation or position
// they start from when called, so calling one on an object another recipe is
// moving starts from wherever that left it.
#include "platform/scene/Scenit.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

namespace Tambro::Game {

class Anim {
public:
    Anim() = delete;

    // From 0.95 of the scale s it has, to 1.1 s and back to 0.95 s (in-out sine).
    static Hostrun::Sequence PlayBreathEffect(Hostrun::Scenit* t, float duration, float delay, int loops);
    // To `factor` times its scale in 0.1 s and back in 0.1 s (in-out bounce);
    // `duration` is not read.
    static Hostrun::Sequence PlayJellyEffect(Hostrun::Scenit* t, float factor, float duration, int loops);
    // To scale 1.1, then 1 (absolute), out-back, once.
    static Hostrun::Sequence PlayShakeEffect(Hostrun::Scenit* t, float duration);
    // Turns +degrees about its own z, back, -degrees, back.
    static Hostrun::Sequence PlayRotateEffect(Hostrun::Scenit* t, float degrees, float duration, int loops);
    // From scale 0 and a clear white image: grows to 1.3 while the image fades
    // in to 0.3, then fades out.
    static Hostrun::Sequence PlayLargenEffect(Hostrun::Scenit* t, float duration);
    // Local x to `endX`, endlessly.
    static Hostrun::Sequence PlayMoveX(Hostrun::Scenit* t, float endX, float duration);
    // Kills the object's tweens, then local y to `endY`, once.
    static Hostrun::Sequence PlayMoveY(Hostrun::Scenit* t, float endY, float duration);
    // Local y0 + range, y0, y0 - range, y0, endlessly (y0: local y now).
    static Hostrun::Sequence PlayMoveUpDown(Hostrun::Scenit* t, float range, float duration);
    static Hostrun::Sequence PlayPingPongMoveX(Hostrun::Scenit* t, float range, float duration);
    static Hostrun::Sequence PlayPingPongMoveY(Hostrun::Scenit* t, float range, float duration);
    // From scale 0 and a clear white image: grows to 1 while the image fades
    // in, then fades out; in-out quad, endless, after `delay`. `scale` is not
    // read.
    static Hostrun::Sequence PlayShine(Hostrun::Image* image, float duration, float delay, float scale);
};

}  // namespace Tambro::Game
