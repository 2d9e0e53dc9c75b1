/*
 * Runs tweens and sequences for the current World: a runtime owns the nodes in slots, and handles
 * reach them by slot and id. Each frame Step advances the top-level tweens and hands their time to
 * Goto, which works out the loop, renders and fires callbacks. A sequence is itself a node whose
 * Render calls Goto on its children, so nesting needs no separate path. Callbacks may kill tweens
 * at nearly any point, so killing only marks nodes while a TweenBusy scope is open, and Sweep
 * frees them when the outermost scope closes.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <exception>

#include "platform/log/EngineLog.h"

namespace Hostrun {

namespace {
// Float deltas add up to a hair under the end; this close counts as there.
constexpr double kEndSlack = 1e-6;

// Shared by all runtimes, so a handle from one world cannot match a tween in another. Starts at 1
// because id 0 marks an empty handle; relaxed order is enough as only uniqueness matters.
std::atomic<uint64_t> g_nextTweenId{1};
}  // namespace

namespace detail {

TweenNode::~TweenNode() {
    if (life) life->Release();
}

// The node holds one reference on its token, given back here on replacement or in the destructor.
// A null object leaves it without one.
void TweenNode::SetLife(const Object* object) {
    if (life) life->Release();
    life = object ? object->lifeToken() : nullptr;
    if (life) life->Retain();
}

float SequenceNode::Span(const TweenNode& n) const { return n.delay + n.TotalDuration(); }

// Keeps items sorted by start, which lets Render stop at the first item that lies ahead.
// upper_bound puts a new item after those with the same start, so ties play in the order they were
// added.
void SequenceNode::Place(Item item) {
    auto at = std::upper_bound(items.begin(), items.end(), item.start,
                               [](float start, const Item& i) { return start < i.start; });
    items.insert(at, std::move(item));
}

}  // namespace detail

using detail::SequenceNode;
using detail::TweenNode;

// A scope in which callbacks may run: killed tweens are freed when the
// outermost one ends, so nothing on the stack points at freed memory.
struct TweenBusy {
    TweenRuntime& rt;
    int& depth;
    TweenBusy(TweenRuntime& r, int& d) : rt(r), depth(d) { ++depth; }
    ~TweenBusy();
};

TweenRuntime::~TweenRuntime() = default;

TweenRuntime* TweenRuntime::Current() {
    World* w = World::Current();
    return w ? &w->Service<TweenRuntime>() : nullptr;
}

// The slot owns the node, while active_ holds a plain pointer to it for stepping. A reused slot
// gets a new id, which is what makes old handles to that slot fail in Find.
Tween TweenRuntime::Add(std::unique_ptr<TweenNode> node) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    TweenNode* n = node.get();
    n->id = g_nextTweenId.fetch_add(1, std::memory_order_relaxed);
    n->slot = slot;
    if (n->ease == Ease::Unset) n->ease = defaults.ease;
    n->clock = defaults.clock;
    if (World* w = World::Current()) {
        n->createdFrame = w->frameCount();
        n->createdInFrame = w->inFrame();
    }
    slots_[slot] = {std::move(node), n->id};
    active_.push_back(n);
    return Tween(slot, n->id);
}

Sequence TweenRuntime::NewSequence() {
    Tween t = Add(std::make_unique<SequenceNode>());
    return Sequence(t.slot_, t.id_);
}

// A killed node counts as gone at once, even while it still waits for Sweep.
TweenNode* TweenRuntime::Find(uint32_t slot, uint64_t id) const {
    if (id == 0 || slot >= slots_.size() || slots_[slot].id != id) return nullptr;
    TweenNode* n = slots_[slot].node.get();
    return n && !n->killed ? n : nullptr;
}

TweenNode& TweenRuntime::Root(TweenNode& n) {
    TweenNode* r = &n;
    while (r->parent) r = r->parent;
    return *r;
}

void TweenRuntime::Warn(const std::string& text) const {
    if (defaults.log == TweenLog::Warnings) EngineLog::Write(LogKind::Warning, "Tween: " + text);
}
void TweenRuntime::Error(const std::string& text) const { EngineLog::Write(LogKind::Error, "Tween: " + text); }

// An exception ends here as a log entry, so one failing callback doesn't stop the other tweens in
// the step.
void TweenRuntime::Call(const std::function<void()>& f, const char* what) {
    if (!f) return;
    try {
        f();
    } catch (const std::exception& e) {
        EngineLog::Write(LogKind::Exception, std::string("Tween ") + what + " threw: " + e.what());
    } catch (...) {
        EngineLog::Write(LogKind::Exception, std::string("Tween ") + what + " threw an unknown exception");
    }
}

// Renders the point t seconds into the given loop. Odd Yoyo loops run backwards: with a duration
// of 2, loop 1 at t = 0.5 gives (2 - 0.5) / 2 = 0.75. A zero duration has no fraction, so it goes
// straight to the end the loop would reach.
void TweenRuntime::RenderAt(TweenNode& n, int loop, double t) {
    double d = n.LoopDuration();
    bool back = n.loopType == LoopType::Yoyo && (loop & 1);
    float f;
    if (d > 0)
        f = static_cast<float>((back ? d - t : t) / d);
    else
        f = back ? 0.f : 1.f;
    float e = Evaluate(n.ease, f, n.easeA, n.easeB);
    n.Render(e, static_cast<float>(e * d));
}

// Moves a tween to pos, in seconds after its delay and counted across loops. Returns false once
// the tween is killed. It reads n again after each callback, so callers that go on using the node
// need an open TweenBusy scope.
bool TweenRuntime::Goto(TweenNode& n, double pos) {
    if (n.killed) return false;
    if (!n.TargetAlive()) {
        Warn("target destroyed; its tween ends");
        // The whole tree ends, not just this child, because a sequence's children are killed only
        // together with it.
        KillQuietly(Root(n));
        return false;
    }
    double total = n.TotalDuration();
    pos = std::clamp(pos, 0.0, total);
    // Startup runs once, on the first move and before OnStart, so time spent in the delay does not
    // count as started.
    if (!n.started) {
        n.started = true;
        n.Startup();
        Call(n.onStart, "OnStart");
        if (n.killed) return false;
    }
    double d = n.LoopDuration();
    int loop = 0;
    double t = 0;
    if (d <= 0) {
        loop = n.loops < 0 ? 0 : n.loops - 1;
    } else {
        double k = std::floor(pos / d);
        // Converting a double too large for int is undefined, so the loop number is capped first.
        loop = k >= INT_MAX ? INT_MAX - 1 : static_cast<int>(k);
        t = pos - k * d;
        // The exact end belongs to the last loop, not to a new one. With d = 2 and 3 loops, pos =
        // 6 gives k = 3, which becomes loop 2 at t = 2.
        if (n.loops > 0 && loop >= n.loops) {
            loop = n.loops - 1;
            t = d;
        }
    }
    // A step can jump over a loop's end. With d = 2, going from 1.9 to 2.1 under Restart renders
    // 2, then 0, then 0.1. The render at 0 also rewinds a sequence, which re-arms its callbacks
    // for the new loop.
    if (loop > n.loop) {
        // Finish the loop it was in; a restart goes back to the start values.
        RenderAt(n, n.loop, d);
        if (n.killed) return false;
        if (n.loopType == LoopType::Restart) {
            RenderAt(n, loop, 0);
            if (n.killed) return false;
        }
    }
    n.loop = loop;
    n.position = pos;
    RenderAt(n, loop, t);
    if (n.killed) return false;
    Call(n.onUpdate, "OnUpdate");
    if (n.killed) return false;
    // completed makes OnComplete fire once per arrival. Moving back clears it, so a child in a
    // looping sequence completes again on each pass.
    if (pos >= total - kEndSlack) {
        if (!n.completed) {
            n.completed = true;
            Call(n.onComplete, "OnComplete");
        }
    } else {
        n.completed = false;
    }
    return !n.killed;
}

void SequenceNode::Render(float, float t) {
    TweenRuntime* rt = TweenRuntime::Current();
    if (!rt) return;
    // An easing that overshoots can ask for a time outside the sequence, so it is held within
    // 0..length.
    float to = std::clamp(t, 0.f, length);
    float from = cursor;
    cursor = to;
    // An unmoved cursor counts as forward, so a render from 0 to 0 still fires a callback placed
    // at 0.
    if (to >= from) {
        for (size_t i = 0; i < items.size() && !killed; ++i) {
            Item& it = items[i];
            if (it.start > to) break;
            if (!it.node) {
                if (!it.fired) {
                    it.fired = true;
                    rt->Call(it.callback, "sequence callback");
                }
                continue;
            }
            TweenNode& c = *it.node;
            double local = double(to) - it.start - c.delay;
            // A negative local time means the child is still in its delay. A child that completed
            // a hair short of its end, within kEndSlack, is not skipped and gets moved to the
            // exact end.
            if (local < 0 || (c.completed && c.position >= c.TotalDuration())) continue;
            if (!rt->Goto(c, local)) return;
        }
    } else {
        // Walks backwards so that where children change the same value, the earliest one writes
        // last and its state stands. Callbacks are not called on the way back, only re-armed.
        for (size_t i = items.size(); i-- > 0 && !killed;) {
            Item& it = items[i];
            if (!it.node) {
                if (it.start >= to) it.fired = false;
                continue;
            }
            TweenNode& c = *it.node;
            double local = std::max(0.0, double(to) - it.start - c.delay);
            // A child that never started has nothing to undo, and moving it would run its Startup
            // and OnStart.
            if (!c.started || (c.position <= 0 && local <= 0)) continue;
            if (!rt->Goto(c, local)) return;
        }
    }
}

// Ends a tween without calling its callbacks. The whole tree is marked, but only the top node is
// queued, since Free descends by itself. Outside a TweenBusy scope n is freed before this returns.
void TweenRuntime::KillQuietly(TweenNode& n) {
    if (n.killed) return;
    std::vector<TweenNode*> stack{&n};
    while (!stack.empty()) {
        TweenNode* t = stack.back();
        stack.pop_back();
        t->killed = true;
        if (t->IsSequence())
            for (auto& it : static_cast<SequenceNode*>(t)->items)
                if (it.node) stack.push_back(it.node);
    }
    dead_.push_back(&n);
    if (stepping_ == 0) Sweep();
}

void TweenRuntime::Free(TweenNode& n) {
    // Children go first because they are found through this node's items. The slot number is
    // copied out because clearing the slot destroys n.
    if (n.IsSequence())
        for (auto& it : static_cast<SequenceNode&>(n).items)
            if (it.node) Free(*it.node);
    uint32_t slot = n.slot;
    slots_[slot] = {};
    freeSlots_.push_back(slot);
}

void TweenRuntime::Sweep() {
    if (dead_.empty()) return;
    // Must run before the nodes are freed, as it reads them. It also drops tweens that have joined
    // a sequence, which from then on are moved by their parent.
    std::erase_if(active_, [](TweenNode* t) { return t->killed || t->parent; });
    std::vector<TweenNode*> dead;
    // Swapped out so that a kill made while a node is destroyed lands in a fresh list, not in the
    // one being walked.
    dead.swap(dead_);
    for (TweenNode* t : dead) Free(*t);
}

TweenBusy::~TweenBusy() {
    if (--depth == 0) rt.Sweep();
}

void TweenRuntime::Complete(TweenNode& n) {
    if (n.killed) return;
    if (n.parent) {
        Error("a tween in a sequence is completed by its sequence");
        return;
    }
    TweenBusy busy(*this, stepping_);
    // An endless tween has no total to go to. Going to its current position makes sure it has
    // started, and OnComplete is called directly because Goto is not sent to an end.
    if (n.loops < 0) {
        // Endless: the end of the loop it is in.
        if (!Goto(n, n.position)) return;
        RenderAt(n, n.loop, n.LoopDuration());
        if (n.killed) return;
        Call(n.onComplete, "OnComplete");
    } else if (!Goto(n, n.TotalDuration())) {
        return;
    }
    KillQuietly(n);
}

void TweenRuntime::Kill(TweenNode& n, bool complete) {
    if (n.parent) {
        Error("a tween in a sequence is killed with its sequence");
        return;
    }
    if (complete)
        Complete(n);
    else
        KillQuietly(n);
}

// A sequence matches if any tween nested in it does, so killing by target ends the whole sequence.
bool TweenRuntime::Matches(const TweenNode& n, const void* target) const {
    if (n.target == target) return true;
    if (n.IsSequence())
        for (auto& it : static_cast<const SequenceNode&>(n).items)
            if (it.node && Matches(*it.node, target)) return true;
    return false;
}

int TweenRuntime::KillTarget(const void* target, bool complete) {
    // Tweens without a target hold null and would otherwise all match.
    if (!target) return 0;
    TweenBusy busy(*this, stepping_);
    int count = 0;
    // The size is read again on each turn, so matching tweens created by completion callbacks are
    // ended too. Indexing survives the growth of active_, which iterators would not.
    for (size_t i = 0; i < active_.size(); ++i) {
        TweenNode* t = active_[i];
        if (t->killed || t->parent || !Matches(*t, target)) continue;
        ++count;
        Kill(*t, complete);
    }
    return count;
}

int TweenRuntime::KillAll(bool complete) {
    TweenBusy busy(*this, stepping_);
    int count = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        TweenNode* t = active_[i];
        if (t->killed || t->parent) continue;
        ++count;
        Kill(*t, complete);
    }
    return count;
}

size_t TweenRuntime::ActiveCount() const {
    size_t count = 0;
    for (TweenNode* t : active_)
        if (!t->killed && !t->parent) ++count;
    return count;
}

void TweenRuntime::Step(float gameDelta, float realDelta) {
    TweenBusy busy(*this, stepping_);
    World* w = World::Current();
    bool inFrame = w && w->inFrame();
    uint64_t frame = w ? w->frameCount() : 0;
    // Fixed up front, unlike in KillTarget, so tweens created by callbacks wait for the next step.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenNode* t = active_[i];
        if (t->killed || t->parent || t->paused) continue;
        // Made during this frame: it starts moving on the next one.
        if (inFrame && t->createdInFrame && t->createdFrame == frame) continue;
        // elapsed includes the delay. With a delay of 0.5 and steps of 0.2, the first two steps
        // only wait, and the third moves the tween to 0.6 - 0.5 = 0.1, so the overrun isn't lost.
        t->elapsed += t->clock == UpdateClock::Real ? realDelta : gameDelta;
        if (t->elapsed < t->delay) continue;
        if (Goto(*t, t->elapsed - t->delay) && t->completed) KillQuietly(*t);
    }
}

void TweenRuntime::OnFrameUpdate() {
    if (World* w = World::Current()) Step(w->deltaTime(), w->realDeltaTime());
}

// Handles ----------------------------------------------------------------------

TweenNode* Tween::node() const {
    if (id_ == 0) return nullptr;
    TweenRuntime* rt = TweenRuntime::Current();
    return rt ? rt->Find(slot_, id_) : nullptr;
}

bool Tween::IsActive() const { return node() != nullptr; }

// Only the top of the tree can be paused, so a child reports its root's state. A tween still in
// its delay counts as playing.
bool Tween::IsPlaying() const {
    TweenNode* n = node();
    while (n && n->parent) n = n->parent;
    return n && !n->paused;
}

float Tween::Duration(bool includeLoops) const {
    TweenNode* n = node();
    return !n ? 0.f : includeLoops ? n->TotalDuration() : n->LoopDuration();
}

float Tween::Elapsed() const {
    TweenNode* n = node();
    return n ? static_cast<float>(n->position) : 0.f;
}

// The index of the running loop equals the number of loops behind it. At the end it stays on the
// last index, so a completed tween answers with the full count.
int Tween::CompletedLoops() const {
    TweenNode* n = node();
    return !n ? 0 : n->completed ? n->loops : n->loop;
}

Tween& Tween::SetEase(Ease ease) { return SetEase(ease, NAN, NAN); }

Tween& Tween::SetEase(Ease ease, float amplitudeOrOvershoot, float period) {
    if (TweenNode* n = node()) {
        n->ease = ease == Ease::Unset ? TweenRuntime::Current()->defaults.ease : ease;
        n->easeA = amplitudeOrOvershoot;
        n->easeB = period;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenNode* n = node()) {
        if (n->parent && loops < 0) {
            TweenRuntime::Current()->Error("endless loops in a sequence play once");
            loops = 1;
        }
        // Any negative count is stored as -1, meaning endless, and 0 counts as one loop.
        n->loops = loops < 0 ? -1 : std::max(loops, 1);
        n->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenNode* n = node()) n->delay = std::max(seconds, 0.f);
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenNode* n = node()) n->relative = relative;
    return *this;
}

Tween& Tween::SetUpdate(UpdateClock clock) {
    if (TweenNode* n = node()) n->clock = clock;
    return *this;
}

// The pointer serves KillTarget's comparison, while the life token is kept alongside it so the two
// always change together.
Tween& Tween::SetTarget(const Object* target) {
    if (TweenNode* n = node()) {
        n->target = target;
        n->SetLife(target);
    }
    return *this;
}

// Holds a single callback, so a second call replaces the first. It has no effect once the tween
// has started.
Tween& Tween::OnStart(std::function<void()> callback) {
    if (TweenNode* n = node()) n->onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenNode* n = node()) n->onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenNode* n = node()) n->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (TweenNode* n = node()) TweenRuntime::Current()->Kill(*n, complete);
}

void Tween::Complete() {
    if (TweenNode* n = node()) TweenRuntime::Current()->Complete(*n);
}

void Tween::Pause() {
    if (TweenNode* n = node(); n && !n->parent) n->paused = true;
}

void Tween::Play() {
    if (TweenNode* n = node(); n && !n->parent) n->paused = false;
}

// Sequences --------------------------------------------------------------------

SequenceNode* Sequence::sequence() const {
    TweenNode* n = node();
    return n && n->IsSequence() ? static_cast<SequenceNode*>(n) : nullptr;
}

namespace {
// Unscoped so that the values convert to the int parameter of Sequence::Add.
enum Where { kAppend, kJoin, kInsert, kPrepend };
}

Sequence& Sequence::Add(int where, float time, const Tween& tween) {
    SequenceNode* s = sequence();
    TweenNode* c = tween.node();
    if (!s || !c) return *this;
    TweenRuntime& rt = *TweenRuntime::Current();
    bool cycle = false;
    // Walks from this sequence up to its root. Finding c on the way means it would end up inside
    // itself, and the parent walks would never end.
    for (TweenNode* p = s; p; p = p->parent) cycle |= p == c;
    if (s->started || c->started || c->parent || cycle) {
        rt.Error("only a tween that has not started goes into a sequence that has not started");
        return *this;
    }
    if (c->loops < 0) {
        rt.Error("endless loops in a sequence play once");
        c->loops = 1;
    }
    c->parent = s;
    // Measured once, here, so a tween's delay and loops should be set before it is added.
    // Appending 1.5 seconds and then 2 to an empty sequence gives starts 0 and 1.5 and a length of
    // 3.5; joining 3 seconds then starts at 1.5 and stretches the length to 4.5.
    float span = s->Span(*c);
    float start = 0;
    switch (where) {
        case kAppend:
            start = s->length;
            s->lastStart = start;
            break;
        case kJoin: start = s->lastStart; break;
        // lastStart is left alone, so a later Join still lines up with the last appended or
        // prepended tween.
        case kInsert: start = std::max(time, 0.f); break;
        case kPrepend:
            // Shifting every start by the same amount keeps the items sorted.
            for (auto& it : s->items) it.start += span;
            s->length += span;
            s->lastStart = 0;
            break;
    }
    s->length = std::max(s->length, start + span);
    s->Place({start, c, {}, false});
    return *this;
}

Sequence& Sequence::Append(const Tween& tween) { return Add(kAppend, 0, tween); }
Sequence& Sequence::Join(const Tween& tween) { return Add(kJoin, 0, tween); }
Sequence& Sequence::Insert(float time, const Tween& tween) { return Add(kInsert, time, tween); }
Sequence& Sequence::Prepend(const Tween& tween) { return Add(kPrepend, 0, tween); }

Sequence& Sequence::AppendInterval(float seconds) {
    // A gap needs no item: the next Append starts at the longer length. As with the other edits, a
    // started sequence ignores it.
    if (SequenceNode* s = sequence(); s && !s->started) s->length += std::max(seconds, 0.f);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (SequenceNode* s = sequence(); s && !s->started) {
        seconds = std::max(seconds, 0.f);
        for (auto& it : s->items) it.start += seconds;
        s->length += seconds;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // Placed at the current end without adding length. It is still reached, because Render
    // includes items that start exactly at its time.
    if (SequenceNode* s = sequence(); s && !s->started) s->Place({s->length, nullptr, std::move(callback), false});
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (SequenceNode* s = sequence(); s && !s->started) {
        time = std::max(time, 0.f);
        // The cursor never passes length, so the sequence has to stretch to the callback's time
        // for it to fire.
        s->length = std::max(s->length, time);
        s->Place({time, nullptr, std::move(callback), false});
    }
    return *this;
}

}  // namespace Hostrun
