/*
 * Checks density choice, conversions, size classes, physical lengths and the device identifier
 * against a scripted device. The metrics snapshot and the size class outlive a single test, so the
 * fixture resets both before and after each one. Within a test the order matters: script the
 * platform and density, reload the snapshot, then ask. Loops over devices repeat the part of that
 * sequence their cases depend on.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/device/Android.h"
#include "platform/device/Device.h"
#include "platform/device/Screen.h"
#include "framework/core/display/DeviceID.h"
#include "framework/core/display/DisplayMetricsAndroid.h"
#include "framework/core/display/DisplayMetricsUtil.h"
#include "framework/core/testing/TestSupport.h"

namespace Ostra {
namespace {

using Hostrun::Android;
using Hostrun::AndroidDisplayMetrics;
using Hostrun::Device;
using Hostrun::RuntimePlatform;
using Hostrun::Screen;
using Util = DisplayMetricsUtil;

// A device as the tests script it; everything goes back to the headless
// defaults afterwards.
class DisplayTest : public ::testing::Test {
protected:
    // Restoring here as well as in TearDown protects against state left by other code in the same
    // process.
    void SetUp() override { Restore(); }
    void TearDown() override { Restore(); }
    static void Restore() {
        Screen::Reset();
        Screen::SetDpi(0);
        Android::Reset();
        Device::SetPlatform(std::nullopt);
        Device::SetDeviceUniqueIdentifier(std::nullopt);
        // Must follow the platform reset, so that the new snapshot is taken off Android and holds
        // zeros.
        detail::ReloadDisplayMetricsAndroid();
        detail::ResetScreenSize();
    }
    // Without androidDpi the platform stays as it was, so a case that follows an Android one needs
    // Restore first.
    static void UseDevice(float engineDpi, std::optional<int> androidDpi = std::nullopt) {
        Screen::SetDpi(engineDpi);
        if (androidDpi) {
            Device::SetPlatform(RuntimePlatform::Android);
            // A negative value leaves the metrics unscripted, which makes the read throw; 0
            // scripts a readable display that has no density.
            if (*androidDpi >= 0)
                Android::SetDisplayMetrics(AndroidDisplayMetrics{.densityDpi = *androidDpi, .heightPixels = 2400,
                                                                 .widthPixels = 1080});
        }
        detail::ReloadDisplayMetricsAndroid();
    }
};

TEST_F(DisplayTest, DensityFromAndroidThenTheEngineThenTheBaseline) {
    struct Case {
        const char* what;
        float engineDpi;
        std::optional<int> androidDpi;  // -1: Android, but the read fails
        float dpi;
    };
    const Case cases[] = {
        {"the engine reports 0", 0, std::nullopt, 160},
        {"the engine reports less than 0", -5, std::nullopt, 160},
        {"the engine's density", 320, std::nullopt, 320},
        {"Android's density wins", 200, 480, 480},
        {"Android without a density", 200, 0, 200},
        {"Android whose metrics cannot be read", 0, -1, 160},
    };
    for (const Case& c : cases) {
        Restore();
        // Has to exist before UseDevice, because the reload in there is what logs a failed read.
        Testing::LogSink log;
        UseDevice(c.engineDpi, c.androidDpi);
        EXPECT_EQ(Util::GetDPI(), c.dpi) << c.what;
        EXPECT_EQ(Util::GetScale(), c.dpi / 160) << c.what;
        // One entry, not one per getter: GetDPI and GetScale reuse the snapshot that the failed
        // read left.
        EXPECT_EQ(log.Count(Hostrun::LogKind::Exception), c.androidDpi == -1 ? 1u : 0u) << c.what;
    }
}

TEST_F(DisplayTest, AndroidMetricsAreReadOnce) {
    UseDevice(0, 480);
    EXPECT_TRUE(DisplayMetricsAndroid::IsAndroid());
    EXPECT_EQ(DisplayMetricsAndroid::ShortSidePixels(), 1080);
    EXPECT_EQ(DisplayMetricsAndroid::LongSidePixels(), 2400);
    // Scripted after the snapshot was taken, so a result of 120 below would mean a second read.
    Android::SetDisplayMetrics(AndroidDisplayMetrics{.densityDpi = 120});
    Util::GetDPI();
    EXPECT_EQ(Util::GetDPI(), 480);
    // The single read is the reload inside UseDevice.
    EXPECT_EQ(Android::displayMetricsReads(), 1);
    DisplayMetricsAndroid::DensityDPI(240);  // but they can be overwritten
    EXPECT_EQ(Util::GetDPI(), 240);

    // The reload in here also discards the 240 written above.
    Restore();
    EXPECT_FALSE(DisplayMetricsAndroid::IsAndroid());
    EXPECT_EQ(Android::displayMetricsReads(), 0);  // not asked off Android
    EXPECT_EQ(DisplayMetricsAndroid::WidthPixels(), 0);
}

TEST_F(DisplayTest, Conversions) {
    struct Case {
        float dpi;
        // This pointer type picks the integer overloads; the float ones are called directly after
        // the loop.
        int (*convert)(int);
        int in, out;
    };
    // At 480 dpi, -3 dp give -9 + 0.5 = -8.5, cut to -8. At 320 dpi, 0 px give -0.5, cut to 0 and
    // not -1. A density of 0 falls back to 160, so 7 stays 7.
    const Case cases[] = {
        {240, Util::DpToPixel, 10, 15},  {240, Util::PixelToDp, 15, 9},  {320, Util::PixelToDp, 320, 159},
        {320, Util::DpToPixel, 0, 0},    {320, Util::PixelToDp, 0, 0},   {160, Util::PixelToDp, 1, 0},
        {480, Util::DpToPixel, -3, -8},  {0, Util::DpToPixel, 7, 7},
    };
    for (const Case& c : cases) {
        UseDevice(c.dpi);
        EXPECT_EQ(c.convert(c.in), c.out) << c.dpi << " dpi, " << c.in;
    }
    UseDevice(240);
    EXPECT_EQ(Util::DpToPixel(1.3f), 2);  // 1.95 + 0.5
    // 15.9 / 1.5 is 10.6, less 0.5 is 10.1, so 10; the whole 15 px in the table gives 9.
    EXPECT_EQ(Util::PixelToDp(15.9f), 10);
}

TEST_F(DisplayTest, ResolutionTypesAreStrictlyAboveTheirThresholds) {
    struct Case {
        float dpi;
        Util::ResolutionType type;
    };
    // The cases straddle each limit: 240 / 160 is exactly 1.5, 160 / 160 is 1 and 120 / 160 is
    // 0.75, and an exact hit takes the lower type.
    const Case cases[] = {
        {241, Util::ResolutionType::xhdpi}, {240, Util::ResolutionType::hdpi}, {161, Util::ResolutionType::hdpi},
        {160, Util::ResolutionType::mdpi},  {121, Util::ResolutionType::mdpi}, {120, Util::ResolutionType::ldpi},
    };
    for (const Case& c : cases) {
        UseDevice(c.dpi);
        EXPECT_EQ(Util::GetResolutionType(), c.type) << c.dpi;
    }
}

TEST_F(DisplayTest, DeviceKindsFromTheShortSide) {
    struct Case {
        int shortSide;
        int dp;
        Util::ScreenSize kind;
    };
    // At scale 2, 1002 px give 501 - 0.5 = 500.5, cut to 500, which is not above 500; 600 px give
    // 299.5, cut to 299, just under the smartphone range.
    const Case cases[] = {
        {1000, 499, Util::ScreenSize::smartphone}, {1002, 500, Util::ScreenSize::smartphone},
        {1004, 501, Util::ScreenSize::tablet},     {600, 299, Util::ScreenSize::smartphoneSmall},
        {602, 300, Util::ScreenSize::smartphone},
    };
    for (const Case& c : cases) {
        // Without this, the class computed for the first case would be returned for all the
        // others.
        detail::ResetScreenSize();
        UseDevice(320);
        Screen::SetSize(2000, c.shortSide);  // landscape: the height is the short side
        EXPECT_EQ(Util::GetShortSideInDP(), c.dp) << c.shortSide;
        EXPECT_EQ(Util::GetScreenSize(), c.kind) << c.shortSide;
    }
    // Kept from the first call.
    Screen::SetSize(300, 2000);
    // The new short side of 300 px would be 149 dp and thus smartphoneSmall, so this answer can
    // only be the kept one.
    EXPECT_EQ(Util::GetScreenSize(), Util::ScreenSize::smartphone);
    EXPECT_TRUE(Util::IsScreenSizeSmartphone());
    EXPECT_FALSE(Util::IsScreenSizeTablet());
    detail::ResetScreenSize();
    EXPECT_EQ(Util::GetScreenSize_DEBUG(), Util::ScreenSize::smartphoneSmall);  // not computed by asking
    // This call does compute the class, from those 149 dp.
    EXPECT_TRUE(Util::IsScreenSizeSmartphoneSmall());
}

TEST_F(DisplayTest, PhysicalSides) {
    // The density is the engine's here, and the sides are the ones Screen::Reset leaves.
    UseDevice(480);  // 1080 x 1920
    EXPECT_TRUE(Util::isScreenPortrait());
    EXPECT_EQ(Util::GetShortSideInInch(), 2.2);  // 2.25, half to even
    EXPECT_EQ(Util::GetLongSideInInch(), 4.0);
    EXPECT_EQ(Util::GetShortSideInCentimeters(), 5.7);  // 5.715
    EXPECT_EQ(Util::GetLongSideInCentimeters(), 10.2);  // 10.16
    // Swapping the sides flips the orientation but leaves the short and long side as they were.
    Screen::SetSize(1920, 1080);
    EXPECT_FALSE(Util::isScreenPortrait());
    EXPECT_EQ(Util::GetShortSide(), 1080);
    // 1920 / 3 is 640, less 0.5 is 639.5, cut to 639.
    EXPECT_EQ(Util::GetLongSideInDP(), 639);
}

TEST_F(DisplayTest, DeviceIdFallsBackToAndroid) {
    Device::SetDeviceUniqueIdentifier("u-1");
    // Created before the first lookup so that its error is counted.
    Testing::LogSink log;
    EXPECT_EQ(DeviceID::Get(), "android_u-1");  // unreadable here
    EXPECT_EQ(log.Count(Hostrun::LogKind::Error), 1u);

    // An empty setting is still readable, so it falls back without adding to the error count
    // checked below.
    Android::SetSecureSetting("android_id", "");
    EXPECT_EQ(DeviceID::GetAndroidID(), "android");
    Android::SetSecureSetting("android_id", "9774d56d682e549c");
    EXPECT_EQ(DeviceID::Get(), "9774d56d682e549c_u-1");
    EXPECT_EQ(log.Count(Hostrun::LogKind::Error), 1u);

    EXPECT_EQ(DeviceInfoHelper::GetUUID(), "u-1");
    // The model is not scripted, so it is compared with the engine's own answer.
    EXPECT_EQ(DeviceInfoHelper::GetDeviceModel(), Device::deviceModel());
    EXPECT_FALSE(DeviceInfoHelper::HasIDFA());
}

}  // namespace
}  // namespace Ostra
