#pragma once
// Ready-made tweens of scenits and colours, and generic ones over a getter and
// a setter; each starts playing (see Tween.h) and answers its handle. Every
// scenit tween has the scenit as its target, so Kill(scenit) finds it and
// destroying the scenit ends it quietly.
//
// Angles are Euler degrees as the scenit takes them. Rotation modes:
//   Shortest       to the end orientation the short way round;
//   Beyond360      the Euler angles themselves move, so +360 on z is a turn;
//   LocalAxisAdd   the angles are added about the scenit's own axes.
#include <concepts>
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/scene/Scenit.h"
#include "platform/tween/Tween.h"

namespace Hostrun {

enum class RotateMode { Shortest, Beyond360, LocalAxisAdd };
enum class PathType { CatmullRom, Linear };

struct PathOptions {
    PathType type = PathType::CatmullRom;
    // Curve samples per segment, for even speed along the path.
    int resolution = 10;
    bool local = false;
    // Turn the scenit's forward (+z) along the path, `lookAhead` of the path
    // ahead (0: along the curve's own direction).
    bool orientToPath = false;
    float lookAhead = 0;
};

// Anything with `color()` and `SetColor(Color)`: images, raw images, texts.
template <class G>
concept ColorTarget = requires(G& g, const Color& c) {
    { g.color() } -> std::convertible_to<Color>;
    g.SetColor(c);
};

struct Tweens {
    // Position
    static Tween Move(Scenit* s, Vec3 to, float duration);
    static Tween MoveX(Scenit* s, float to, float duration);
    static Tween MoveY(Scenit* s, float to, float duration);
    static Tween MoveZ(Scenit* s, float to, float duration);
    static Tween LocalMove(Scenit* s, Vec3 to, float duration);
    static Tween LocalMoveX(Scenit* s, float to, float duration);
    static Tween LocalMoveY(Scenit* s, float to, float duration);
    static Tween LocalMoveZ(Scenit* s, float to, float duration);
    // `jumps` hops of `power` height on the way to `to`.
    static Tween Jump(Scenit* s, Vec3 to, float power, int jumps, float duration, bool local = false);
    // From where the scenit is through `points`, at even speed.
    static Tween Path(Scenit* s, std::vector<Vec3> points, float duration, PathOptions options = {});

    // Rotation
    static Tween Rotate(Scenit* s, Vec3 euler, float duration, RotateMode mode = RotateMode::Shortest);
    static Tween LocalRotate(Scenit* s, Vec3 euler, float duration, RotateMode mode = RotateMode::Shortest);

    // Scale
    static Tween Scale(Scenit* s, float to, float duration);
    static Tween Scale(Scenit* s, Vec3 to, float duration);
    static Tween ScaleX(Scenit* s, float to, float duration);
    static Tween ScaleY(Scenit* s, float to, float duration);
    static Tween ScaleZ(Scenit* s, float to, float duration);

    // Punches swing `vibrato` times around the start, fading out, and end
    // where they began; elasticity 0..1 is how far a swing goes back past
    // the start. Shakes jitter within `strength`, `vibrato` times a second.
    // Both keep time linearly unless given an ease.
    static Tween PunchPosition(Scenit* s, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween PunchRotation(Scenit* s, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween PunchScale(Scenit* s, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween ShakePosition(Scenit* s, float duration, Vec3 strength, int vibrato = 10, bool fadeOut = true);
    static Tween ShakeRotation(Scenit* s, float duration, Vec3 strength, int vibrato = 10, bool fadeOut = true);
    static Tween ShakeScale(Scenit* s, float duration, Vec3 strength, int vibrato = 10, bool fadeOut = true);

    // Colour of a graphic; Fade moves the alpha only.
    template <ColorTarget G>
    static Tween Fade(G& graphic, float alpha, float duration) {
        G* g = &graphic;
        return FadeOf(ObjectOf(g), [g] { return Color(g->color()); }, [g](const Color& c) { g->SetColor(c); },
                      alpha, duration);
    }
    template <ColorTarget G>
    static Tween ColorTo(G& graphic, Color to, float duration) {
        G* g = &graphic;
        return ColorOf(ObjectOf(g), [g] { return Color(g->color()); }, [g](const Color& c) { g->SetColor(c); }, to,
                       duration);
    }

    // Any value through a getter and a setter; the integer one rounds to the
    // nearest whole number.
    static Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
    static Tween ToInt(std::function<int()> get, std::function<void(int)> set, int to, float duration);

    static Sequence NewSequence();

    // Every tween of `target` (sequences holding one included), optionally
    // completed first; answers how many.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static size_t ActiveCount();

    // Runtime defaults for tweens made from now on (ease, clock) and what it
    // logs. The game's start-up sets linear easing and errors-only logging.
    static TweenDefaults& Defaults();

    // For the colour templates above.
    static Tween FadeOf(const Object* target, std::function<Color()> get, std::function<void(const Color&)> set,
                        float alpha, float duration);
    static Tween ColorOf(const Object* target, std::function<Color()> get, std::function<void(const Color&)> set,
                         Color to, float duration);

private:
    template <class G>
    static const Object* ObjectOf(G* g) {
        if constexpr (std::is_base_of_v<Object, G>)
            return g;
        else
            return nullptr;
    }
};

}  // namespace Hostrun
