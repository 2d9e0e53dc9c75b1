#pragma once
// The tween runtime: values moved from where they are to where they should be
// over time, alone or in sequences, each on the game clock (stands still at
// time scale 0, the default) or the real clock.
//
//   Tweens::LocalMoveX(s, 5, 3).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Sequence q = Tweens::NewSequence();
//   q.Append(Tweens::Scale(s, 1.2f, 0.3f)).AppendInterval(0.2f).Append(...);
//
// What a caller must know:
// - A tween made now starts moving on the next frame's tween pass (step 4 of
//   the frame, World.h); it reads its start value when it starts, after its
//   delay. It ends by itself when its last loop is done.
// - `Tween` is a handle: once the tween ended (completed, killed, or its
//   target destroyed) every call on it does nothing and queries answer
//   "not active". Keep handles freely.
// - A tween whose target (the scenit or object it moves) is destroyed ends
//   quietly at its next step: no callback, and its setter is not called.
// - A tween put into a sequence belongs to the sequence: control the sequence.
// - A callback that throws is logged; the runtime goes on.
// Main thread only.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/World.h"
#include "platform/tween/Ease.h"

namespace Hostrun {

enum class LoopType { Restart, Yoyo };
enum class UpdateClock { Game, Real };
// What the runtime logs: errors only, or warnings as well.
enum class TweenLog { ErrorsOnly, Warnings };

struct TweenDefaults {
    Ease ease = Ease::OutQuad;
    TweenLog log = TweenLog::Warnings;
    UpdateClock clock = UpdateClock::Game;
};

namespace detail {
class TweenNode;
class SequenceNode;
}  // namespace detail

class Tween {
public:
    Tween() = default;

    // Exists and has not ended.
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // One loop's length in seconds (sequences: their whole timeline), or with
    // all loops (infinity for endless ones); delays not included.
    float Duration(bool includeLoops = true) const;
    // Seconds played, delay not included.
    float Elapsed() const;
    int CompletedLoops() const;

    // Settings, in any order before or while it runs.
    Tween& SetEase(Ease ease);
    // Elastic: amplitude and period; back: overshoot.
    Tween& SetEase(Ease ease, float amplitudeOrOvershoot, float period = NAN);
    // loops: 1 or more, or -1 for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    Tween& SetUpdate(UpdateClock clock);
    // The object that Tweens::Kill(target) finds, and whose destruction ends
    // the tween quietly.
    Tween& SetTarget(const Object* target);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    // Ends it; with `complete`, first to its end values with OnComplete.
    void Kill(bool complete = false);
    // To the end values (endless loops: the end of the current loop), fires
    // OnComplete and ends.
    void Complete();
    void Pause();
    void Play();

    uint64_t id() const { return id_; }
    explicit operator bool() const { return IsActive(); }
    friend bool operator==(const Tween& a, const Tween& b) { return a.id_ == b.id_; }

protected:
    friend class TweenRuntime;
    friend class Sequence;
    Tween(uint32_t slot, uint64_t id) : slot_(slot), id_(id) {}
    detail::TweenNode* node() const;

    uint32_t slot_ = 0;
    uint64_t id_ = 0;
};

// A timeline of tweens, intervals and callbacks, played as one tween.
class Sequence : public Tween {
public:
    Sequence() = default;
    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the start of the last appended or prepended tween.
    Sequence& Join(const Tween& tween);
    // At `time` seconds.
    Sequence& Insert(float time, const Tween& tween);
    // At the start, moving everything else later by the tween's length.
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

private:
    friend class TweenRuntime;
    using Tween::Tween;
    detail::SequenceNode* sequence() const;
    Sequence& Add(int where, float time, const Tween& tween);
};

namespace detail {

class TweenNode {
public:
    virtual ~TweenNode();

    // Reads start values; once, when the tween first starts.
    virtual void Startup() {}
    // Shows the state at eased progress `f` of one loop, `t` seconds in.
    virtual void Render(float f, float t) = 0;
    virtual float LoopDuration() const { return duration; }
    virtual bool IsSequence() const { return false; }
    float TotalDuration() const {
        return loops < 0 ? std::numeric_limits<float>::infinity() : LoopDuration() * loops;
    }
    bool TargetAlive() const { return !life || life->alive.load(std::memory_order_acquire); }
    void SetLife(const Object* target);

