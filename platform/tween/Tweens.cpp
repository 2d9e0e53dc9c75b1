/*
 * Turns each request for a tween into a node with closures for reading the start and writing the
 * state at a given progress, hands it to the current world's runtime, which owns it, and returns
 * the handle. Plain values use a getter and setter pair; rotations, punches, shakes, jumps and
 * paths use a function of progress. Start values are read when the tween starts, not when it is
 * made, so what start-up finds is kept in shared state that the later writes read. The closures
 * hold the bare scenit pointer and rely on the scenit being the tween's target, because a tween
 * ends unrendered once its target is destroyed.
 */
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace Hostrun {

namespace {
using detail::ShapeNode;
using detail::ValueNode;

using detail::Lerp;

// For unit quaternions this is the cosine of half the angle between the two rotations, up to sign.
float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Quat Normalized(Quat q) {
    float n = std::sqrt(Dot(q, q));
    // A zero length gives the default quaternion instead of a division by zero.
    return n > 0 ? Quat{q.x / n, q.y / n, q.z / n, q.w / n} : Quat{};
}

// The short way from a to b.
Quat Slerp(Quat a, Quat b, float t) {
    float d = Dot(a, b);
    // q and -q are the same rotation, and a negative product means the arc between them is the
    // long one. From 0 to 270 about z the product is about -0.71; with b negated it is 0.71 and
    // the turn becomes -90.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) comes close to 0 and the division below loses its
    // accuracy; over so short an arc a straight blend, normalized, is as good.
    if (d > 0.9995f)
        return Normalized({Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t), Lerp(a.w, b.w, t)});
    float theta = std::acos(std::min(d, 1.f));
    // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1. A t outside that range, from an ease
    // that overshoots, carries on along the same arc.
    float sa = std::sin((1 - t) * theta) / std::sin(theta), sb = std::sin(t * theta) / std::sin(theta);
    return Normalized({a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb});
}

Vec3 Unit(Vec3 v) {
    float n = v.Length();
    return n > 0 ? v * (1 / n) : Vec3{};
}

// Needs a current runtime: the pointer is used without a check, so a world must exist before any
// call here.
TweenRuntime& Runtime() { return *TweenRuntime::Current(); }

// Callers name T themselves, since it cannot be deduced from lambdas. A negative duration counts
// as 0. Without a target the tween is tied to no object, and whatever the getter and setter refer
// to must outlive it.
template <class T>
Tween AddValue(const Object* target, std::function<T()> get, std::function<void(const T&)> set, T end,
               float duration) {
    auto n = std::make_unique<ValueNode<T>>();
    n->get = std::move(get);
    n->set = std::move(set);
    n->end = end;
    n->duration = std::max(duration, 0.f);
    Tween t = Runtime().Add(std::move(n));
    if (target) t.SetTarget(target);
    return t;
}

Tween AddShape(Scenit* s, float duration, std::function<void()> startup, std::function<void(float)> apply,
               bool linear = false) {
    auto n = std::make_unique<ShapeNode>();
    n->startup = std::move(startup);
    n->apply = std::move(apply);
    n->duration = std::max(duration, 0.f);
    // Sets the ease on the node itself, so the runtime's default ease does not bend the motion;
    // SetEase on the returned handle can still change it.
    if (linear) n->ease = Ease::Linear;
    Tween t = Runtime().Add(std::move(n));
    t.SetTarget(s);
    return t;
}

Tween NoScenit() {
    // The empty handle has id 0 and accepts further settings without effect, so a chain of calls
    // on a missing scenit goes through after one logged error.
    Runtime().Error("a tween was asked for a missing scenit");
    return {};
}

// Returns a reference so that one helper both reads and writes an axis; an index other than 0 or 1
// means z.
float& AxisOf(Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// One axis of a vector property.
Tween Axis(Scenit* s, float to, float duration, Vec3 (Scenit::*get)() const, void (Scenit::*set)(Vec3), int axis) {
    if (!s) return NoScenit();
    return AddValue<float>(
        s,
        [s, get, axis] {
            Vec3 p = (s->*get)();
            return AxisOf(p, axis);
        },
        [s, get, set, axis](const float& v) {
            // Reads the vector anew for each write and changes one component, so tweens on x and y
            // of the same scenit can run together.
            Vec3 p = (s->*get)();
            AxisOf(p, axis) = v;
            (s->*set)(p);
        },
        to, duration);
}

// Writes all three components, so next to a single-axis tween on the same property the one stepped
// later wins.
Tween Whole(Scenit* s, Vec3 to, float duration, Vec3 (Scenit::*get)() const, void (Scenit::*set)(Vec3)) {
    if (!s) return NoScenit();
    return AddValue<Vec3>(s, [s, get] { return (s->*get)(); }, [s, set](const Vec3& v) { (s->*set)(v); }, to,
                          duration);
}

Tween RotateImpl(Scenit* s, Vec3 euler, float duration, RotateMode mode, bool local) {
    if (!s) return NoScenit();
    // Filled at start-up and read on each write. The quaternions serve the short way and the added
    // turn, the Euler angles serve Beyond360.
    struct State {
        Quat fromQ, toQ;
        Vec3 fromE, toE;
    };
    auto st = std::make_shared<State>();
    Tween t;
    auto get = [s, local] { return local ? s->localRotation() : s->rotation(); };
    auto put = [s, local](Quat q) { local ? s->SetLocalRotation(q) : s->SetRotation(q); };
    // `relative` is read at start-up, so SetRelative after this call counts.
    auto node = std::make_unique<ShapeNode>();
    // Taken before the node is moved into the runtime. It stays valid in the closure because the
    // closure is part of that very node.
    ShapeNode* raw = node.get();
    node->duration = std::max(duration, 0.f);
    node->startup = [st, get, euler, mode, raw] {
        st->fromQ = get();
        st->fromE = st->fromQ.ToEuler();
        // Relative ends are made twice: angles are added axis by axis, so 30 plus 90 is 120, while
        // the quaternion end is the start followed by the turn about the local axes.
        st->toE = raw->relative ? st->fromE + euler : euler;
        st->toQ = raw->relative ? st->fromQ * Quat::Euler(euler) : Quat::Euler(euler);
        (void)mode;
    };
    node->apply = [st, put, euler, mode](float f) {
        switch (mode) {
            case RotateMode::Shortest: put(Slerp(st->fromQ, st->toQ, f)); break;
            // Blending the angles keeps whole turns: 0 to 360 passes through 180, where the
            // quaternions of both ends describe the same orientation.
            case RotateMode::Beyond360: put(Quat::Euler(Lerp(st->fromE, st->toE, f))); break;
            // Scales the turn, not the end, and applies it to the start, so more than one full
            // turn is possible and `relative` makes no difference.
            case RotateMode::LocalAxisAdd: put(st->fromQ * Quat::Euler(euler * f)); break;
        }
    };
    t = Runtime().Add(std::move(node));
    t.SetTarget(s);
    return t;
}

// Punch offset at progress f.
Vec3 PunchAt(Vec3 punch, float f, int vibrato, float elasticity) {
    // Exactly no offset at either end, so the property lands on its start value without the
    // rounding error of the sine.
    if (f <= 0 || f >= 1) return {};
    // `vibrato` counts half swings, the first one along the punch. With 4 of them the first peak
    // of the sine is at f = 0.125, where the offset is 0.875 of the punch.
    float s = std::sin(std::numbers::pi_v<float> * std::max(vibrato, 1) * f);
    // Only the backward swings are scaled: elasticity 0 keeps the motion on the punch's side, 1
    // swings back in full.
    if (s < 0) s *= std::clamp(elasticity, 0.f, 1.f);
    return punch * ((1 - f) * s);
}

enum class Part { Position, Rotation, Scale };

Tween PunchImpl(Scenit* s, Vec3 punch, float duration, int vibrato, float elasticity, Part part) {
    if (!s) return NoScenit();
    // The first value is the start scale for a scale punch, else the start position; a rotation
    // punch uses only the second.
    auto from = std::make_shared<std::pair<Vec3, Quat>>();
    return AddShape(
        s, duration, [s, from, part] { *from = {part == Part::Scale ? s->localScale() : s->localPosition(), s->localRotation()}; },
        [s, from, punch, vibrato, elasticity, part](float f) {
            // The offset is put on the recorded start, not on the current value, so it does not
            // pile up from step to step. Other writes to the same property during the punch are
            // overwritten.
            Vec3 o = PunchAt(punch, f, vibrato, elasticity);
            if (part == Part::Position) s->SetLocalPosition(from->first + o);
            if (part == Part::Scale) s->SetLocalScale(from->first + o);
            if (part == Part::Rotation) s->SetLocalRotation(from->second * Quat::Euler(o));
        },
        true);
}

Tween ShakeImpl(Scenit* s, float duration, Vec3 strength, int vibrato, bool fadeOut, Part part) {
    if (!s) return NoScenit();
    struct State {
        Vec3 from;
        Quat fromQ;
        std::vector<Vec3> keys;
    };
    auto st = std::make_shared<State>();
    // `vibrato` is the number of pieces per second: 10 over 1 s gives 10 pieces between 11 keys. A
    // shake so short that it has one piece has only its two zero end keys and does not move.
    int n = std::max(1, static_cast<int>(std::lround(std::max(vibrato, 1) * duration)));
    Tween t = AddShape(
        s, duration,
        [s, st, part] {
            st->from = part == Part::Scale ? s->localScale() : s->localPosition();
            st->fromQ = s->localRotation();
        },
        [s, st, part, n](float f) {
            float x = std::clamp(f, 0.f, 1.f) * n;
            // At f = 1, x equals n; the cap keeps the last piece, and x - i = 1 then lands on the
            // last key instead of reading past the end.
            int i = std::min(static_cast<int>(x), n - 1);
            Vec3 o = Lerp(st->keys[i], st->keys[i + 1], x - i);
            if (part == Part::Position) s->SetLocalPosition(st->from + o);
            if (part == Part::Scale) s->SetLocalScale(st->from + o);
            if (part == Part::Rotation) s->SetLocalRotation(st->fromQ * Quat::Euler(o));
        },
        true);
    // Seeded by the tween, so a shake repeats exactly from run to run.
    std::minstd_rand rng(static_cast<uint32_t>(t.id()));
    // The keys are filled after the tween was added because its id is the seed. That is in time,
    // as a new tween first moves in a later tween pass.
    std::uniform_real_distribution<float> u(-1, 1);
    // The loop below leaves the first and last keys at zero, so the shake begins and ends at the
    // start value.
    st->keys.assign(n + 1, Vec3{});
    for (int i = 1; i < n; ++i) {
        // The braces fix the order of the three draws as x, y, z, which the repeatable result
        // depends on.
        Vec3 d = Unit({u(rng), u(rng), u(rng)});
        // Falls evenly towards the end: with 10 pieces, key 5 has half the strength and key 9 a
        // tenth.
        float fade = fadeOut ? 1 - static_cast<float>(i) / n : 1;
        st->keys[i] = Vec3::Scale(d, strength) * fade;
    }
    return t;
}

// A path through points, sampled for even speed.
struct PathShape {
    std::vector<Vec3> points;  // the start first
    PathOptions options;
    // Starts with 0 and then has one entry per sample, so entry i is the length up to sample i
    // counted over all segments.
    std::vector<float> lengths;  // cumulative, per sample
    int samples = 1;             // per segment

    Vec3 Curve(int seg, float t) const {
        const Vec3& p1 = points[seg];
        const Vec3& p2 = points[seg + 1];
        if (options.type == PathType::Linear) return Lerp(p1, p2, t);
        // The first and last segments lack an outer neighbour, so their own end point stands in
        // for it.
        const Vec3& p0 = seg > 0 ? points[seg - 1] : p1;
        const Vec3& p3 = seg + 2 < static_cast<int>(points.size()) ? points[seg + 2] : p2;
        float t2 = t * t, t3 = t2 * t;
        // The Catmull-Rom polynomial: t = 0 gives p1 and t = 1 gives p2, so neighbouring segments
        // meet in the given points.
        return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
               0.5f;
    }
    void Build() {
        samples = std::max(options.resolution, 1);
        int segments = static_cast<int>(points.size()) - 1;
        lengths.assign(1, 0.f);
        Vec3 last = points[0];
        for (int s = 0; s < segments; ++s)
            for (int i = 1; i <= samples; ++i) {
                Vec3 p = Curve(s, static_cast<float>(i) / samples);
                // Adds straight distances between samples, so a higher resolution follows a
                // curve's true length, and thus an even speed, more closely.
                lengths.push_back(lengths.back() + (p - last).Length());
                last = p;
            }
    }
    // The point at fraction f of the path's length.
    Vec3 At(float f) const {
        int segments = static_cast<int>(points.size()) - 1;
        // With no points given there is only the start, and the scenit stays there.
        if (segments <= 0) return points[0];
        // An ease that overshoots is held at the ends of the path.
        f = std::clamp(f, 0.f, 1.f);
        float want = f * lengths.back();
        auto it = std::lower_bound(lengths.begin(), lengths.end(), want);
        // At least 1, because the sample before i is read below; a wanted length of 0 finds the
        // first entry.
        size_t i = it == lengths.begin() ? 1 : static_cast<size_t>(it - lengths.begin());
        i = std::min(i, lengths.size() - 1);
        float span = lengths[i] - lengths[i - 1];
        // Repeated points make a piece of length 0, which would otherwise be divided by.
        float within = span > 0 ? (want - lengths[i - 1]) / span : 1;
        // The whole part picks the segment, the fraction is the place in it. For legs of 1 and 3
        // with one sample each, f = 0.5 wants length 2 of {0, 1, 4}: i = 2, within = 1/3, param =
        // 4/3, so a third of the second leg.
        float param = (static_cast<float>(i - 1) + within) / samples;  // over all segments
        // At the very end param equals the number of segments; the cap gives the last segment with
        // t = 1.
        int seg = std::min(static_cast<int>(param), segments - 1);
        return Curve(seg, param - seg);
    }
};

}  // namespace

Tween Tweens::Move(Scenit* s, Vec3 to, float d) { return Whole(s, to, d, &Scenit::position, &Scenit::SetPosition); }
Tween Tweens::MoveX(Scenit* s, float to, float d) { return Axis(s, to, d, &Scenit::position, &Scenit::SetPosition, 0); }
Tween Tweens::MoveY(Scenit* s, float to, float d) { return Axis(s, to, d, &Scenit::position, &Scenit::SetPosition, 1); }
Tween Tweens::MoveZ(Scenit* s, float to, float d) { return Axis(s, to, d, &Scenit::position, &Scenit::SetPosition, 2); }
Tween Tweens::LocalMove(Scenit* s, Vec3 to, float d) {
    return Whole(s, to, d, &Scenit::localPosition, &Scenit::SetLocalPosition);
}
Tween Tweens::LocalMoveX(Scenit* s, float to, float d) {
    return Axis(s, to, d, &Scenit::localPosition, &Scenit::SetLocalPosition, 0);
}
Tween Tweens::LocalMoveY(Scenit* s, float to, float d) {
    return Axis(s, to, d, &Scenit::localPosition, &Scenit::SetLocalPosition, 1);
}
Tween Tweens::LocalMoveZ(Scenit* s, float to, float d) {
    return Axis(s, to, d, &Scenit::localPosition, &Scenit::SetLocalPosition, 2);
}

Tween Tweens::Jump(Scenit* s, Vec3 to, float power, int jumps, float duration, bool local) {
    if (!s) return NoScenit();
    jumps = std::max(jumps, 1);
    auto from = std::make_shared<Vec3>();
    return AddShape(
        s, duration, [s, from, local] { *from = local ? s->localPosition() : s->position(); },
        [s, from, to, power, jumps, local](float f) {
            float hops = f * jumps;
            // Place within the current hop, 0 to 1. From f = 1 on it is forced to 0, so the jump
            // ends on the target and an overshooting ease starts no further hop.
            float p = f >= 1 ? 0 : hops - std::floor(hops);
            Vec3 v = Lerp(*from, to, f);
            // A parabola that is 0 at both ends of a hop and `power` in its middle, on top of the
            // straight line to the target. With 2 hops, f = 0.25 is the top of the first one.
            v.y += power * 4 * p * (1 - p);
            local ? s->SetLocalPosition(v) : s->SetPosition(v);
        });
}

Tween Tweens::Path(Scenit* s, std::vector<Vec3> points, float duration, PathOptions options) {
    if (!s) return NoScenit();
    auto path = std::make_shared<PathShape>();
    path->options = options;
    return AddShape(
        s, duration,
        [s, path, points = std::move(points)] {
            path->points.clear();
            // The start is read here, at start-up, and becomes the first point, so the path leads
            // from wherever the scenit then is.
            path->points.push_back(path->options.local ? s->localPosition() : s->position());
            path->points.insert(path->points.end(), points.begin(), points.end());
            path->Build();
        },
        [s, path](float f) {
            const PathOptions& o = path->options;
            Vec3 p = path->At(f);
            o.local ? s->SetLocalPosition(p) : s->SetPosition(p);
            if (!o.orientToPath) return;
            float ahead = std::max(o.lookAhead, 0.001f);
            // Near the end there is no path left to look ahead on, so the direction comes from the
            // point behind. The minimum distance above keeps the two fractions apart.
            Vec3 dir = f + ahead <= 1 ? path->At(f + ahead) - p : p - path->At(f - ahead);
            // Where both points coincide there is no direction, and the last rotation is kept.
            if (dir.Length() < 1e-6f) return;
            Quat q = Quat::LookRotation(dir, {0, 1, 0});
            o.local ? s->SetLocalRotation(q) : s->SetRotation(q);
        });
}

Tween Tweens::Rotate(Scenit* s, Vec3 euler, float d, RotateMode mode) { return RotateImpl(s, euler, d, mode, false); }
Tween Tweens::LocalRotate(Scenit* s, Vec3 euler, float d, RotateMode mode) {
    return RotateImpl(s, euler, d, mode, true);
}

Tween Tweens::Scale(Scenit* s, float to, float d) { return Scale(s, Vec3{to, to, to}, d); }
Tween Tweens::Scale(Scenit* s, Vec3 to, float d) {
    return Whole(s, to, d, &Scenit::localScale, &Scenit::SetLocalScale);
}
Tween Tweens::ScaleX(Scenit* s, float to, float d) { return Axis(s, to, d, &Scenit::localScale, &Scenit::SetLocalScale, 0); }
Tween Tweens::ScaleY(Scenit* s, float to, float d) { return Axis(s, to, d, &Scenit::localScale, &Scenit::SetLocalScale, 1); }
Tween Tweens::ScaleZ(Scenit* s, float to, float d) { return Axis(s, to, d, &Scenit::localScale, &Scenit::SetLocalScale, 2); }

Tween Tweens::PunchPosition(Scenit* s, Vec3 punch, float d, int vibrato, float elasticity) {
    return PunchImpl(s, punch, d, vibrato, elasticity, Part::Position);
}
Tween Tweens::PunchRotation(Scenit* s, Vec3 punch, float d, int vibrato, float elasticity) {
    return PunchImpl(s, punch, d, vibrato, elasticity, Part::Rotation);
}
Tween Tweens::PunchScale(Scenit* s, Vec3 punch, float d, int vibrato, float elasticity) {
    return PunchImpl(s, punch, d, vibrato, elasticity, Part::Scale);
}
Tween Tweens::ShakePosition(Scenit* s, float d, Vec3 strength, int vibrato, bool fadeOut) {
    return ShakeImpl(s, d, strength, vibrato, fadeOut, Part::Position);
}
Tween Tweens::ShakeRotation(Scenit* s, float d, Vec3 strength, int vibrato, bool fadeOut) {
    return ShakeImpl(s, d, strength, vibrato, fadeOut, Part::Rotation);
}
Tween Tweens::ShakeScale(Scenit* s, float d, Vec3 strength, int vibrato, bool fadeOut) {
    return ShakeImpl(s, d, strength, vibrato, fadeOut, Part::Scale);
}

Tween Tweens::FadeOf(const Object* target, std::function<Color()> get, std::function<void(const Color&)> set,
                     float alpha, float duration) {
    // The alpha alone moves: colour changes made meanwhile stay.
    return AddValue<float>(
        target, [get] { return get().a; },
        [get, set](const float& a) {
            // Reads the colour again right before writing, which is what keeps the other channels'
            // changes.
            Color c = get();
            c.a = a;
            set(c);
        },
        alpha, duration);
}

Tween Tweens::ColorOf(const Object* target, std::function<Color()> get, std::function<void(const Color&)> set,
                      Color to, float duration) {
    // Writes the whole colour, so changes made to any channel meanwhile are lost, unlike with
    // FadeOf.
    return AddValue<Color>(target, std::move(get), std::move(set), to, duration);
}

Tween Tweens::To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    // No target is set, so Kill by target does not find this tween unless the caller adds one with
    // SetTarget.
    return AddValue<float>(
        nullptr, std::move(get), [set = std::move(set)](const float& v) { set(v); }, to, duration);
}

Tween Tweens::ToInt(std::function<int()> get, std::function<void(int)> set, int to, float duration) {
    // Runs as a float and rounds to the nearest whole number on each write, so the setter can get
    // the same number several times in a row. Beyond 16777216 a float no longer holds every whole
    // number.
    return AddValue<float>(
        nullptr, [get = std::move(get)] { return static_cast<float>(get()); },
        [set = std::move(set)](const float& v) { set(static_cast<int>(std::lround(v))); }, static_cast<float>(to),
        duration);
}

Sequence Tweens::NewSequence() { return Runtime().NewSequence(); }
int Tweens::Kill(const Object* target, bool complete) { return Runtime().KillTarget(target, complete); }
int Tweens::KillAll(bool complete) { return Runtime().KillAll(complete); }
size_t Tweens::ActiveCount() { return Runtime().ActiveCount(); }
// A reference into the current world's runtime, so a change applies there and does not carry over
// to another world's.
TweenDefaults& Tweens::Defaults() { return Runtime().defaults; }

}  // namespace Hostrun
