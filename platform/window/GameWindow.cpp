/*
 * Connects an SDL window to a World. PumpEvents drains SDL's queue into the world's input and its
 * focus and pause notifications, turning positions into drawable pixels from the lower left, and
 * Present draws the world and shows the result. Closing and F12 are only noted as flags here, for
 * the frame loop to read after pumping. Impl owns the SDL handles, and the scene renderer drawing
 * through them has to go first.
 */
#include "platform/window/GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "platform/device/Application.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/log/EngineLog.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SdlBackend.h"
#include "platform/scene/World.h"

namespace Hostrun {

namespace {

bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// SDL's key codes of printable keys are their ASCII codes, as ours are.
KeyCode ToKeyCode(SDL_Keycode k) {
    // Besides the printable keys this takes in Escape, Tab, Return and Backspace, whose SDL codes
    // are control characters. Keys without a character have far larger codes and fall through to
    // the checks below.
    if (k > 0 && k < 128) return static_cast<KeyCode>(k);
    // Works by distance from F1, so F12 is KeyCode::F1 + 11; KeyCode must keep F1 to F12 in one
    // unbroken run.
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    if (k == SDLK_AC_BACK) return KeyCode::Escape;  // a phone's back key
    return KeyCode::None;
}

}  // namespace

// Made only after the video subsystem started, so that the one SDL_QuitSubSystem in the destructor
// matches one successful init. A half-built Impl may be dropped, since handles still null are
// skipped.
struct GameWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Small pointer numbers for the fingers now down, keyed by SDL's own ids, which can be any
    // 64-bit value.
    std::map<SDL_FingerID, int> fingers;
    int nextFinger = 0;

    ~Impl() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // The last user of SDL lets go of what it holds for the desktop
        // (its message bus connection among it).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }

    // Window points to drawable pixels from the lower left.
    Vec2 ToScreen(float x, float y) const {
        // On a high-density display the drawable has more pixels than the window has points. With
        // a 540x960 window over 1080x1920 pixels, (100, 200) becomes (200, 1920 - 400) = (200,
        // 1520).
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        const float sx = float(pw) / float(std::max(ww, 1)), sy = float(ph) / float(std::max(wh, 1));
        return {x * sx, float(ph) - y * sy};
    }
    // SDL gives finger positions as fractions of the window with y downwards: (0.5, 0.25) over
    // 540x960 pixels becomes (270, 720).
    Vec2 FingerToScreen(float nx, float ny) const {
        int pw = 1, ph = 1;
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        return {nx * float(pw), (1 - ny) * float(ph)};
    }
    // A finger keeps its number from down to up. With 0 and 1 down, lifting 0 and putting down
    // another gives 2, so no number still in use is handed out twice; once all are up, counting
    // starts at 0 again.
    int Finger(SDL_FingerID id, bool release) {
        auto it = fingers.find(id);
        if (it == fingers.end()) it = fingers.emplace(id, nextFinger++).first;
        int n = it->second;
        if (release) fingers.erase(it);
        if (fingers.empty()) nextFinger = 0;
        return n;
    }
};

bool GameWindow::DisplayAvailable() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER"); }

GameWindow::GameWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GameWindow::~GameWindow() {
    scene_.reset();  // its textures belong to the renderer
}

std::unique_ptr<GameWindow> GameWindow::Open(const Options& options, std::string* error) {
    // Copies SDL's message while impl still exists, before its cleanup can make further SDL calls.
    auto fail = [&](const char* what) -> std::unique_ptr<GameWindow> {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    // Fingers are read as fingers, not also as a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // SDL counts the users of a subsystem, so closing one window leaves video running for another
    // that is still open.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL_InitSubSystem(video)");
    auto impl = std::make_unique<Impl>();
    // From here on every failure returns through impl's destructor, which undoes what was opened
    // so far.
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) return fail("SDL_CreateWindow");
    // Vertical sync is the application's to ask for (Present).
    impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED);
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) return fail("SDL_CreateRenderer");
    std::unique_ptr<GameWindow> w(new GameWindow(std::move(impl)));
    w->scene_ = SceneRendererAccess::Over(w->impl_->renderer);
    // Gives the screen its real size at once, for code that asks before the first PumpEvents.
    Screen::SetSize(w->width(), w->height());
    return w;
}

int GameWindow::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return w;
}

int GameWindow::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return h;
}

std::string GameWindow::rendererName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(impl_->renderer, &info) == 0 ? info.name : "";
}

uint32_t GameWindow::id() const { return SDL_GetWindowID(impl_->window); }

bool GameWindow::TakeScreenshotRequest() { return std::exchange(screenshot_, false); }

void GameWindow::PumpEvents(World& world) {
    InputState& input = world.input();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                closed_ = true;
                break;
            case SDL_WINDOWEVENT:
                // SDL has one queue for all windows; another window's close or focus must not act
                // on this one.
                if (e.window.windowID != id()) break;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        closed_ = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        world.SendFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        world.SendFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // paused_ pairs the notifications: a repeated minimise sends nothing, and
                        // neither does a restore that no minimise came before, such as one after
                        // maximising.
                        if (!std::exchange(paused_, true)) world.SendPause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        if (std::exchange(paused_, false)) world.SendPause(false);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Mouse events that SDL makes up from touches are dropped, as the finger events
                // already carry them; otherwise one tap would count twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    input.MouseDown(impl_->ToScreen(float(e.button.x), float(e.button.y)));
                else
                    input.MouseUp(impl_->ToScreen(float(e.button.x), float(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    input.MouseMove(impl_->ToScreen(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which != SDL_TOUCH_MOUSEID) input.Scroll({e.wheel.preciseX, e.wheel.preciseY});
                break;
            case SDL_FINGERDOWN:
                input.TouchDown(impl_->Finger(e.tfinger.fingerId, false), impl_->FingerToScreen(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                input.TouchMove(impl_->Finger(e.tfinger.fingerId, false), impl_->FingerToScreen(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                input.TouchUp(impl_->Finger(e.tfinger.fingerId, true));
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key makes SDL repeat its key-down; only the first one counts as a press.
                if (e.key.repeat) break;
                KeyCode k = ToKeyCode(e.key.keysym.sym);
                if (k == KeyCode::None) break;
                if (e.type == SDL_KEYDOWN) {
                    input.Press(k);
                    if (k == KeyCode::F12) screenshot_ = true;
                } else {
                    input.Release(k);
                }
                break;
            }
            default:
                break;
        }
    }
    // Read after the queue is empty, whatever events came, so the step that follows sees the
    // current size.
    Screen::SetSize(width(), height());
}

DrawStats GameWindow::Present(World& world) {
    // Only a change between none and some reaches the renderer: going from 1 to 2 asks nothing
    // new. vSyncAsked_ is stored even when the renderer refuses, so a refusal is logged once and
    // not retried every frame.
    if (const bool want = Application::vSyncCount() > 0; want != vSyncAsked_) {
        vSyncAsked_ = want;
        vSyncTaken_ = SDL_RenderSetVSync(impl_->renderer, want ? 1 : 0) == 0;
        if (!vSyncTaken_)
            EngineLog::Write(LogKind::Warning, std::string("The renderer did not take vertical sync ") +
                                                   (want ? "on" : "off") + ": " + SDL_GetError());
    }
    DrawStats stats = scene_->Render(world);
    SDL_RenderPresent(impl_->renderer);
    return stats;
}

}  // namespace Hostrun
