// Popup menus as templates place them, driven through the pointer: where the
// sub-buttons unfold, which children are used, folding back, the parts of a
// PopupAction, and the pressed look of a PopButton.
#include "framework/ui/menu/PopupMenus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/Template.h"
#include "platform/pointer/PointerRouter.h"
#include "framework/ui/testing/UiKitTestSupport.h"
#include "framework/ui/start/UiLibrary.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "platform/widgets/Button.h"

// GCC 12 takes the texts built here ("x" + std::string, inserts into a text)
// for overlapping copies: a false -Wrestrict of its own string code at -O2.
#pragma GCC diagnostic ignored "-Wrestrict"

namespace Ostra {
namespace {

using Hostrun::Scenit;
using Hostrun::Vec2;
using Hostrun::Vec3;

// Each button is 40 high, which is the spacing the unfolding test expects. The text takes no
// raycasts, so it does not stand in the way of the button's image.
std::string SubButton(int i) {
    return R"({"name": "B)" + std::to_string(i) +
           R"(", "behaviours": [{"type": "RectTransform", "sizeDelta": [100, 40]}, {"type": "Image"},
              {"type": "Button"}], "children": [{"name": "Text", "behaviours": [{"type": "RectTransform"},
              {"type": "UiText", "raycastTarget": false}]}]})";
}

// A menu on a canvas over the screen: the controller in the middle, the
// container 300 units to its right.
std::string Menu(const char* type) {
    // B3 ends up as the last child and is therefore the first one used. Neither direction nor
    // speed is given, so the defaults apply: upwards at 200 units a second.
    std::string items;
    for (int i = 0; i < 4; ++i) items += (i ? "," : "") + SubButton(i);
    return std::string(R"({"name": "Menu", "behaviours": [{"type": "RectTransform"}, {"type": "Canvas"},
        {"type": "GraphicRaycaster"}, {"type": ")") +
           type + R"(", "contextRoot": "Items", "controllerButton": "Controller", "dirImage": "Controller/Arrow"}],
      "children": [
        {"name": "Controller", "behaviours": [{"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"},
          {"type": "Button"}], "children": [
          {"name": "Text", "behaviours": [{"type": "RectTransform"}, {"type": "UiText", "raycastTarget": false}]},
          {"name": "Arrow", "behaviours": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]}]},
        {"name": "Items", "behaviours": [{"type": "RectTransform", "anchoredPosition": [300, 0]}], "children": [)" +
           items + "]}]}";
}

// Gives each test a world with a pointer router, so menus can be worked by mouse input as well as
// by direct calls. It also owns the parsed templates until the test ends.
class PopupMenusTest : public Testing::UiKitWorld {
protected:
    PopupMenusTest() {
        UiLibrary::Start();
        Scenit::Create("Router")->AddBehaviour<Hostrun::PointerRouter>();
    }
    // A template that does not parse records a failure with its error text and gives null. The
    // single step lets the tweens of a menu's first fold end, so its buttons are already hidden
    // when this returns.
    Scenit* Make(const std::string& json) {
        std::string error;
        templates.push_back(Hostrun::TemplateAsset::Parse(json, &error));
        EXPECT_NE(templates.back(), nullptr) << error;
        Scenit* made = templates.back() ? templates.back()->Instantiate() : nullptr;
        world.Step(0.02);
        return made;
    }
    // The point is read once, so press and release land on the same spot even if the object moves
    // in between. Each gets a step of its own, so the two are handled one after the other.
    void Tap(Scenit* s) {
        const Vec2 at{s->position().x, s->position().y};
        world.input().MouseDown(at);
        world.Step(0.02);
        world.input().MouseUp(at);
        world.Step(0.02);
    }
    // Lets every movement end.
    void Settle() {
        // Forty steps of 0.1 make 4 seconds. The longest move in these tests, 300 units at speed
        // 100, takes 3.
        for (int i = 0; i < 40; ++i) world.Step(0.1);
    }
    std::vector<std::unique_ptr<Hostrun::TemplateAsset>> templates;
};