    // Settings
    float duration = 0;
    float delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    float easeA = NAN, easeB = NAN;
    UpdateClock clock = UpdateClock::Game;
    bool relative = false;
    const void* target = nullptr;
    LifeToken* life = nullptr;
    std::function<void()> onStart, onUpdate, onComplete;

    // State
    SequenceNode* parent = nullptr;
    uint64_t id = 0;
    uint32_t slot = 0;
    uint64_t createdFrame = 0;
    bool createdInFrame = false;
    double elapsed = 0;  // top level: seconds since it began, delay included
    double position = 0;  // seconds into its loops
    int loop = 0;
    bool started = false, completed = false, killed = false, paused = false;
};

class SequenceNode final : public TweenNode {
public:
    struct Item {
        float start = 0;
        TweenNode* node = nullptr;  // or a callback
        std::function<void()> callback;
        bool fired = false;
    };
    void Render(float f, float t) override;
    float LoopDuration() const override { return length; }
    bool IsSequence() const override { return true; }
    float Span(const TweenNode& n) const;
    void Place(Item item);

    std::vector<Item> items;  // by start time, then by insertion
    float length = 0;
    float lastStart = 0;  // where Join puts the next tween
    float cursor = 0;
};

inline float Lerp(float a, float b, float f) { return a + (b - a) * f; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float f) { return a + (b - a) * f; }
inline Color Lerp(const Color& a, const Color& b, float f) {
    return {Lerp(a.r, b.r, f), Lerp(a.g, b.g, f), Lerp(a.b, b.b, f), Lerp(a.a, b.a, f)};
}

// A tween of one value between two ends through a getter and a setter.
template <class T>
class ValueNode : public TweenNode {
public:
    std::function<T()> get;
    std::function<void(const T&)> set;
    T from{}, to{}, end{};
    void Startup() override {
        from = get();
        if constexpr (requires(T a, T b) { a + b; })
            to = relative ? from + end : end;
        else
            to = end;
    }
    void Render(float f, float) override { set(Lerp(from, to, f)); }
};

// A tween whose shape is a function of its progress (paths, jumps, punches).
class ShapeNode : public TweenNode {
public:
    std::function<void()> startup;
    std::function<void(float)> apply;
    void Startup() override {
        if (startup) startup();
    }
    void Render(float f, float) override { apply(f); }
};

}  // namespace detail

// The world's tween runtime: owns every tween and steps them in the frame's
// tween pass.
class TweenRuntime final : public WorldService {
public:
    TweenRuntime() = default;
    ~TweenRuntime() override;

    static TweenRuntime* Current();

    TweenDefaults defaults;

    // Takes a new node; the handle to it.
    Tween Add(std::unique_ptr<detail::TweenNode> node);
    Sequence NewSequence();
    detail::TweenNode* Find(uint32_t slot, uint64_t id) const;

    void Kill(detail::TweenNode& n, bool complete);
    void Complete(detail::TweenNode& n);
    // Tweens of `target` (sequences that hold one count too); answers how many.
    int KillTarget(const void* target, bool complete);
    int KillAll(bool complete);
    // Playing top-level tweens (sequences count once).
    size_t ActiveCount() const;
    void Step(float gameDelta, float realDelta);
    void Warn(const std::string& text) const;
    void Error(const std::string& text) const;

    void OnFrameUpdate() override;

private:
    friend class Sequence;
    friend class detail::SequenceNode;
    friend struct TweenBusy;
    bool Goto(detail::TweenNode& n, double pos);
    void RenderAt(detail::TweenNode& n, int loop, double t);
    void KillQuietly(detail::TweenNode& n);
    void Free(detail::TweenNode& n);
    void Sweep();
    bool Matches(const detail::TweenNode& n, const void* target) const;
    void Call(const std::function<void()>& f, const char* what);
    detail::TweenNode& Root(detail::TweenNode& n);

    struct Slot {
        std::unique_ptr<detail::TweenNode> node;
        uint64_t id = 0;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<detail::TweenNode*> active_;  // top level, in creation order
    std::vector<detail::TweenNode*> dead_;    // killed, freed at the next sweep
    int stepping_ = 0;
};

}  // namespace Hostrun
