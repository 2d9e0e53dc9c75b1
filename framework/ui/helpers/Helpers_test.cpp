/*
 * Checks the UI helpers against a small live world: camera sizing, rectangle placement, pop-up
 * placement, child lookup, reparenting and tinting, touch hits, and centring an icon with its
 * label. Several tests run a table of cases on one shared object, so a case also starts from what
 * the previous one left behind. Overlay supplies the root canvas, and input or tweens take effect
 * only when the test steps the world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/Screen.h"
#include "framework/ui/helpers/CameraSizeAdjuster.h"
#include "framework/ui/helpers/PositionAdjuster.h"
#include "framework/ui/helpers/RectHelpers.h"
#include "framework/ui/helpers/UIFinder.h"
#include "framework/ui/helpers/UIHelper.h"
#include "platform/pointer/GraphicRaycaster.h"
#include "platform/pointer/PointerRouter.h"
#include "platform/scene/Scenit.h"
#include "framework/ui/testing/UiKitTestSupport.h"
#include "platform/testing/UiTestSupport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"

namespace Ostra {
namespace {

using Hostrun::ApproxEqual;
using Hostrun::RectTransform;
using Hostrun::Scenit;
using Hostrun::Vec2;
using Hostrun::Vec3;
using UiWorld = Hostrun::Testing::UiWorld;

// Overlay makes a new root canvas on each call, so a test that needs it again keeps the pointer.
// The canvas is updated before it is returned, so rectangles added below it are laid out against
// the real screen size.
class HelpersTest : public Testing::UiKitWorld {
protected:
    // A root canvas over the screen (1080 x 1920, one unit a pixel).
    Hostrun::Canvas* Overlay() {
        Scenit* s = Scenit::Create("Canvas");
        s->AddBehaviour<RectTransform>();
        auto* canvas = s->AddBehaviour<Hostrun::Canvas>();
        s->AddBehaviour<Hostrun::GraphicRaycaster>();
        Hostrun::Canvas::ForceUpdateCanvases();
        return canvas;
    }
};

TEST_F(HelpersTest, TheCameraSizeKeepsTheReferenceSideThatMustStayVisible) {
    using Mode = CameraSizeAdjuster::MatchMode;
    // All sizes follow from 1080 x 1920 at 100 pixels per unit, a view 10.8 by 19.2. On 1080 x
    // 2400 the aspect is 0.45, so a size of 9.6 shows only 8.64 units across, and fitting gives
    // 10.8 / 0.9 = 12. In Width mode 1600 pixels give 8, which shows 16 of the 19.2 units, so
    // fitting returns 9.6.
    const struct {
        const char* what;
        Mode mode;
        bool fit;
        Vec2 screen;
        float size;
    } cases[] = {
        {"height, the reference screen", Mode::Height, true, {1080, 1920}, 9.6f},
        {"height, a wider screen", Mode::Height, true, {1440, 1920}, 9.6f},
        {"height, a taller screen keeps the width", Mode::Height, true, {1080, 2400}, 12},
        {"height, a taller screen without fitting", Mode::Height, false, {1080, 2400}, 9.6f},
        {"width, the reference screen", Mode::Width, true, {1080, 1920}, 9.6f},
        {"width, a taller screen", Mode::Width, true, {1080, 2400}, 12},
        {"width, a shorter screen keeps the height", Mode::Width, true, {1080, 1600}, 9.6f},
        {"width, a shorter screen without fitting", Mode::Width, false, {1080, 1600}, 8},
    };
    // ComputeSize reads nothing but the adjuster's own fields, so this one needs neither a scenit
    // nor a camera.
    CameraSizeAdjuster adjuster;
    adjuster.m_ReferenceResolution = {1080, 1920};
    adjuster.m_ReferencePixelsPerUnit = 100;
    for (const auto& c : cases) {
        adjuster.m_MatchMode = c.mode;
        adjuster.m_NeedFit = c.fit;
        EXPECT_FLOAT_EQ(adjuster.ComputeSize(c.screen), c.size) << c.what;
    }
    // On a camera's scenit it sizes that camera once it is made.
    Hostrun::Screen::SetSize(1080, 2400);
    Scenit* s = Scenit::Create("Camera");
    // The camera goes on before the adjuster, because OnCreated looks for it on the same scenit
    // and Adjust does nothing without one.
    auto* camera = s->AddBehaviour<Hostrun::Camera>();
    camera->orthographic = true;
    auto* made = s->AddBehaviour<CameraSizeAdjuster>();
    made->m_ReferenceResolution = {1080, 1920};
    // The reference is assigned only after the behaviour was added, so the size has to be computed
    // again here.
    made->Adjust();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 12);
}

TEST_F(HelpersTest, LocatingPointsStretchTheRectangleBetweenOppositeCorners) {
    // The quad starts without a RectTransform; OnCreated has to add one for the pointer below to
    // be non-null.
    auto* modify = Scenit::Create("Quad", Overlay()->scenit())->AddBehaviour<RectTransformModify>();
    RectTransform* rt = modify->rectTransform();
    ASSERT_NE(rt, nullptr) << "added when missing";
    const Hostrun::Rect before = rt->rect();
    // SetLocatingPoints wants four points, although the corners it uses are the first and the
    // third.
    modify->SetLocatingPoints({{0, 0, 0}, {0, 10, 0}, {20, 10, 0}});
    EXPECT_EQ(rt->rect(), before) << "three points change nothing";

    // The corners used are points 0 and 2, so reversing the list gives the same rectangle. In the
    // last case the centre (10, 5) moves by (1, -1) to (11, 4), the size 20 x 10 grows by (4, 2)
    // to 24 x 12, and the z of 7 is dropped.
    const struct {
        const char* what;
        std::vector<Vec3> points;
        Vec2 sizeOffset, positionOffset;
        Vec3 position;
        Vec2 size;
    } cases[] = {
        {"in order", {{0, 0, 0}, {0, 10, 0}, {20, 10, 0}, {20, 0, 0}}, {}, {}, {10, 5, 0}, {20, 10}},
        {"reversed", {{20, 0, 0}, {20, 10, 0}, {0, 10, 0}, {0, 0, 0}}, {}, {}, {10, 5, 0}, {20, 10}},
        {"with offsets, z ignored", {{0, 0, 7}, {0, 10, 7}, {20, 10, 7}, {20, 0, 7}}, {4, 2}, {1, -1}, {11, 4, 0},
         {24, 12}},
    };
    // The cases share one rectangle without a reset; this works because a call replaces both
    // position and size instead of adding to them.
    for (const auto& c : cases) {
        modify->SetLocatingPoints(c.points, c.sizeOffset, c.positionOffset);
        EXPECT_EQ(modify->scenit()->localPosition(), c.position) << c.what;
        EXPECT_EQ(rt->rect().size(), c.size) << c.what;
    }
}

TEST_F(HelpersTest, TheViewportOfARectangleIsSeenThroughTheUICamera) {
    // Drawn through a camera: a stretched child fills the view.
    Scenit* cam = Scenit::Create("UICamera");
    auto* camera = cam->AddBehaviour<Hostrun::Camera>();
    camera->orthographic = true;
    Hostrun::Canvas* canvas = Overlay();
    canvas->renderMode = Hostrun::RenderMode::Camera;
    canvas->SetWorldCamera(camera);
    // The render mode and camera have just changed, so the canvas is updated again before corners
    // are measured.
    Hostrun::Canvas::ForceUpdateCanvases();
    RectTransform* full = UiWorld::AddRect("Full", canvas->scenit(), {});
    // Anchors at opposite corners with no extra size make the rectangle match its parent, hence
    // the expected corners (0, 0) and (1, 1).
    full->SetAnchors({0, 0}, {1, 1});
    auto corners = RectTransformHelper::GetRectTransformViewPort(*full);
    EXPECT_TRUE(ApproxEqual(corners[0], {0, 0})) << corners[0].x << " " << corners[0].y;
    EXPECT_TRUE(ApproxEqual(corners[1], {1, 1})) << corners[1].x << " " << corners[1].y;

    // Over the screen: a rectangle 540 x 480 at the upper right corner.
    canvas->renderMode = Hostrun::RenderMode::Overlay;
    Hostrun::Canvas::ForceUpdateCanvases();
    // The position counts from the canvas centre: 540 + 270 and 960 + 720 put the middle at (810,
    // 1680). The edges then run from 540 to 1080 and from 1440 to 1920, which is 0.5 to 1 and 0.75
    // to 1 of the screen.
    RectTransform* corner = UiWorld::AddRect("Corner", canvas->scenit(), {540, 480}, {270, 720});
    corners = RectTransformHelper::GetRectTransformViewPort(*corner);
    EXPECT_TRUE(ApproxEqual(corners[0], {0.5f, 0.75f}));
    EXPECT_TRUE(ApproxEqual(corners[1], {1, 1}));
}

TEST_F(HelpersTest, APopUpOpensAwayFromThePointersHalfUnlessItWouldLeaveItsParent) {
    Hostrun::Canvas* canvas = Overlay();
    // The area is as large as the canvas, so its own bounds run from -540 to 540 and from -960 to
    // 960. The adjuster sits on it and takes these as the limits for the pop-up.
    RectTransform* area = UiWorld::AddRect("Area", canvas->scenit(), {1080, 1920});
    auto* adjuster = area->scenit()->AddBehaviour<PositionAdjuster>();
    RectTransform* popup = UiWorld::AddRect("Popup", area->scenit(), {200, 100});
    adjuster->m_Root = popup;
    // In the last case the pointer is at 600, or 60 in the area. A pop-up 1000 wide that opened to
    // the left would start at 60 - 1000 = -940, beyond -540, so the pivot stays at 0 although the
    // pointer is in the right half.
    const struct {
        const char* what;
        Vec2 pointer, size;
        Vec2 pivot;
    } cases[] = {
        {"top right", {900, 1700}, {200, 100}, {1, 1}},
        {"bottom left", {100, 200}, {200, 100}, {0, 0}},
        {"top left", {100, 1700}, {200, 100}, {0, 1}},
        {"right half, but wide enough to cross the left edge", {600, 300}, {1000, 100}, {0, 0}},
    };
    for (const auto& c : cases) {
        popup->SetSizeDelta(c.size);
        world.input().MouseMove(c.pointer);
        // The step lets the world take in the mouse move before AdjustPosition reads the pointer.
        // It also advances the growth begun by the previous case, which the next call has to stop.
        world.Step(0.01);
        adjuster->AdjustPosition();
        EXPECT_EQ(popup->pivot(), c.pivot) << c.what;
        // The pivot's corner is at the pointer.
        EXPECT_TRUE(ApproxEqual(popup->scenit()->position(), {c.pointer.x, c.pointer.y, 0})) << c.what;
    }
    // No step has run since the last AdjustPosition, so the scale is still the zero it set before
    // starting the tween.
    EXPECT_EQ(popup->scenit()->localScale(), Vec3{}) << "it grows from nothing";
    // Thirty steps of 0.01 make 0.3 seconds, past the default growth time of 0.2.
    for (int i = 0; i < 30; ++i) world.Step(0.01);
    EXPECT_EQ(popup->scenit()->localScale(), (Vec3{1, 1, 1}));
}

TEST_F(HelpersTest, TheFinderLogsExactlyWhatIsMissing) {
    Hostrun::Testing::LogCapture errors(Hostrun::LogKind::Error);
    Scenit* panel = Scenit::Create("Panel");
    Scenit* body = Scenit::Create("Body", panel);
    Scenit* ok = Scenit::Create("Ok", body);
    auto* button = ok->AddBehaviour<Hostrun::Button>();
    Scenit* hidden = Scenit::Create("Hidden", body);
    // The icon is two levels below Body and its parent is switched off, so finding it takes both a
    // deep search and the inactive flag.
    auto* image = Scenit::Create("Icon", hidden)->AddBehaviour<Hostrun::Image>();
    hidden->SetActive(false);
    // The finders return different pointer types, so the table compares plain addresses. An
    // existing child that lacks the component gives null without a log line, as does a null
    // parent, while a missing child is logged. The texts are compared letter for letter, spelling
    // included.
    const struct {
        const char* what;
        std::function<const void*()> find;
        const void* found;
        std::vector<std::string> logged;
    } cases[] = {
        {"a path", [&] { return UIFinder::FindTransform(panel, "Body/Ok"); }, ok, {}},
        {"a missing child", [&] { return UIFinder::FindTransform(panel, "Nope"); }, nullptr,
         {"Error Not Find Obj:Nope"}},
        {"a null parent", [&] { return UIFinder::FindTransform(nullptr, "Body"); }, nullptr, {}},
        {"a component", [&] { return UIFinder::Find<Hostrun::Button>(panel, "Body/Ok"); }, button, {}},
        {"a child without it", [&] { return UIFinder::Find<Hostrun::Image>(panel, "Body/Ok"); }, nullptr, {}},
        {"a missing child's component", [&] { return UIFinder::Find<Hostrun::Button>(panel, "Nope"); }, nullptr,
         {"Error Not Find Compoment:Nope"}},
        {"in a child", [&] { return UIFinder::FindInChild<Hostrun::Button>(panel, "Body", "Ok"); }, button, {}},
        {"in a missing child", [&] { return UIFinder::FindInChild<Hostrun::Button>(panel, "Nope", "Ok"); }, nullptr,
         {"Error Not Find Obj:Nope"}},
        {"a missing node", [&] { return UIFinder::FindInChild<Hostrun::Button>(panel, "Body", "No"); }, nullptr,
         {"Error Not Find Compoment:No"}},
        {"below, inactive included",
         [&] { return UIFinder::FindInChildChildren<Hostrun::Image>(panel, "Body", true); }, image, {}},
        {"below, active only", [&] { return UIFinder::FindInChildChildren<Hostrun::Image>(panel, "Body", false); },
         nullptr, {}},
        {"below a missing child",
         [&] { return UIFinder::FindInChildChildren<Hostrun::Image>(panel, "Nope", true); }, nullptr,
         {"Error Not Find Obj:Nope", "Error Not Find:Nope"}},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that the lines compared belong to this lookup alone.
        errors.lines.clear();
        EXPECT_EQ(c.find(), c.found) << c.what;
        EXPECT_EQ(errors.lines, c.logged) << c.what;
    }
}

TEST_F(HelpersTest, AnAttachedElementKeepsItsLayoutAndATintReachesTheWholeTree) {
    Hostrun::Canvas* canvas = Overlay();
    RectTransform* from = UiWorld::AddRect("From", canvas->scenit(), {300, 300}, {-200, 0});
    // The old parent is scaled by 2 and the new one is not. The item's local scale must stay 0.5
    // after the move, so its world scale drops from 1 to 0.5: the layout values are kept, not the
    // look on screen.
    from->scenit()->SetLocalScale({2, 2, 1});
    RectTransform* to = UiWorld::AddRect("To", canvas->scenit(), {500, 100}, {200, 400});
    RectTransform* item = UiWorld::AddRect("Item", from->scenit(), {80, 40}, {10, 20});
    item->scenit()->SetLocalScale({0.5f, 0.5f, 1});
    item->scenit()->SetLocalEulerAngles({0, 0, 30});
    const Hostrun::Quat turned = item->scenit()->rotation();
    UIHelper::AttachUI(item->scenit(), to->scenit());
    EXPECT_EQ(item->scenit()->parent(), to->scenit());
    EXPECT_EQ(item->anchoredPosition(), (Vec2{10, 20}));
    EXPECT_EQ(item->sizeDelta(), (Vec2{80, 40}));
    EXPECT_EQ(item->scenit()->localScale(), (Vec3{0.5f, 0.5f, 1}));
    // Comparing where the x axis ends up, within a tolerance, avoids depending on the quaternion's
    // sign or on rounding.
    EXPECT_TRUE(ApproxEqual(item->scenit()->rotation() * Vec3{1, 0, 0}, turned * Vec3{1, 0, 0}));

    auto* a = item->scenit()->AddBehaviour<Hostrun::Image>();
    Scenit* label = Scenit::Create("Label", item->scenit());
    auto* text = label->AddBehaviour<Hostrun::UiText>();
    auto* deep = Scenit::Create("Deep", label)->AddBehaviour<Hostrun::Image>();
    // Switched off before tinting, so the checks on the text and on the image below it show that
    // inactive nodes are reached too.
    label->SetActive(false);
    UIHelper::SetUINodeGrey(item->scenit());
    const Hostrun::Color grey{0.5f, 0.5f, 0.5f, 1};
    EXPECT_EQ(a->color(), grey);
    EXPECT_EQ(text->color(), grey);
    EXPECT_EQ(deep->color(), grey);
    UIHelper::SetUINodeNormal(item->scenit());
    EXPECT_EQ(deep->color(), Hostrun::Color::White());
}

TEST_F(HelpersTest, OnlyATouchCountsAsBeingOverTheUI) {
    Hostrun::Canvas* canvas = Overlay();
    Scenit::Create("Router")->AddBehaviour<Hostrun::PointerRouter>();
    // With no position given the button is centred, covering 440 to 640 across and 860 to 1060 up;
    // (540, 960) hits its middle and (100, 100) misses it.
    RectTransform* rect = UiWorld::AddRect("Button", canvas->scenit(), {200, 200});
    rect->scenit()->AddBehaviour<Hostrun::Image>();
    world.input().MouseMove({540, 960});
    world.Step(0.01);
    EXPECT_FALSE(UIHelper::IsPointOverScenit()) << "the mouse is over the button, but no finger is";
    // The mouse stays over the button while the finger is elsewhere, so a false result here shows
    // that the finger's position decides.
    world.input().TouchDown(0, {100, 100});
    world.Step(0.01);
    EXPECT_FALSE(UIHelper::IsPointOverScenit());
    world.input().TouchMove(0, {540, 960});
    world.Step(0.01);
    EXPECT_TRUE(UIHelper::IsPointOverScenitMobile());
}

TEST_F(HelpersTest, AnIconAndItsLabelAreCentredTogether) {
    Hostrun::Canvas* canvas = Overlay();
    // The pixel buffer holds 40 * 20 pixels of 4 bytes. The sprite's width of 40 is the icon width
    // used in the sums below.
    auto* texture = static_cast<Hostrun::ImageAsset*>(
        Hostrun::Assets::Adopt(std::make_unique<Hostrun::ImageAsset>(40, 20, std::vector<uint8_t>(40 * 20 * 4))));
    auto* sprite =
        static_cast<Hostrun::Sprite*>(Hostrun::Assets::Adopt(std::make_unique<Hostrun::Sprite>("coin", texture)));
    // The height of 33 is there to be found unchanged afterwards, since centring moves things only
    // sideways.
    auto* icon = UiWorld::AddRect("Icon", canvas->scenit(), {40, 40}, {0, 33})->scenit()->AddBehaviour<Hostrun::Image>();
    icon->SetSprite(sprite);
    auto* label = UiWorld::AddRect("Label", canvas->scenit(), {300, 40})->scenit()->AddBehaviour<Hostrun::UiText>();
    label->SetFont(Hostrun::Testing::TestFont());
    label->SetText("12,345 coins");
    UICenterHelper::CenterImageWithText(icon, label, 8);
    const float tw = label->preferredWidth();
    // With a width of zero the position checks below would still hold, without showing that the
    // text is measured.
    ASSERT_GT(tw, 0);
    // The icon is placed by its centre, so half its width is taken off to get its left edge; the
    // label's position already is the left edge of its text.
    const float iconLeft = icon->scenit()->localPosition().x - 20;
    const float textLeft = label->scenit()->localPosition().x;
    EXPECT_FLOAT_EQ(textLeft - iconLeft, 40 + 8);
    EXPECT_FLOAT_EQ(iconLeft + (textLeft + tw), 0) << "the group's edges sit evenly about 0";
    EXPECT_EQ(icon->scenit()->localPosition().y, 33);

    TransformHandler handler(label->scenit());
    handler.degreeValue(90);
    // A positive angle turns counter-clockwise about z: 90 degrees carry the x axis onto the y
    // axis.
    EXPECT_TRUE(ApproxEqual(label->scenit()->localRotation() * Vec3{1, 0, 0}, {0, 1, 0}));
    EXPECT_EQ(TransformHandler::Degree2Quaternion(90), label->scenit()->localRotation());
}

}  // namespace
}  // namespace Ostra