TEST_F(PopupMenusTest, SubButtonsUnfoldOneAfterAnotherFromTheLastChild) {
    struct Row {
        const char* type;
        int add;  // sub-buttons added by code (PopupMenu)
        std::vector<float> y;  // unfolded y of B3, B2, B1, B0; NAN: inactive
    };
    // PopupMenu starts with a gap of 5: 5 + 40 = 45, then 85, and the two children not added stay
    // hidden. CustomPopopMeau starts with 4 and uses all four: 44, 84, 124, 164.
    const Row rows[] = {
        {"PopupMenu", 2, {45, 85, NAN, NAN}},
        {"CustomPopopMeau", 0, {44, 84, 124, 164}},
    };
    for (const Row& row : rows) {
        Scenit* menu = Make(Menu(row.type));
        Scenit* items = menu->FindPath("Items");
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(items->child(static_cast<size_t>(i))->activeSelf()) << "made folded";
        if (auto* popup = menu->GetBehaviour<PopupMenu>()) {
            // Added after the menu was made and folded, so these buttons show only once the tap
            // below unfolds it.
            for (int i = 0; i < row.add; ++i) EXPECT_TRUE(popup->AddSubButton("Item " + std::to_string(i), nullptr));
        }

        Tap(menu->FindPath("Controller"));
        Settle();
        for (int k = 0; k < 4; ++k) {
            // k counts in unfolding order, so k = 0 is child 3, which is B3.
            Scenit* b = items->child(static_cast<size_t>(3 - k));
            // NAN is unequal even to itself, so it has to be asked for with isnan.
            if (std::isnan(row.y[static_cast<size_t>(k)])) {
                EXPECT_FALSE(b->activeSelf()) << row.type << " " << b->name();
                continue;
            }
            EXPECT_TRUE(b->activeSelf()) << row.type << " " << b->name();
            EXPECT_NEAR(b->localPosition().y, row.y[static_cast<size_t>(k)], 1e-3) << row.type << " " << b->name();
            EXPECT_NEAR(b->localPosition().x, 0, 1e-3);
        }
        if (auto* popup = menu->GetBehaviour<PopupMenu>()) {
            // A half turn may be reported as 180 or -180, hence the absolute value.
            EXPECT_NEAR(std::abs(menu->FindPath("Controller/Arrow")->localEulerAngles().z), 180, 1e-2);
            EXPECT_EQ(items->FindPath("B3/Text")->GetBehaviour<Hostrun::UiText>()->text(), "Item 0");
            EXPECT_EQ(popup->currentState(), PopupState::kPop);
        }

        Tap(menu->FindPath("Controller"));
        Settle();
        for (int i = 0; i < 4; ++i) {
            Scenit* b = items->child(static_cast<size_t>(i));
            EXPECT_FALSE(b->activeSelf()) << row.type << " folded " << b->name();
            // Holds for the unused children too: they were never moved from the container's
            // origin.
            EXPECT_EQ(b->localPosition(), (Vec3{})) << row.type;
        }
        // The next row's menu has its controller in the same place, so this one must be gone
        // before the next tap.
        Scenit::DestroyImmediate(menu);
    }
}

TEST_F(PopupMenusTest, AddingBeyondTheChildrenFailsAndASubButtonHasOnlyItsNewListener) {
    Scenit* menu = Make(Menu("PopupMenu"));
    auto* popup = menu->GetBehaviour<PopupMenu>();
    Scenit* last = menu->FindPath("Items/B3");
    int old = 0, picked = 0;
    // Stands for a listener that the button had before the menu claimed it; AddSubButton has to
    // remove it.
    last->GetBehaviour<Hostrun::Button>()->onClick.Add([&] { ++old; });
    EXPECT_TRUE(popup->AddSubButton("Pick", [&] { ++picked; }));
    // With the one above, these three use up all four children, so both ways of adding must fail
    // next, and the failed calls must not raise the count.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(popup->AddSubButton("More", nullptr));
    EXPECT_FALSE(popup->AddSubButton("Five", nullptr));
    EXPECT_EQ(popup->AddCustomSubButton(nullptr), nullptr);
    EXPECT_EQ(popup->buttonCount(), 4);

    popup->Pop();
    Settle();
    // The tap goes to where the button lies once unfolded, so the movement has to be over first.
    // The container's offset of 300 keeps it clear of the controller, which is 100 wide.
    Tap(last);
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(old, 0) << "the template's listeners were removed";

    popup->ResetSubButtons();
    // With the count back at 0, the next claim is index 4 - 1 = 3 again, the same child as at
    // first.
    EXPECT_EQ(popup->AddCustomSubButton(nullptr), last) << "counted again from the last child";
    popup->controllerButtonText("Menu");
    EXPECT_EQ(menu->FindPath("Controller/Text")->GetBehaviour<Hostrun::UiText>()->text(), "Menu");
}

