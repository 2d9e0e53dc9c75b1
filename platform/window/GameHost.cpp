/*
 * Drives a World frame by frame until a stop or a frame count ends the loop. Each round takes the
 * window's events, checks for a stop, sleeps until the frame is due, steps the world by the time
 * that really passed, then draws. OpenWindow has to come before Run for a window to be used;
 * without one the same loop runs with no drawing. Screenshots share one offscreen renderer, made
 * on first need.
 */
#include "platform/window/GameHost.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <thread>

#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/io/Paths.h"
#include "platform/log/EngineLog.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/World.h"
#include "platform/text/Text.h"

namespace Hostrun {

namespace {

// Set in the signal handler and read once a round by Run, which does the actual stopping outside
// the handler.
std::atomic<bool> s_Stop{false};

// Where neither --fps nor the application names a frame rate.
constexpr double kDefaultFrameRate = 60;

extern "C" void OnStopSignal(int) { s_Stop.store(true); }

// Headless, SIGINT and SIGTERM stop the loop as closing the window does
// (SDL turns them into its quit event while a window is open).
struct StopSignals {
    using Handler = void (*)(int);
    Handler oldInt, oldTerm;
    StopSignals() : oldInt(std::signal(SIGINT, OnStopSignal)), oldTerm(std::signal(SIGTERM, OnStopSignal)) {
        // Clears a stop left from an earlier Run, which would otherwise end this one before its
        // first frame.
        s_Stop.store(false);
    }
    ~StopSignals() {
        std::signal(SIGINT, oldInt);
        std::signal(SIGTERM, oldTerm);
    }
};

}  // namespace

// Stops at the first bad value; fields set by earlier arguments keep what they were given.
bool HostOptions::Parse(int argc, const char* const* argv, std::string* error) {
    auto bad = [&](std::string_view arg) {
        if (error) *error = "not a valid value: " + std::string(arg);
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--headless") {
            headless = true;
        } else if (a.starts_with("--frames=")) {
            int64_t n = 0;
            // Read as a signed number so that "-1" parses and is then refused by the range check.
            if (!Text::TryParseInt64(a.substr(9), n) || n < 0) return bad(a);
            frames = static_cast<uint64_t>(n);
        } else if (a.starts_with("--fps=")) {
            float f = 0;
            // Written as !(f > 0) so that NaN is refused too; f <= 0 would let it through.
            if (!Text::TryParseFloat(a.substr(6), f) || !(f > 0) || f > 1000) return bad(a);
            fps = f;
        } else if (a.starts_with("--screenshot=")) {
            screenshot = a.substr(13);
            if (screenshot.empty()) return bad(a);
        }
    }
    return true;
}

GameHost::GameHost(World& world, HostOptions options) : world_(world), options_(std::move(options)) {}

GameHost::~GameHost() = default;

bool GameHost::OpenWindow(std::string* error) {
    if (window_) return true;
    if (options_.headless) {
        if (error) *error = "headless was asked for";
        return false;
    }
    if (!GameWindow::DisplayAvailable()) {
        if (error) *error = "no display";
        return false;
    }
    window_ = GameWindow::Open(options_.window, error);
    return window_ != nullptr;
}

double GameHost::pace() const {
    if (options_.fps) return *options_.fps;
    const int target = Application::targetFrameRate();
    return target > 0 ? target : kDefaultFrameRate;
}

uint64_t GameHost::Run() {
    using clock = std::chrono::steady_clock;
    // Lives to the end of Run, so a signal during the last screenshot or the quit notification
    // does not kill the program halfway.
    StopSignals signals;
    auto last = clock::now();
    const uint64_t count = frames();
    uint64_t ran = 0;
    // A break skips the increment, so a window closed before the first step gives 0.
    for (; count == 0 || ran < count; ++ran) {
        if (window_) {
            window_->PumpEvents(world_);
            if (window_->closed()) break;
        }
        if (world_.quitRequested() || s_Stop.load()) break;
        const auto frameTime = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / pace()));
        // The wait counts from the start of the previous step, so work already done is part of it:
        // at 60 a frame is about 16.7 ms, and after 10 ms of work some 6.7 ms are slept. A frame
        // that overran is not waited for.
        std::this_thread::sleep_until(last + frameTime);
        const auto now = clock::now();
        world_.Step(std::chrono::duration<double>(now - last).count());
        last = now;
        if (window_) {
            window_->Present(world_);
            if (window_->TakeScreenshotRequest()) {
                std::string path = NextScreenshotPath(), error;
                if (Screenshot(path, &error))
                    EngineLog::Write(LogKind::Message, "Screenshot written to " + path);
                else
                    EngineLog::Write(LogKind::Error, "Screenshot to " + path + " failed: " + error);
            }
        }
    }
    if (!options_.screenshot.empty()) {
        std::string error;
        if (!Screenshot(options_.screenshot, &error))
            EngineLog::Write(LogKind::Error, "Screenshot to " + options_.screenshot + " failed: " + error);
    }
    world_.SendQuit();
    return ran;
}

bool GameHost::Screenshot(const std::string& path, std::string* error) {
    const int w = Screen::width(), h = Screen::height();
    if (!offscreen_) {
        offscreen_ = SceneRenderer::Offscreen(w, h, error);
        if (!offscreen_) return false;
    } else if (!offscreen_->Resize(w, h, error)) {
        return false;
    }
    offscreen_->Render(world_);
    return offscreen_->SavePng(path, error);
}

std::string GameHost::NextScreenshotPath() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = Paths::PersistentData() + "/Screenshot-" + stamp;
    std::string path = base + ".png";
    // A second picture within the same second gets "-2", the next "-3".
    for (int n = 2; std::filesystem::exists(path); ++n) path = base + "-" + std::to_string(n) + ".png";
    return path;
}

}  // namespace Hostrun
