#pragma once
// Scale recipes for buttons and bubbles (a pop, a squash-and-stretch wobble,
// an elastic bounce, a breath), and a registry that keeps one tween per
// object and name so a new one replaces the old.
//
// Each recipe reads the transform's local scale when it is called and starts
// playing at once on the tween runtime's default clock; `loop` is a loop
// count, -1 for ever. The registry is the only state kept after a recipe
// returns: the last tween of each key, until a new one under that key
// replaces it. Main thread only.
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/math/Math.h"
#include "platform/scene/Scenit.h"
#include "platform/tween/Tween.h"

namespace Ostra {

class BubbleAnim {
public:
    // A float a tween can move.
    class SCValue {
    public:
        explicit SCValue(float v = 0) : m_Value(v) {}
        float value() const { return m_Value; }
        void value(float v) { m_Value = v; }

    private:
        float m_Value;
    };

    // Scales a transform around the scale it had when the wrap was made, by
    // sin(phase) x amplitude x (1 - schedule): x grows as y shrinks, and the
    // wobble dies out as the schedule reaches 1.
    class SCScaleWrap {
    public:
        SCScaleWrap(Hostrun::Scenit* transform, const SCValue* t, const SCValue* r);
        float schedule() const { return m_Schedule; }
        // Writes the scale.
        void schedule(float v);

    private:
        Hostrun::Handle<Hostrun::Scenit> m_Transfrom;
        Hostrun::Vec3 m_DefaultScale;
        const SCValue* m_T;
        const SCValue* m_R;
        float m_Schedule = 0;
    };

    // To 1.2 times the scale over 0.6 of the duration, back over 0.4.
    static Hostrun::Sequence PlayPopAction(Hostrun::Scenit* transform, float duration);
    // The wobble: the phase runs from 0 to `circle` x pi while the schedule
    // runs from 0 to 1, both over `duration`; amplitude 0.1.
    static Hostrun::Sequence PlayBubbleAction(Hostrun::Scenit* transform, float duration, float circle, int loop);
    // After `delay` (when above 0), to 1.1 times the scale and back, each over
    // `duration` with an out-elastic ease (amplitude 0.1, period 0.3).
    static Hostrun::Sequence PlayBubbleAction2(Hostrun::Scenit* transform, float duration, float delay, int loop);
    // Sets the scale to 0.9 times at once, then breathes between 0.9 and 1.1
    // times (in-out-sine, `duration` each way, resting 0.2 x duration at the top).
    static Hostrun::Sequence PlayBreathEffect(Hostrun::Scenit* transform, float duration, int loop);

    // Registers `tween` under "<instance id>-<name>". A tween under that key
    // that is still running is first completed (`complate`) or killed, and
    // its entry removed.
    static void playTweenToTarget(const Hostrun::Scenit* obj, const Hostrun::Tween& tween, std::string_view name,
                                  bool complate);

private:
    static std::unordered_map<std::string, Hostrun::Tween>& AllTweens();
};

}  // namespace Ostra