// The drawer is placed away from its start position, so the first move has something to do. The
// side part has no arrow and a lower speed, and no control button is named, so the test calls Pull
// itself.
constexpr const char* kAction = R"({"name": "Action", "behaviours": [{"type": "RectTransform"},
  {"type": "PopupAction", "popItems": [
     {"startPos": [0, 0, 0], "endPos": [0, -300, 0], "contextRoot": "Drawer", "animSpeed": 600, "dirImage": "Drawer/Arrow"},
     {"startPos": [100, 0, 0], "endPos": [400, 0, 0], "contextRoot": "Side", "animSpeed": 100}]}],
  "children": [
    {"name": "Drawer", "position": [50, 50, 0], "children": [{"name": "Arrow",
      "behaviours": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "Side"}]})";

TEST_F(PopupMenusTest, APopupActionStartsAtItsStartPositionsAndPullsEachPartToItsEnd) {
    Scenit* action = Make(kAction);
    auto* popup = action->GetBehaviour<PopupAction>();
    // Creation ends with a Pop, so the state is set at once, while the parts may still be on their
    // way until Settle.
    EXPECT_EQ(popup->currentState(), PopupState::kPop);
    Settle();
    Scenit* drawer = action->FindPath("Drawer");
    Scenit* side = action->FindPath("Side");
    EXPECT_EQ(drawer->localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(side->localPosition(), (Vec3{100, 0, 0}));
    EXPECT_NEAR(std::abs(action->FindPath("Drawer/Arrow")->localEulerAngles().z), 180, 1e-2);

    popup->Pull();
    world.Step(0.5);
    // The first step covers the 300 / 600 = 0.5 seconds the drawer needs, and this one adds some
    // margin. The side part needs 300 / 100 = 3 seconds, so after 0.6 it must still be short of
    // 400.
    world.Step(0.1);
    EXPECT_EQ(drawer->localPosition(), (Vec3{0, -300, 0})) << "300 units at 600 a second";
    EXPECT_LT(side->localPosition().x, 400) << "its own speed: three seconds";
    Settle();
    EXPECT_EQ(side->localPosition(), (Vec3{400, 0, 0}));
    EXPECT_NEAR(action->FindPath("Drawer/Arrow")->localEulerAngles().z, 0, 1e-2);

    // Puts the drawer somewhere no move would leave it. If the second Pull were not ignored, the
    // drawer would slide back to (0, -300, 0) and the check would fail.
    drawer->SetLocalPosition({7, 7, 0});
    popup->Pull();
    Settle();
    EXPECT_EQ(drawer->localPosition(), (Vec3{7, 7, 0})) << "pulled already: nothing moves";
}

TEST_F(PopupMenusTest, APopButtonIsSmallerFromPressToRelease) {
    Scenit* canvas = Make(R"({"name": "C", "behaviours": [{"type": "RectTransform"}, {"type": "Canvas"},
        {"type": "GraphicRaycaster"}], "children": [{"name": "B", "behaviours": [
        {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"}, {"type": "PopButton"}]}]})");
    Scenit* button = canvas->FindPath("B");
    // The point has to fall on the 200 by 100 button, which the template gives no offset from its
    // canvas.
    world.input().MouseDown({540, 960});
    world.Step(0.02);
    EXPECT_EQ(button->localScale(), (Vec3{0.95f, 0.95f, 0.95f}));
    // A second step without new input shows that the scale lasts until the release and not just
    // for the frame of the press.
    world.Step(0.02);
    EXPECT_EQ(button->localScale(), (Vec3{0.95f, 0.95f, 0.95f})) << "while held";
    world.input().MouseUp({540, 960});
    world.Step(0.02);
    EXPECT_EQ(button->localScale(), (Vec3{1, 1, 1}));
}

}  // namespace
}  // namespace Ostra
