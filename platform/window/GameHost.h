#pragma once
// The program's frame loop: steps the world from the real clock at the
// application's frame rate, in a window when there is a display
// (window/GameWindow.h) and headless otherwise, and
// takes screenshots through the software renderer, so that they look the same
// with or without a display.
//
// What a caller must know: Run returns when the frames asked for ran, the
// window was closed, the world asked to quit or the program got SIGINT or
// SIGTERM; it then writes the screenshot asked for and sends the quit
// notification (which writes the stored settings), once.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/window/GameWindow.h"

namespace Hostrun {

class World;

struct HostOptions {
    bool headless = false;    // never open a window
    std::optional<uint64_t> frames;  // 0: until quit
    uint64_t headlessFrames = 0;     // when none were given and there is no window
    std::optional<double> fps;       // paces the frames whatever the game asks
    std::string screenshot;   // a PNG of the last frame, written before the quit
    GameWindow::Options window;

    // Reads --headless, --frames=N, --fps=N and --screenshot=FILE; other
    // arguments are left to their readers. False with the reason in `error`
    // for a value that is not one.
    bool Parse(int argc, const char* const* argv, std::string* error = nullptr);
};

class GameHost {
public:
    GameHost(World& world, HostOptions options);
    ~GameHost();

    // Opens the window unless headless was asked or there is no display;
    // answers whether it is open.
    bool OpenWindow(std::string* error = nullptr);
    bool windowed() const { return window_ != nullptr; }
    GameWindow* window() const { return window_.get(); }

    // See above; the number of frames that ran.
    uint64_t Run();
    // The frame rate Run paces at, looked at before every frame: --fps when
    // given, else the application's target frame rate when it sets one
    // (device/Application.h), else 60. Vertical sync, when the application
    // asks for it, is asked of the window's renderer on top (GameWindow).
    double pace() const;
    // What Run will run: the frames given, else until quit in a window and
    // headlessFrames without one (0: until quit).
    uint64_t frames() const { return options_.frames.value_or(window_ ? 0 : options_.headlessFrames); }

    // The current frame drawn off screen at the screen's size, as a PNG.
    bool Screenshot(const std::string& path, std::string* error = nullptr);
    // Where F12 writes: "Screenshot-<date>-<time>.png" in the persistent
    // data folder (a number added when that name is taken).
    static std::string NextScreenshotPath();

private:
    World& world_;
    HostOptions options_;
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<SceneRenderer> offscreen_;
};

}  // namespace Hostrun
