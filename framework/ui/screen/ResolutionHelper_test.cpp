// Conveniences that read the UI root canvas: resolution ratios and the game's
// orientation.
#include "framework/ui/screen/ResolutionHelper.h"

#include <gtest/gtest.h>

#include "platform/device/Screen.h"
#include "framework/ui/screen/CustomExtensionsOrientation.h"
#include "framework/ui/testing/PanelTestSupport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

using namespace Ostra;
using Hostrun::Vec2;
using Hostrun::Vec3;

namespace {

// The fixture's own copy of the shipped resources supplies the UI root whose canvas and scaler
// these tests measure.
class ResolutionHelperTest : public Testing::PanelFixture {};

TEST_F(ResolutionHelperTest, ScalesByTheRootCanvasAgainstItsReference) {
    // The shipped root matches the reference width (750 of 750 x 1334): on a
    // 1080 x 2400 screen the canvas is 750 x 1666.67.
    Hostrun::Screen::SetSize(1080, 2400);
    // The manager and one frame come before the helper is first asked for, because the helper
    // takes the canvas from the manager's root just once, when it is initialised.
    mgr();
    Frame();
    ResolutionHelper& helper = *ResolutionHelper::S();
    ASSERT_NE(helper.canvasScaler(), nullptr);
    // The canvas height is 750 * 2400 / 1080 = 1666.67, and divided by 1334 that gives h of about
    // 1.249.
    const float h = (750.f * 2400 / 1080) / 1334;
    struct Case {
        ResolutionMode mode;
        Vec3 scale;
    };
    // The width ratio is 1, so Normal turns (2, 2) into about (2, 2.499), while KeepRatio takes
    // the smaller ratio, 1, for both axes.
    for (const Case& c : {Case{ResolutionMode::Normal, {2, 2 * h, 0}}, Case{ResolutionMode::KeepRatio, {2, 2, 0}}}) {
        const Vec3 got = helper.TranslateScale({2, 2}, c.mode);
        EXPECT_FLOAT_EQ(got.x, c.scale.x);
        EXPECT_NEAR(got.y, c.scale.y, 1e-4f);
        EXPECT_EQ(got.z, 0);
    }
    Hostrun::Scenit* item = Hostrun::Scenit::Create("Item");
    auto* rect = item->AddBehaviour<Hostrun::RectTransform>();
    rect->SetAnchoredPosition({10, 20});
    // A z other than 1 shows that AdapterResolution carries it through, unlike TranslateScale,
    // which returns 0 there.
    item->SetLocalScale({1, 1, 3});
    helper.AdapterResolution(rect, ResolutionMode::Normal);
    // 20 * 1.249 is about 24.99, while x keeps its 10 because the widths match.
    EXPECT_NEAR(rect->anchoredPosition().y, 20 * h, 1e-3f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x, 10);
    EXPECT_NEAR(item->localScale().y, h, 1e-4f);
    EXPECT_EQ(item->localScale().z, 3);
}

TEST_F(ResolutionHelperTest, TheGameOrientationTurnsTheScreenAndTheReference) {
    using Hostrun::Screen;
    using Hostrun::ScreenOrientation;
    auto* scaler = mgr().uiRoot()->rootCanvas()->scenit()->GetBehaviour<Hostrun::CanvasScaler>();
    CustomExtensions::SetGameOrientatio(false);
    // The screen stands in the landscape left that was set first, although the last request was
    // for automatic rotation.
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Screen::requestedOrientation(), ScreenOrientation::AutoRotation);
    // Only the portrait flags are spelled out; the landscape ones are compared through the
    // struct's defaults.
    EXPECT_EQ(Screen::autoRotation(), (Hostrun::AutoRotation{.toPortrait = false, .toPortraitUpsideDown = false}));
    EXPECT_GT(Screen::width(), Screen::height());
    EXPECT_EQ(scaler->referenceResolution, (Vec2{1334, 750}));
    CustomExtensions::SetGameOrientatio(true);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(scaler->referenceResolution, (Vec2{750, 1334}));
    // The missing-scaler branch logs an error, so an empty list shows that both calls got as far
    // as the reference resolution.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
