/*
 * Builds tweens from the runtime's primitives and hands back their handles. The text and delay
 * tweens count an integer that getter and setter share on the heap, because both run after the
 * function has returned. The scale tweens move a scenit directly: one starts its second half when
 * the first completes, the other joins two halves in a looping sequence.
 */
#include "framework/ui/tween/TweenHelper.h"

#include <memory>

#include "platform/text/Text.h"
#include "platform/tween/Tweens.h"

namespace Ostra {

using Hostrun::Ease;
using Hostrun::Image;
using Hostrun::Scenit;
using Hostrun::Sequence;
using Hostrun::Tween;
using Hostrun::Tweens;
using Hostrun::UiText;
using Hostrun::Vec3;

namespace {
// The bytes of `text` that hold its first `units` UTF-16 units; a pair that
// would be cut in half is left out.
size_t PrefixBytes(const std::string& text, int units) {
    // For "a", a four-byte emoji and "b", 2 units give 1 byte, since the emoji would bring the
    // count to 3; 3 units give 5 bytes.
    size_t i = 0;
    int counted = 0;
    while (i < text.size()) {
        size_t len = Hostrun::Text::Utf8SequenceLength(text, i);
        if (len == 0) len = 1;  // a stray byte counts as one
        int width = len == 4 ? 2 : 1;
        if (counted + width > units) break;
        counted += width;
        i += len;
    }
    return i;
}
}  // namespace

Tween TweenHelper::DoText(UiText* label, const std::string& context, float speed) {
    // Checked before the label is emptied, so an empty text leaves the old one showing.
    if (!label || context.empty()) return {};
    label->SetText("");
    const int length = static_cast<int>(Hostrun::Text::Utf16Length(context));
    auto shown = std::make_shared<int>(0);
    // The label is the target: destroyed, it ends the tween before a step.
    Tween t = Tweens::ToInt([shown] { return *shown; },
                            [shown, label, context](int n) {
                                *shown = n;
                                // Cut from the full text at every step, so a frame that skips
                                // values of n still shows the right prefix.
                                label->SetText(context.substr(0, PrefixBytes(context, n)));
                            },
                            length, static_cast<float>(length) * speed);
    return t.SetTarget(label);
}

Tween TweenHelper::DoDelay(float duration) {
    auto value = std::make_shared<int>(0);
    return Tweens::ToInt([value] { return *value; }, [value](int v) { *value = v; }, 1, duration);
}

Tween TweenHelper::DoSpriteScale(Image* image, std::function<void(bool)> callback, bool bWin) {
    if (!image) return {};
    Scenit* s = image->scenit();
    Tween first = Tweens::Scale(s, Vec3{1, 1, 1}, 0.8f);
    // The callback comes 0.8 + 2 + 0.8 = 3.6 s after the start, from a second tween the returned
    // handle does not cover.
    first.OnComplete([s, callback = std::move(callback), bWin] {
        Tweens::Scale(s, Vec3{0, 0, 0}, 0.8f).SetDelay(2).OnComplete([callback, bWin] {
            if (callback) callback(bWin);
        });
    });
    return first;
}

Sequence TweenHelper::DoScale(Scenit* target, float dstValue, float duration, int loop) {
    if (!target) return {};
    Sequence q = Tweens::NewSequence();
    // Read before either half runs, so each loop ends at the scale it began with.
    Vec3 remembered = target->localScale();
    q.Append(Tweens::Scale(target, dstValue, duration / 2).SetEase(Ease::InSine))
        .Append(Tweens::Scale(target, remembered, duration / 2).SetEase(Ease::OutSine));
    q.SetLoops(loop);
    return q;
}

}  // namespace Ostra
