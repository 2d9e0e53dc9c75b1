#include "device/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Hostrun;

namespace {

TEST(DeviceTest, LocaleNamesBecomeSystemLanguages) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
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
    EXPECT_EQ(SystemLanguageName(static_cast<SystemLanguage>(43)), "");
}

TEST(DeviceTest, LanguageComesFromTheEnvironmentUnlessPinned) {
    const char* saved = std::getenv("LC_ALL");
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

}  // namespace
