/*
 * Stores the frame rate, vertical sync count and sleep time-out and hands them back; no call here
 * acts on them. Getters and setters go through Current(), which picks the live world's settings or
 * the process-wide fallback on each call. The version is kept apart from both, so a change of
 * world leaves it alone.
 */
#include "platform/device/Application.h"

#include <algorithm>

#include "platform/scene/World.h"

namespace Hostrun {

namespace {

struct Settings {
    int targetFrameRate = Application::kPlatformFrameRate;
    int vSyncCount = 1;
    int sleepTimeout = Application::kSystemSetting;
};

struct ApplicationState : WorldService {
    Settings settings;
};

// Values set here without a world are not copied into one that starts later.
Settings s_NoWorld;

constexpr const char* kBuildVersion = "1.0.0";
std::optional<std::string> s_Version;

Settings& Current() {
    World* world = World::Current();
    return world ? world->Service<ApplicationState>().settings : s_NoWorld;
}

}  // namespace

int Application::targetFrameRate() { return Current().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Current().targetFrameRate = fps; }
int Application::vSyncCount() { return Current().vSyncCount; }
// A count of -1 is stored as 0 and 9 as 4.
void Application::SetVSyncCount(int count) { Current().vSyncCount = std::clamp(count, 0, 4); }
int Application::sleepTimeout() { return Current().sleepTimeout; }
void Application::SetSleepTimeout(int timeout) { Current().sleepTimeout = timeout; }
std::string Application::version() { return s_Version.value_or(kBuildVersion); }
void Application::SetVersion(std::optional<std::string> version) { s_Version = std::move(version); }

}  // namespace Hostrun
