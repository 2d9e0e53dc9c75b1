#pragma once
// The game's window on a desktop: resizable, drawn through the 2D renderer
// (hardware where the display offers it, software otherwise), and the source
// of the world's input. Between frames, PumpEvents hands what happened to the
// world the way tests script it: the mouse's left button and fingers become
// the pointer (screen pixels from the lower left), keys become key codes
// (Escape is the back key), the screen takes the window's drawable size,
// focus and minimising become the focus and pause notifications, and closing
// the window asks the world to quit.
//
// What a caller must know: one window at a time, on the main thread; Open
// fails (with the reason) where there is no display to open it on.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/DrawList.h"

namespace Hostrun {

class SceneRenderer;
class World;

class GameWindow {
public:
    struct Options {
        int width = 540, height = 960;  // portrait
        std::string title = "Hostrun";
    };

    // Whether there is a display to try: $DISPLAY or $WAYLAND_DISPLAY, or a
    // video driver named in $SDL_VIDEODRIVER (tests use "dummy").
    static bool DisplayAvailable();
    static std::unique_ptr<GameWindow> Open(const Options& options, std::string* error = nullptr);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Hands the events that arrived since the last call to the world (see
    // above), and sets the screen's size to the window's.
    void PumpEvents(World& world);
    // Draws the world's frame and shows it; first asks the renderer for
    // vertical sync, or for none, when the application's wish
    // (Application::vSyncCount) changed.
    DrawStats Present(World& world);
    // Whether vertical sync was last asked of the renderer (none at first),
    // and whether the renderer took it.
    bool vSyncAsked() const { return vSyncAsked_; }
    bool vSyncTaken() const { return vSyncTaken_; }

    // The window was closed (or the program told to stop).
    bool closed() const { return closed_; }
    // F12 went down since the last call.
    bool TakeScreenshotRequest();
    // Drawable size in pixels.
    int width() const;
    int height() const;
    // The backend's name ("software", "opengl", ...).
    std::string rendererName() const;
    // The window's id among the desktop's events.
    uint32_t id() const;

private:
    struct Impl;
    explicit GameWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<SceneRenderer> scene_;
    bool closed_ = false;
    bool screenshot_ = false;
    bool paused_ = false;
    bool vSyncAsked_ = false, vSyncTaken_ = false;
};

}  // namespace Hostrun
