#pragma once
// Ready-made UI tweens: a text typed out, a pure delay, a sprite that pops in
// and out, a scale pulse. Each starts playing on the tween runtime's default
// clock and answers its handle (an empty, inactive one when it had nothing to
// move), so callers can add callbacks, kill it or wait for it.
#include <functional>
#include <string>

#include "platform/scene/Scenit.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiText.h"

namespace Ostra {

struct TweenHelper {
    // Empties the label, then shows the first 1, 2, ... characters (UTF-16
    // units, never half a pair) of `context`, `speed` seconds a character.
    // Empty for a null label or an empty text.
    static Hostrun::Tween DoText(Hostrun::UiText* label, const std::string& context, float speed);
    // A pure timer of `duration` seconds, for callbacks.
    static Hostrun::Tween DoDelay(float duration);
    // Scales the image up to 1 over 0.8 s, holds 2 s, scales it to zero over
    // 0.8 s, then calls `callback(bWin)`. Answers the first tween; empty for a
    // null image.
    static Hostrun::Tween DoSpriteScale(Hostrun::Image* image, std::function<void(bool)> callback, bool bWin);
    // To `dstValue` over half the duration (in-sine) and back to the scale it
    // had (out-sine), `loop` times (-1 for ever).
    static Hostrun::Sequence DoScale(Hostrun::Scenit* target, float dstValue, float duration, int loop);
};

}  // namespace Ostra
