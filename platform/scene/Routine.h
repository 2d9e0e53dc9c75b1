#pragma once
// Routines: coroutines owned by a behaviour that resume over frames.
//
//   Routine Blink(Scenit* s) {
//       for (;;) { s->SetActive(!s->activeSelf()); co_await WaitSeconds(0.5f); }
//   }
//   behaviour->StartRoutine(Blink(scenit));
//
// g++ 12 destroys a temporary made inside a co_await operand twice, so a
// lambda that captures anything with a destructor must be named first:
//   auto ready = WaitUntil([req] { return req->isDone(); });
//   co_await ready;        // not: co_await WaitUntil([req] {...});
//
// A routine runs at once until its first wait. It ends silently, without being
// resumed again, when stopped by handle, when its owner is destroyed or when the
// owner's scenit is deactivated. `co_await` on another routine runs it inline
// as part of this one.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace Hostrun {

class Behaviour;

namespace detail {
struct RoutineRecord;
}

class Routine {
public:
    struct promise_type {
        detail::RoutineRecord* record = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }

    // Awaiting a routine runs it as a nested part of the awaiting one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume();

    Handle release() { return std::exchange(h_, {}); }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

// Identifies one started routine; stays valid (and harmless) after it ended.
struct RoutineId {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0: no routine
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

namespace detail {
enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, Until, EndOfFrame };

struct RoutineRecord {
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // innermost running routine, the one to resume
    Behaviour* owner = nullptr;
    WaitKind wait = WaitKind::None;
    uint64_t waitFrame = 0;  // frame on which the wait began
    double wakeAt = 0;       // game or real time to resume at
    std::function<bool()> until;
    uint32_t slot = 0;
    uint32_t generation = 1;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
};

// Sets the wait of the routine being resumed and suspends it.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter NextFrame() { return {detail::WaitKind::NextFrame}; }
inline detail::WaitAwaiter EndOfFrame() { return {detail::WaitKind::EndOfFrame}; }
// Game time: stands still at time scale 0.
inline detail::WaitAwaiter WaitSeconds(double s) { return {detail::WaitKind::GameSeconds, s}; }
// Real time since start-up: goes on whatever the time scale.
inline detail::WaitAwaiter WaitRealSeconds(double s) { return {detail::WaitKind::RealSeconds, s}; }
// Checked once per frame, at the routine pass; resumes when true.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {detail::WaitKind::Until, 0, std::move(condition)};
}

}  // namespace Hostrun
