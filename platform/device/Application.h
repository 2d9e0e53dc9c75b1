#pragma once
// What the program asks of the player it runs in: the frame rate it aims at,
// how many display refreshes a frame waits for, and whether the screen may
// dim and sleep without input. The host paces frames at the frame rate
// (window/GameHost.h) and the window asks its renderer for vertical sync
// when the count is above 0; nothing acts on the sleep time-out. Like the
// screen's size they belong to the live world
// (each world starts from the defaults); without a world, the process's own.
// The version name is the process's, from the build unless set. Main thread
// only.
#include <optional>
#include <string>

namespace Hostrun {

class Application {
public:
    // The platform's own frame rate.
    static constexpr int kPlatformFrameRate = -1;
    // Sleep time-outs: never, or the device's setting; else seconds.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // Refreshes per frame, 0 (no wait) to 4; others are clamped.
    static int vSyncCount();
    static void SetVSyncCount(int count);
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);

    // The application's version name ("1.0.0"); nullopt puts the build's back.
    static std::string version();
    static void SetVersion(std::optional<std::string> version);
};

}  // namespace Hostrun
