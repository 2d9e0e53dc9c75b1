/*
 * Runs the text and screen helpers over tables of inputs with the expected result beside each,
 * then checks handler creation through a registry filled inside the test. Failing inputs matter as
 * much as good ones: bad colours and enumeration names must throw, while a handler that cannot be
 * made gives null. The screen density is global state, which its test resets at the end.
 */
#include "framework/core/extensions/CustomExtensionsText.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "platform/device/Screen.h"
#include "framework/core/extensions/CustomExtensionsScreen.h"
#include "framework/core/testing/TestSupport.h"

namespace Ostra {

// An enumeration that takes part in name lookups.
enum class Scene : int8_t { Boots = 0, Home = 1, Game = 2 };
std::span<const CustomExtensions::EnumMember<Scene>> EnumMembers(Scene) {
    // Static storage is required: the returned span only points at the array, which must outlive
    // the call.
    static constexpr CustomExtensions::EnumMember<Scene> members[] = {
        {Scene::Boots, "Boots"}, {Scene::Home, "Home"}, {Scene::Game, "Game"}};
    return members;
}

namespace {

namespace CE = CustomExtensions;

TEST(TextExtensionsTest, TrimHeadChar) {
    struct Case {
        const char *str, *item, *want;
    };
    // An é takes two bytes in UTF-8 but one UTF-16 unit, so it is trimmed; "00" is two units and
    // leaves the text whole.
    const Case cases[] = {
        {"000120", "0", "120"}, {"000", "0", ""},       {"000120", "00", "000120"},
        {"", "0", ""},          {"120", "", "120"},     {"ééa", "é", "a"},
        {"😀😀a", "😀", "😀😀a"},  // two UTF-16 units: not one character
    };
    for (const Case& c : cases) EXPECT_EQ(CE::TrimHeadChar(c.str, c.item), c.want) << c.str << " / " << c.item;
}

TEST(TextExtensionsTest, ScienceValueString) {
    struct Case {
        float value, floatnum;
        const char* want;
    };
    // 2999.9 with 10 steps becomes 2.9999, then 29.999 cut to 29, hence 2.9k; -1.239 is cut toward
    // zero to -1.23, not down to -1.24.
    const Case cases[] = {
        {999.999f, 100, "999.99"}, {1000, 100, "1k"},    {1234.5f, 100, "1.23k"},  {12.349f, 100, "12.34"},
        {-1.239f, 100, "-1.23"},   {0.5f, 1, "0"},       {2999.9f, 10, "2.9k"},    {0, 100, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(CE::GetScienceValueString(c.value, c.floatnum), c.want) << c.value;
    // Cut in floating point: a value beyond the integers does not wrap negative.
    EXPECT_EQ(CE::GetScienceValueString(3e12f).substr(0, 4), "2.99");
}

TEST(TextExtensionsTest, HexToColor) {
    struct Case {
        const char* hex;
        bool alpha;
        Hostrun::Color want;
    };
    const Case cases[] = {
        {"#FF0000", false, {1, 0, 0, 1}},
        {"00FF0080", true, {0, 1, 0, 128 / 255.f}},
        {"#00ff0080", false, {0, 1, 0, 1}},  // alpha digits ignored without the flag
        {"#0000FF#tail", false, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(CE::HexToColor(c.hex, c.alpha), c.want) << c.hex;
    // "#FF00" runs out of digits at blue, and the space in "12 456" spoils the green pair.
    for (const char* bad : {"", "#FF00", "GG0000", "#FF0000", "12 456"}) {
        const bool alpha = std::string_view(bad) == "#FF0000";  // six digits cannot carry an alpha
        EXPECT_THROW(CE::HexToColor(bad, alpha), std::invalid_argument) << bad;
    }
}

TEST(TextExtensionsTest, EnumMembersByName) {
    EXPECT_EQ(CE::GetStringEnum<Scene>("Home"), Scene::Home);
    EXPECT_EQ(CE::GetStringEnum<Scene>("2"), Scene::Game);
    EXPECT_EQ(CE::GetStringEnum<Scene>("7"), Scene(7));  // a number need not name a member
    // 300 is a number but does not fit the int8_t under Scene, unlike 7 above.
    for (const char* bad : {"home", "", "Home ", "300", "1.5"})
        EXPECT_THROW(CE::GetStringEnum<Scene>(bad), std::invalid_argument) << bad;
}

struct IHandler {
    virtual ~IHandler() = default;
};
struct ShopHandler : IHandler {};
struct OtherHandler : IHandler {};
// Throws while being built, to reach the path where creation fails inside the registry.
struct BrokenHandler : IHandler {
    BrokenHandler() { throw std::runtime_error("no shop today"); }
};

TEST(TextExtensionsTest, HandlersComeOnlyFromTheRegistry) {
    auto& registry = Hostrun::Registry<IHandler>::Global();
    registry.Add<ShopHandler>("Game.ShopHandler");
    registry.Add<OtherHandler>();
    registry.Add<BrokenHandler>();
    Testing::LogSink log;

    EXPECT_NE(dynamic_cast<ShopHandler*>(CE::CreateHandler<IHandler>("Game.ShopHandler").get()), nullptr);
    EXPECT_NE((CE::CreateHandler<ShopHandler, IHandler>("Game.ShopHandler")), nullptr);
    EXPECT_EQ((CE::CreateHandler<ShopHandler, IHandler>("OtherHandler")), nullptr);  // another type
    EXPECT_EQ(CE::CreateHandler<IHandler>(""), nullptr);
    // A wrong type and an empty name give null silently; an unknown name and a throwing
    // constructor are logged.
    EXPECT_TRUE(log.texts().empty());

    EXPECT_EQ(CE::CreateHandler<IHandler>("ShopHandler"), nullptr);  // not under that name
    EXPECT_EQ(log.texts(), std::vector<std::string>{"Not Find Handler Class:ShopHandler"});
    log.Clear();
    EXPECT_EQ(CE::CreateHandler<IHandler>("BrokenHandler"), nullptr);
    ASSERT_EQ(log.texts().size(), 1u);
    EXPECT_NE(log.texts()[0].find("no shop today"), std::string::npos);
}

TEST(ScreenExtensionsTest, PixelsAndDpAtTheScreenDensity) {
    struct Case {
        float dpi, pixel, dp;
    };
    const Case cases[] = {{320, 100, 50}, {480, 30, 10}, {0, 42, 42}, {-1, 42, 42}};
    for (const Case& c : cases) {
        Hostrun::Screen::SetDpi(c.dpi);
        EXPECT_FLOAT_EQ(CE::Pixel2DP(c.pixel), c.dp) << c.dpi;
        EXPECT_FLOAT_EQ(CE::DP2Pixel(c.dp), c.pixel) << c.dpi;
    }
    // The density is static, so the -1 of the last case would otherwise reach later tests.
    Hostrun::Screen::Reset();
}

}  // namespace
}  // namespace Ostra
