/*
 * Checks the screen's size, density and orientation, the scripted Android reads and the device's
 * identity through their static functions. That state outlives a single test, so the screen and
 * Android tests start from a Reset, and environment variables are changed through a scoped guard
 * that puts the old value back. Tables hold the inputs beside the expected results, and their
 * checks print the case that failed.
 */
#include "platform/device/Screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/device/Android.h"
#include "platform/device/Device.h"

using namespace Hostrun;

namespace {

// Sets an environment variable for one scope.
class EnvVar {
public:
    // Copies the old value before changing the variable, since getenv's pointer may not survive
    // setenv. A null `value` unsets the variable. `name` is kept as a pointer, so it must outlive
    // the object, as a literal does.
    EnvVar(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        if (old) saved_ = old;
        had_ = old != nullptr;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Guards of one name may nest: they end in reverse order, so each puts back what it found.
    ~EnvVar() {
        if (had_)
            ::setenv(name_, saved_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::string saved_;
    // Tells a variable that was unset from one set to an empty text; `saved_` is empty for both.
    bool had_ = false;
};

TEST(ScreenTest, HeadlessReportsItsConfiguredDensity) {
    Screen::Reset();
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    struct Case {
        const char* env;
        float dpi;
    };
    // A negative number and a word both count as unknown, 0, just as an unset variable does.
    const Case cases[] = {{nullptr, 0}, {"320", 320}, {"401.5", 401.5f}, {"-3", 0}, {"dense", 0}};
    for (const Case& c : cases) {
        EnvVar v("HOSTRUN_SCREEN_DPI", c.env);
        EXPECT_EQ(Screen::dpi(), c.dpi) << (c.env ? c.env : "unset");
    }
    EnvVar v("HOSTRUN_SCREEN_DPI", "320");
    Screen::SetDpi(480);
    // Width 0 is raised to 1 while height 700 is taken as it is, so the Reset below has a changed
    // height to restore.
    Screen::SetSize(0, 700);
    EXPECT_EQ(Screen::dpi(), 480);  // set wins over the environment
    EXPECT_EQ(Screen::width(), 1);
    Screen::Reset();
    // The guard still holds 320 here, so Reset drops the 480 that was set and the environment's
    // value shows again.
    EXPECT_EQ(Screen::dpi(), 320);
    EXPECT_EQ(Screen::height(), 1920);
}

TEST(ScreenTest, OrientationTurnsTheScreenAndAutomaticRotationKeepsToItsSwitches) {
    using O = ScreenOrientation;
    // The two landscape switches keep their default of true, so the first allowed turn is
    // landscape left.
    const AutoRotation landscapeOnly{.toPortrait = false, .toPortraitUpsideDown = false};
    struct Case {
        const char* what;
        O ask;
        AutoRotation rotation;
        O now;
        int width, height;
    };
    // Each case starts from the default portrait screen of 1080 x 1920.
    const Case cases[] = {
        {"landscape left turns the screen", O::LandscapeLeft, {}, O::LandscapeLeft, 1920, 1080},
        {"upside down stays portrait-shaped", O::PortraitUpsideDown, {}, O::PortraitUpsideDown, 1080, 1920},
        {"automatic rotation stays where it is allowed", O::AutoRotation, {}, O::Portrait, 1080, 1920},
        {"automatic rotation leaves a forbidden portrait", O::AutoRotation, landscapeOnly, O::LandscapeLeft, 1920,
         1080},
        {"a fixed orientation ignores the switches", O::Portrait, landscapeOnly, O::Portrait, 1080, 1920},
    };
    for (const Case& c : cases) {
        Screen::Reset();
        // Set before the orientation, so that a request for automatic rotation is already judged
        // by the case's switches.
        Screen::SetAutoRotation(c.rotation);
        Screen::SetOrientation(c.ask);
        EXPECT_EQ(Screen::orientation(), c.now) << c.what;
        EXPECT_EQ(Screen::requestedOrientation(), c.ask) << c.what;
        EXPECT_EQ(Screen::width(), c.width) << c.what;
        EXPECT_EQ(Screen::height(), c.height) << c.what;
    }
    // Switches changed while rotating automatically apply at once.
    Screen::Reset();
    Screen::SetOrientation(O::AutoRotation);
    // Only landscape right stays allowed: portrait must be left, and the search has to pass over
    // landscape left.
    Screen::SetAutoRotation({.toPortrait = false, .toPortraitUpsideDown = false, .toLandscapeLeft = false});
    EXPECT_EQ(Screen::orientation(), O::LandscapeRight);
    Screen::Reset();
    EXPECT_EQ(Screen::orientation(), O::Portrait);
    EXPECT_EQ(Screen::autoRotation(), AutoRotation{});
}

TEST(AndroidTest, ReadsFailUnlessScripted) {
    Android::Reset();
    EXPECT_THROW(Android::DefaultDisplayMetrics(), AndroidUnavailable);
    EXPECT_THROW(Android::SecureSetting("android_id"), AndroidUnavailable);
    Android::SetDisplayMetrics(AndroidDisplayMetrics{.density = 2, .densityDpi = 320});
    Android::SetSecureSetting("android_id", "9774d56d682e549c");
    EXPECT_EQ(Android::DefaultDisplayMetrics().densityDpi, 320);
    EXPECT_EQ(Android::SecureSetting("android_id"), "9774d56d682e549c");
    // The read that threw counts as well as the one that answered; the secure setting reads do
    // not.
    EXPECT_EQ(Android::displayMetricsReads(), 2);
    Android::SetSecureSetting("android_id", std::nullopt);
    EXPECT_THROW(Android::SecureSetting("android_id"), AndroidUnavailable);
    Android::Reset();
}

TEST(DeviceTest, IdentityIsStableAndCanBePinned) {
    // Unset for the whole test, so that an identifier in the caller's environment cannot stand in
    // for the device's own.
    EnvVar noId("HOSTRUN_DEVICE_ID", nullptr);
    const std::string id = Device::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(Device::deviceUniqueIdentifier(), id);
    {
        EnvVar env("HOSTRUN_DEVICE_ID", "from-env");
        EXPECT_EQ(Device::deviceUniqueIdentifier(), "from-env");
        // A pinned identifier wins even while the variable is set.
        Device::SetDeviceUniqueIdentifier("pinned");
        EXPECT_EQ(Device::deviceUniqueIdentifier(), "pinned");
        // The pin is process-wide, so it is taken off again before the test ends.
        Device::SetDeviceUniqueIdentifier(std::nullopt);
    }
    EXPECT_FALSE(Device::deviceModel().empty());
    EXPECT_EQ(Device::platform(), RuntimePlatform::LinuxPlayer);
}

}  // namespace
