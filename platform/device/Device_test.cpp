/*
 * Checks how locale names become languages, how a pinned language overrides the environment, and
 * how InputState treats a second finger with multi-touch off. The language test changes
 * process-wide state, so it restores LC_ALL and removes its pin. The input test works on its own
 * InputState and steps it with BeginFrame, since reported touches show only after that call.
 */
#include "platform/device/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/device/Input.h"

using namespace Hostrun;

namespace {

TEST(DeviceTest, LocaleNamesBecomeSystemLanguages) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    // "pt_BR.UTF-8@x" has both an encoding and a modifier; the cut at the first of them leaves
    // "pt_BR".
    const Case cases[] = {
        {"de_DE.UTF-8", SystemLanguage::German},     {"en", SystemLanguage::English},
        {"pt_BR.UTF-8@x", SystemLanguage::Portuguese}, {"nb_NO", SystemLanguage::Norwegian},
        {"hr_HR", SystemLanguage::SerboCroatian},    {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional}, {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
        {"C", SystemLanguage::Unknown},              {"POSIX", SystemLanguage::Unknown},
        {"", SystemLanguage::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(SystemLanguageFromLocale(c.locale), c.language) << c.locale;
    EXPECT_EQ(SystemLanguageName(SystemLanguage::SerboCroatian), "SerboCroatian");
    EXPECT_EQ(SystemLanguageName(SystemLanguage::Unknown), "Unknown");
    // 43 is one past Unknown, the first number without a name.
    EXPECT_EQ(SystemLanguageName(static_cast<SystemLanguage>(43)), "");
}

TEST(DeviceTest, LanguageComesFromTheEnvironmentUnlessPinned) {
    const char* saved = std::getenv("LC_ALL");
    // Copied before setenv, which may invalidate the pointer from getenv. LC_ALL is looked up
    // first, so the host's LC_MESSAGES and LANG cannot affect the result.
    std::string keep = saved ? saved : "";
    ::setenv("LC_ALL", "fr_FR.UTF-8", 1);
    EXPECT_EQ(Device::systemLanguage(), SystemLanguage::French);
    Device::SetSystemLanguage(SystemLanguage::Japanese);
    EXPECT_EQ(Device::systemLanguage(), SystemLanguage::Japanese);
    Device::SetSystemLanguage(std::nullopt);
    EXPECT_EQ(Device::systemLanguage(), SystemLanguage::French);
    if (saved)
        ::setenv("LC_ALL", keep.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

TEST(InputTest, WithMultiTouchOffOnlyTheFirstFingerIsTracked) {
    InputState in;
    in.multiTouchEnabled(false);
    in.TouchDown(1, {10, 10});
    in.BeginFrame();
    in.TouchDown(2, {50, 50});
    // Finger 2 was never added to the touches, so its move finds no touch and is dropped.
    in.TouchMove(2, {60, 60});
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 1);
    in.TouchUp(2);  // the ignored finger's release is nothing
    in.BeginFrame();
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    in.TouchUp(1);
    // This frame shows finger 1 as Ended, still in the list; the next one removes it and leaves
    // the list empty.
    in.BeginFrame();
    in.BeginFrame();
    // Once no finger touches, the next one is the tracked one.
    in.TouchDown(2, {50, 50});
    in.BeginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).fingerId, 2);
    // The switch is read when BeginFrame applies a press. Finger 2 is still held, so finger 3
    // makes two.
    in.multiTouchEnabled(true);
    in.TouchDown(3, {70, 70});
    in.BeginFrame();
    EXPECT_EQ(in.touchCount(), 2);
}

}  // namespace
