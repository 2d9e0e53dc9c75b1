/*
 * Checks the easing curves against the tweeny library at their default parameters, and against
 * formulas written out here where amplitude, period or overshoot is passed in. A last test sends
 * each name through EaseName and ParseEase and back. The comparisons use small tolerances because
 * the two sides round differently.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>
#include <tweeny/easing.h>

#include <cmath>
#include <functional>
#include <numbers>

using namespace Hostrun;

namespace {

using Peer = std::function<float(float)>;
// Wraps a peer ease as a plain function by running it from 0 to 1, so its result is the eased
// progress itself. The lambda keeps a reference to e, so the argument must outlive the returned
// Peer.
template <class E>
Peer P(const E& e) {
    return [&e](float t) { return e.run(t, 0.f, 1.f); };
}

// Our ease and the peer library's, sampled at 0, 0.1, ... 1.
TEST(Ease, EveryStandardEaseMatchesThePeerAtElevenPoints) {
    using tweeny::easing;
    // The table is kept by hand: a new ease is compared with the peer only once it has a row here.
    // Unset has none.
    const struct {
        Ease ease;
        Peer peer;
    } cases[] = {
        {Ease::Linear, P(easing::linear)},
        {Ease::InSine, P(easing::sinusoidalIn)},       {Ease::OutSine, P(easing::sinusoidalOut)},
        {Ease::InOutSine, P(easing::sinusoidalInOut)}, {Ease::InQuad, P(easing::quadraticIn)},
        {Ease::OutQuad, P(easing::quadraticOut)},      {Ease::InOutQuad, P(easing::quadraticInOut)},
        {Ease::InCubic, P(easing::cubicIn)},           {Ease::OutCubic, P(easing::cubicOut)},
        {Ease::InOutCubic, P(easing::cubicInOut)},     {Ease::InQuart, P(easing::quarticIn)},
        {Ease::OutQuart, P(easing::quarticOut)},       {Ease::InOutQuart, P(easing::quarticInOut)},
        {Ease::InQuint, P(easing::quinticIn)},         {Ease::OutQuint, P(easing::quinticOut)},
        {Ease::InOutQuint, P(easing::quinticInOut)},   {Ease::InExpo, P(easing::exponentialIn)},
        {Ease::OutExpo, P(easing::exponentialOut)},    {Ease::InOutExpo, P(easing::exponentialInOut)},
        {Ease::InCirc, P(easing::circularIn)},         {Ease::OutCirc, P(easing::circularOut)},
        {Ease::InOutCirc, P(easing::circularInOut)},   {Ease::InElastic, P(easing::elasticIn)},
        {Ease::OutElastic, P(easing::elasticOut)},     {Ease::InOutElastic, P(easing::elasticInOut)},
        {Ease::InBack, P(easing::backIn)},             {Ease::OutBack, P(easing::backOut)},
        {Ease::InOutBack, P(easing::backInOut)},       {Ease::InBounce, P(easing::bounceIn)},
        {Ease::OutBounce, P(easing::bounceOut)},       {Ease::InOutBounce, P(easing::bounceInOut)},
    };
    for (const auto& c : cases)
        for (int i = 0; i <= 10; ++i) {
            // i = 0 and i = 10 give exactly 0 and 1, so the special cases for the ends are
            // exercised too.
            float t = i / 10.f;
            bool expo = c.ease == Ease::InExpo || c.ease == Ease::OutExpo || c.ease == Ease::InOutExpo;
            // The standard exponential eases are exactly 0 and 1 at their ends;
            // the peer leaves them 2^-10 off there.
            float want = expo && (i == 0 || i == 10) ? t : c.peer(t);
            EXPECT_NEAR(Evaluate(c.ease, t), want, 1e-5) << EaseName(c.ease) << " at " << t;
        }
}

// The peer has no parameters; these are the standard equations written out.
TEST(Ease, ElasticAmplitudeAndPeriodAndBackOvershootAreHonoured) {
    const double pi = std::numbers::pi;
    auto outElastic = [pi](double t, double a, double p) {
        // Must come before a is raised to 1, since the branch looks at the amplitude as passed.
        // For a = 2 and p = 0.5, asin(0.5) is pi / 6 and s is 0.5 / 12, about 0.0417; at t = 0.1
        // the curve is then at about 1.669.
        double s = a < 1 ? p / 4 : p / (2 * pi) * std::asin(1 / a);
        a = std::max(a, 1.0);
        return t == 0 || t == 1 ? t : a * std::pow(2, -10 * t) * std::sin((t - s) * 2 * pi / p) + 1;
    };
    auto outBack = [](double t, double s) {
        t -= 1;
        return t * t * ((s + 1) * t + s) + 1;
    };
    for (int i = 0; i <= 10; ++i) {
        float t = i / 10.f;
        EXPECT_NEAR(Evaluate(Ease::OutElastic, t, 2.f, 0.5f), outElastic(t, 2, 0.5), 1e-5) << t;
        // An amplitude below 1 counts as 1: the settings the game's recipes use.
        EXPECT_NEAR(Evaluate(Ease::OutElastic, t, 0.1f, 0.3f), Evaluate(Ease::OutElastic, t), 1e-6) << t;
        // The third argument is the overshoot for back eases. At t = 0.5 an overshoot of 3 gives
        // 0.25 * (4 * -0.5 + 3) + 1 = 1.25.
        EXPECT_NEAR(Evaluate(Ease::OutBack, t, 3.f), outBack(t, 3), 1e-5) << t;
    }
}

TEST(Ease, NamesRoundTrip) {
    // Starts after Unset, whose empty name does not parse. The upper bound relies on InOutBounce
    // being the last enumerator.
    for (int i = 1; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        // Begins as Unset, a value outside the loop's range, so a parse that answered true without
        // writing its result would fail the comparison.
        Ease parsed = Ease::Unset;
        ASSERT_TRUE(ParseEase(EaseName(static_cast<Ease>(i)), parsed));
        EXPECT_EQ(static_cast<int>(parsed), i);
    }
    Ease e = Ease::Linear;
    EXPECT_FALSE(ParseEase("Wobbly", e));
}

}  // namespace
