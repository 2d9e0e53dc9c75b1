#pragma once
// Keys as the frame sees them; tests and the host script presses between
// frames.
#include <bitset>
#include <cstdint>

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
};

class InputState {
public:
    static constexpr size_t kKeys = 512;

    // Scripting: the press shows as "went down" during the next frame.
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

    // Frame driver: moves scripted edges into the new frame.
    void BeginFrame() {
        down_ = pendingDown_;
        up_ = pendingUp_;
        pendingDown_.reset();
        pendingUp_.reset();
    }

private:
    static size_t Index(KeyCode k) { return static_cast<size_t>(k) % kKeys; }
    std::bitset<kKeys> held_, down_, up_, pendingDown_, pendingUp_;
};

}  // namespace Hostrun
