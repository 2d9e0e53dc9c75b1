#pragma once
// Keys and pointers as the frame sees them. Tests, the host script and the
// window report presses, moves and releases between frames; BeginFrame turns
// them into the new frame's state ("went down this frame", "held", "went up
// this frame"). The pointer is the mouse (its primary button) or a finger;
// the primary pointer's answers come from the first finger while one touches,
// else from the mouse.
#include <algorithm>
#include <bitset>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/math/Math.h"

namespace Hostrun {

enum class KeyCode : uint16_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    F1 = 282,
    F2 = 283,
    F3 = 284,
    F4 = 285,
    F5 = 286,
    F6 = 287,
    F7 = 288,
    F8 = 289,
    F9 = 290,
    F10 = 291,
    F11 = 292,
    F12 = 293,
    // Letters and digits are their lower-case ASCII codes ('a' is 97).
};

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class InputState {
public:
    static constexpr size_t kKeys = 512;

    // Keys. Scripting: the press shows as "went down" during the next frame.
    void Press(KeyCode k) {
        pendingDown_.set(Index(k));
        held_.set(Index(k));
    }
    void Release(KeyCode k) {
        held_.reset(Index(k));
        pendingUp_.set(Index(k));
    }
    bool GetKeyDown(KeyCode k) const { return down_.test(Index(k)); }
    bool GetKeyUp(KeyCode k) const { return up_.test(Index(k)); }
    bool GetKey(KeyCode k) const { return held_.test(Index(k)); }

    // The mouse, in screen pixels from the lower left. A press and a release
    // between two frames both show in the next frame; a second press waits
    // for the frame after.
    void MouseDown(Vec2 position) { events_.push_back({Event::Down, kMouse, position}); }
    void MouseMove(Vec2 position) { events_.push_back({Event::Move, kMouse, position}); }
    void MouseUp(Vec2 position) { events_.push_back({Event::Up, kMouse, position}); }
    void MouseUp() { MouseUp(mouse_.position); }
    void Scroll(Vec2 delta) { events_.push_back({Event::Scroll, kMouse, delta}); }
    // Fingers, by id. A finger changes phase at most once a frame: what
    // follows a press or a release of the same finger waits for the next.
    void TouchDown(int fingerId, Vec2 position) { events_.push_back({Event::Down, fingerId, position}); }
    void TouchMove(int fingerId, Vec2 position) { events_.push_back({Event::Move, fingerId, position}); }
    void TouchUp(int fingerId) { events_.push_back({Event::Up, fingerId, {}}); }
    // Off: only one finger is tracked; a finger that comes down while another
    // touches is ignored, with its moves and its release. On by default.
    bool multiTouchEnabled() const { return multiTouch_; }
    void multiTouchEnabled(bool on) { multiTouch_ = on; }

    bool mouseButtonDown() const { return mouse_.down; }
    bool mouseButton() const { return mouse_.held; }
    bool mouseButtonUp() const { return mouse_.up; }
    Vec2 mousePosition() const { return mouse_.position; }
    Vec2 mouseDelta() const { return mouse_.delta; }
    Vec2 scrollDelta() const { return scroll_; }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_[static_cast<size_t>(i)]; }
    const std::vector<Touch>& touches() const { return touches_; }

    // The primary pointer: the first finger while one touches, else the mouse.
    bool GetPointerDown() const { return touches_.empty() ? mouse_.down : touches_[0].phase == TouchPhase::Began; }
    bool GetPointer() const { return touches_.empty() ? mouse_.held : touches_[0].phase != TouchPhase::Ended; }
    bool GetPointerUp() const { return touches_.empty() ? mouse_.up : touches_[0].phase == TouchPhase::Ended; }
    Vec2 pointerPosition() const { return touches_.empty() ? mouse_.position : touches_[0].position; }

    // Frame driver: moves what was reported into the new frame.
    void BeginFrame();

private:
    static constexpr int kMouse = -1;
    struct Event {
        enum Kind { Down, Move, Up, Scroll } kind;
        int id;
        Vec2 value;
    };
    struct Mouse {
        Vec2 position, delta;
        bool held = false, down = false, up = false;
    };
    static size_t Index(KeyCode k) { return static_cast<size_t>(k) % kKeys; }
    // False when the event must wait for the next frame.
    bool Apply(const Event& e);
    Touch* FindTouch(int id);

    std::bitset<kKeys> held_, down_, up_, pendingDown_, pendingUp_;
    std::deque<Event> events_;
    Mouse mouse_;
    Vec2 scroll_;
    std::vector<Touch> touches_;
    std::vector<int> changed_;  // fingers that changed phase this frame
    bool multiTouch_ = true;
};

inline void InputState::BeginFrame() {
    down_ = pendingDown_;
    up_ = pendingUp_;
    pendingDown_.reset();
    pendingUp_.reset();

    mouse_.down = mouse_.up = false;
    mouse_.delta = {};
    scroll_ = {};
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    changed_.clear();
    while (!events_.empty() && Apply(events_.front())) events_.pop_front();
}

inline Touch* InputState::FindTouch(int id) {
    for (Touch& t : touches_)
        if (t.fingerId == id) return &t;
    return nullptr;
}

inline bool InputState::Apply(const Event& e) {
    if (e.id == kMouse) {
        switch (e.kind) {
            case Event::Down:
                if (mouse_.up) return false;
                if (!mouse_.held) mouse_.down = mouse_.held = true;
                break;
            case Event::Up:
                if (!mouse_.held) return true;
                mouse_.held = false;
                mouse_.up = true;
                break;
            case Event::Move:
                break;
            case Event::Scroll:
                scroll_ += e.value;
                return true;
        }
        mouse_.delta += e.value - mouse_.position;
        mouse_.position = e.value;
        return true;
    }
    Touch* t = FindTouch(e.id);
    bool changed = std::find(changed_.begin(), changed_.end(), e.id) != changed_.end();
    switch (e.kind) {
        case Event::Down:
            if (t) return t->phase != TouchPhase::Ended;  // a second press of a held finger is nothing
            if (changed) return false;
            if (!multiTouch_ && !touches_.empty()) return true;
            touches_.push_back({e.id, e.value, {}, TouchPhase::Began});
            changed_.push_back(e.id);
            return true;
        case Event::Move:
            if (!t) return true;
            if (t->phase == TouchPhase::Ended) return false;
            t->deltaPosition += e.value - t->position;
            t->position = e.value;
            if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            return true;
        case Event::Up:
            if (!t) return true;
            if (changed) return false;
            t->phase = TouchPhase::Ended;
            changed_.push_back(e.id);
            return true;
        case Event::Scroll:
            scroll_ += e.value;
            return true;
    }
    return true;
}

}  // namespace Hostrun
