// Panels authored as data: a template creates and configures the UI's
// behaviours, resolves the references between them, and copies keep their
// references inside the copy.
#include <gtest/gtest.h>

#include "platform/assets/Template.h"
#include "platform/layout/LayoutGroups.h"
#include "platform/testing/AssetTestSupport.h"
#include "platform/testing/UiTestSupport.h"
#include "platform/ui/Mask.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTypes.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/ScrollView.h"
#include "platform/widgets/Toggle.h"

using namespace Hostrun;

namespace {

// References are paths from the scenit that holds the behaviour: "Viewport/Content" goes down from
// List, "../Bar" goes to a sibling, and ".." is the parent. The tests below depend on the numbers
// here: the two rows of 700 make the content taller than the list, so there is something to
// scroll. Buy names no target graphic, and tab B names no graphic and no isOn, so those rest on
// defaults.
constexpr const char* kPanel = R"({
  "name": "ShopPanel",
  "behaviours": [
    {"type": "RectTransform", "sizeDelta": [750, 1334]},
    {"type": "Canvas", "renderMode": "Overlay", "sortingOrder": 12, "overrideSorting": true},
    {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [750, 1334],
     "matchWidthOrHeight": 1},
    {"type": "GraphicRaycaster"}
  ],
  "children": [
    {"name": "List", "behaviours": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [20, 200], "offsetMax": [-20, -100]},
      {"type": "ScrollView", "content": "Viewport/Content", "viewport": "Viewport", "horizontal": false,
       "movementType": "Clamped", "decelerationRate": 0.2, "verticalScrollbar": "../Bar"}
     ],
     "children": [
      {"name": "Viewport", "behaviours": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": "#FFFFFF80"},
        {"type": "Mask"}
       ],
       "children": [
        {"name": "Content", "behaviours": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1]},
          {"type": "VerticalLayoutGroup", "spacing": 8, "paddingTop": 4, "childAlignment": "UpperCenter",
           "childForceExpandWidth": true},
          {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}
        ],
        "children": [
          {"name": "Row", "behaviours": [{"type": "RectTransform"}, {"type": "LayoutElement", "preferredHeight": 700}]},
          {"name": "Row", "behaviours": [{"type": "RectTransform"}, {"type": "LayoutElement", "preferredHeight": 700}]}
        ]}
       ]}
     ]},
    {"name": "Bar", "behaviours": [
      {"type": "RectTransform", "sizeDelta": [20, 600]},
      {"type": "Scrollbar", "direction": "BottomToTop", "handleRect": "Handle"}
     ], "children": [{"name": "Handle", "behaviours": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "Buy", "behaviours": [
      {"type": "RectTransform", "anchoredPosition": [0, -500], "sizeDelta": [300, 90]},
      {"type": "Image", "color": [0.2, 0.6, 0.2]},
      {"type": "Button", "interactable": false}
     ],
     "children": [{"name": "Label", "behaviours": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "UiText", "text": "Buy <b>now</b>", "fontSize": 36, "alignment": "MiddleCenter", "richText": true,
        "lineSpacing": 1.2, "raycastTarget": false}
     ]}]},
    {"name": "Tabs", "behaviours": [{"type": "RectTransform"}, {"type": "ToggleGroup"}], "children": [
      {"name": "A", "behaviours": [{"type": "RectTransform"}, {"type": "Toggle", "isOn": true, "group": "..",
                                    "graphic": "Check"}],
       "children": [{"name": "Check", "behaviours": [{"type": "RectTransform"}, {"type": "Image"}]}]},
      {"name": "B", "behaviours": [{"type": "RectTransform"}, {"type": "Toggle", "group": ".."}]}
    ]}
  ]
})";

class UiTemplateTest : public ::testing::Test {
protected:
    // The behaviour types must be registered before a template that names them is instantiated.
    // This runs before each test, so registering must bear being repeated in one process.
    void SetUp() override { RegisterUiTypes(); }
    Testing::UiWorld ui;
};

// The steps build on each other: the panel is created, laid out by a frame, and its tabs are
// switched before it is copied. The later checks depend on the tab state left by the earlier ones.
TEST_F(UiTemplateTest, ATemplateCreatesAndConfiguresThePanel) {
    std::string error;
    auto t = TemplateAsset::Parse(kPanel, &error);
    ASSERT_NE(t, nullptr) << error;
    // Parse reports through its error string, but Instantiate reports bad fields through the log,
    // so the capture has to be in place before it is called. An empty capture is the proof that
    // every field and path was accepted.
    Testing::LogCapture errors;
    Scenit* panel = t->Instantiate();
    EXPECT_TRUE(errors.lines.empty()) << (errors.lines.empty() ? "" : errors.lines.front());
    // Canvas scaling and layout take effect in a frame, so the scale and the rects below are read
    // after it.
    ui.Frame();

    auto* canvas = panel->GetBehaviour<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderOrder(), 12);
    // With matchWidthOrHeight at 1 the height alone decides the scale: a screen 1920 high over the
    // reference 1334 gives about 1.439.
    EXPECT_NEAR(canvas->scaleFactor(), 1920.f / 1334, 1e-4f);

    auto* scroll = panel->FindPath("List")->GetBehaviour<ScrollView>();
    ASSERT_NE(scroll, nullptr);
    // Compared by pointer, so a path that resolved to another scenit with the same kind of
    // behaviour would fail.
    EXPECT_EQ(scroll->content(), RectTransform::Of(panel->FindPath("List/Viewport/Content")));
    EXPECT_EQ(scroll->viewport(), RectTransform::Of(panel->FindPath("List/Viewport")));
    EXPECT_EQ(scroll->verticalScrollbar(), panel->FindPath("Bar")->GetBehaviour<Scrollbar>());
    EXPECT_FALSE(scroll->horizontal);
    EXPECT_EQ(scroll->movementType, ScrollView::MovementType::Clamped);
    EXPECT_FLOAT_EQ(scroll->decelerationRate, 0.2f);
    // The last hex pair, 80, is 128, so alpha is 128 / 255 rather than exactly one half.
    EXPECT_EQ(panel->FindPath("List/Viewport")->GetBehaviour<Image>()->color(), (Color{1, 1, 1, 128 / 255.f}));
    EXPECT_NE(panel->FindPath("List/Viewport")->GetBehaviour<Mask>(), nullptr);
    // The list stretches over the panel less its offsets, and the content fits its rows.
    Rect list = RectTransform::Of(panel->FindPath("List"))->rect();
    Rect whole = canvas->rectTransform()->rect();
    // Measured against the canvas's own rect, because its width in units depends on the screen.
    // The offsets take 20 from each side, 40 in all, and 200 at the bottom plus 100 at the top,
    // 300 in all.
    EXPECT_NEAR(list.width, whole.width - 40, 1e-2f);
    EXPECT_NEAR(list.height, whole.height - 300, 1e-2f);
    // Top padding 4, a row of 700, spacing 8 and the second row of 700 make 1412. The spacing
    // comes once, between the rows.
    EXPECT_FLOAT_EQ(scroll->content()->rect().height, 4 + 700 + 8 + 700);

    auto* buy = panel->FindPath("Buy")->GetBehaviour<Button>();
    EXPECT_FALSE(buy->interactable);
    // The template doesn't set this reference; the button finds the Image on its own scenit.
    EXPECT_EQ(buy->targetGraphic(), panel->FindPath("Buy")->GetBehaviour<Image>());
    auto* label = panel->FindPath("Buy/Label")->GetBehaviour<UiText>();
    EXPECT_EQ(label->text(), "Buy <b>now</b>");
    EXPECT_EQ(label->fontSize(), 36);
    EXPECT_EQ(label->alignment(), TextAnchor::MiddleCenter);
    EXPECT_FLOAT_EQ(label->lineSpacing(), 1.2f);
    EXPECT_FALSE(label->raycastTarget);

    auto* a = panel->FindPath("Tabs/A")->GetBehaviour<Toggle>();
    auto* b = panel->FindPath("Tabs/B")->GetBehaviour<Toggle>();
    EXPECT_EQ(a->group(), panel->FindPath("Tabs")->GetBehaviour<ToggleGroup>());
    EXPECT_TRUE(a->isOn());
    // B is switched on through its own setter, and the group in turn switches A off. A's check
    // image follows because A names it as its graphic.
    b->SetIsOn(true);
    EXPECT_FALSE(a->isOn()) << "one on at a time in a group";
    EXPECT_FALSE(panel->FindPath("Tabs/A/Check")->GetBehaviour<Image>()->enabled()) << "the check follows";
    // B is now the only one on, so the group refuses to switch it off. B stays on, which the last
    // check of this test needs.
    b->SetIsOn(false);
    EXPECT_TRUE(b->isOn()) << "the group keeps one on";

    // A copy's references point into the copy.
    Scenit* copy = Scenit::Instantiate(*panel);
    // The copy was made by Instantiate on the live panel, not from the template, so its references
    // had to be redirected from the panel's objects to their counterparts.
    auto* copyScroll = copy->FindPath("List")->GetBehaviour<ScrollView>();
    EXPECT_EQ(copyScroll->content(), RectTransform::Of(copy->FindPath("List/Viewport/Content")));
    EXPECT_EQ(copyScroll->verticalScrollbar(), copy->FindPath("Bar")->GetBehaviour<Scrollbar>());
    EXPECT_EQ(copy->FindPath("Tabs/A")->GetBehaviour<Toggle>()->group(),
              copy->FindPath("Tabs")->GetBehaviour<ToggleGroup>());
    // The copy's scrollbar moves the copy's list only, and its tabs are its own.
    ui.Frame();
    // The frame before this gives the copy its layout, without which there is no scroll range to
    // move through. The bar runs from bottom to top, so 0 is the end of the content. The viewport
    // is as high as the list, so the content moves up by 1412 less that height: with a list 1034
    // high, by 378.
    copy->FindPath("Bar")->GetBehaviour<Scrollbar>()->SetValue(0);
    EXPECT_NEAR(copyScroll->content()->anchoredPosition().y, 1412 - list.height, 1e-2f);
    // Were the copy still tied to the first panel's scrollbar or content, this position would have
    // moved as well.
    EXPECT_FLOAT_EQ(scroll->content()->anchoredPosition().y, 0);
    copy->FindPath("Tabs/A")->GetBehaviour<Toggle>()->SetIsOn(true);
    // B of the first panel was on when the copy was made. If the copy's A still belonged to the
    // first panel's group, switching it on would have turned this B off.
    EXPECT_TRUE(b->isOn()) << "the original's tabs are untouched";
}

// Covers behaviours the shop panel doesn't use, and enum values and flags given by name. No frame
// is run here, so what is checked must already hold when Instantiate returns.
TEST_F(UiTemplateTest, TheOtherBehavioursReadTheirFieldsToo) {
    auto t = TemplateAsset::Parse(R"({"name": "Hud", "behaviours": [
        {"type": "Camera", "orthographic": true, "orthographicSize": 9.6, "depth": 2},
        {"type": "PointerRouter", "pixelDragThreshold": 24}],
      "children": [
        {"name": "Canvas", "behaviours": [{"type": "RectTransform"},
          {"type": "Canvas", "renderMode": "Camera", "worldCamera": "..", "planeDistance": 30},
          {"type": "GraphicRaycaster", "ignoreReversedGraphics": false},
          {"type": "GridLayoutGroup", "cellSize": [64, 32], "spacing": [2, 3], "constraint": "FixedRowCount",
           "constraintCount": 3, "startCorner": "LowerLeft", "startAxis": "Vertical"}],
         "children": [
          {"name": "Power", "behaviours": [{"type": "RectTransform"},
            {"type": "Slider", "minValue": 0, "maxValue": 20, "wholeNumbers": true, "value": 7.4, "direction": "BottomToTop",
             "fillRect": "Fill"},
            {"type": "LayoutElement", "ignoreLayout": true, "preferredWidth": 50}],
           "children": [{"name": "Fill", "behaviours": [{"type": "RectTransform"}]}]},
          {"name": "Photo", "behaviours": [{"type": "RectTransform"},
            {"type": "RawImage", "uvRect": [0, 0, 0.5, 0.5], "color": [1, 0, 0]},
            {"type": "Image", "imageType": "Filled", "fillMethod": "Vertical", "fillAmount": 0.4, "fillOrigin": 1}]},
          {"name": "Row", "behaviours": [{"type": "RectTransform"},
            {"type": "HorizontalLayoutGroup", "spacing": 6, "childControlWidth": false, "paddingLeft": 3}]}
         ]}]})");
    ASSERT_NE(t, nullptr);
    Testing::LogCapture errors;
    Scenit* hud = t->Instantiate();
    EXPECT_TRUE(errors.lines.empty()) << (errors.lines.empty() ? "" : errors.lines.front());
    auto* camera = hud->GetBehaviour<Camera>();
    EXPECT_TRUE(camera->orthographic);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 9.6f);
    EXPECT_EQ(hud->GetBehaviour<PointerRouter>()->pixelDragThreshold, 24);
    auto* canvas = hud->FindPath("Canvas")->GetBehaviour<Canvas>();
    // The path ".." leads from the canvas to the root, and the reference picks the Camera there,
    // although the root also carries a PointerRouter.
    EXPECT_EQ(canvas->worldCamera(), camera);
    EXPECT_EQ(canvas->renderMode, RenderMode::Camera);
    EXPECT_FALSE(hud->FindPath("Canvas")->GetBehaviour<GraphicRaycaster>()->ignoreReversedGraphics);
    auto* grid = hud->FindPath("Canvas")->GetBehaviour<GridLayoutGroup>();
    EXPECT_EQ(grid->cellSize, (Vec2{64, 32}));
    EXPECT_EQ(grid->constraint, GridLayoutGroup::Constraint::FixedRowCount);
    EXPECT_EQ(grid->startCorner, GridLayoutGroup::Corner::LowerLeft);
    auto* slider = hud->FindPath("Canvas/Power")->GetBehaviour<Slider>();
    // The template asks for 7.4, but wholeNumbers rounds it to 7, within the range from 0 to 20.
    EXPECT_FLOAT_EQ(slider->value(), 7);
    EXPECT_EQ(slider->fillRect(), RectTransform::Of(hud->FindPath("Canvas/Power/Fill")));
    // The slider shows its value by moving the fill's anchor. From bottom to top that is the y
    // axis, and 7 of 20 puts it at 0.35.
    EXPECT_FLOAT_EQ(slider->fillRect()->anchorMax().y, 7.f / 20);
    EXPECT_TRUE(hud->FindPath("Canvas/Power")->GetBehaviour<LayoutElement>()->ignoreLayout);
    auto* raw = hud->FindPath("Canvas/Photo")->GetBehaviour<RawImage>();
    EXPECT_EQ(raw->uvRect(), (Rect{0, 0, 0.5f, 0.5f}));
    // The template gives three numbers, and alpha is then 1.
    EXPECT_EQ(raw->color(), (Color{1, 0, 0, 1}));
    // Photo holds both a RawImage and an Image, so each lookup by type must find its own, with its
    // own fields.
    auto* image = hud->FindPath("Canvas/Photo")->GetBehaviour<Image>();
    EXPECT_EQ(image->type(), Image::Type::Filled);
    EXPECT_EQ(image->fillMethod(), Image::FillMethod::Vertical);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.4f);
    auto* row = hud->FindPath("Canvas/Row")->GetBehaviour<HorizontalLayoutGroup>();
    EXPECT_FLOAT_EQ(row->spacing, 6);
    EXPECT_FALSE(row->childControlWidth);
    // The flat key paddingLeft lands in the left member of the nested padding.
    EXPECT_EQ(row->padding.left, 3);
}

TEST_F(UiTemplateTest, ABadFieldIsReportedWithTheBehaviourAndScenit) {
    // The JSON itself is well formed, so Parse succeeds; the bad values come to light when
    // Instantiate applies them to the behaviours. One is an unknown enum name, the other a colour
    // with too few digits.
    auto t = TemplateAsset::Parse(R"({"name": "P", "behaviours": [
        {"type": "RectTransform"}, {"type": "Canvas", "renderMode": "Sideways"},
        {"type": "Image", "color": "#12"}]})");
    ASSERT_NE(t, nullptr);
    Testing::LogCapture errors;
    t->Instantiate();
    // Two lines show that the first bad field doesn't stop the rest from being read. The count is
    // asserted, not just expected, because the lines are indexed below.
    ASSERT_EQ(errors.lines.size(), 2u);
    // The messages come in the order of the behaviours in the template, so the Canvas is first and
    // the Image second.
    EXPECT_NE(errors.lines[0].find("renderMode"), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find("Sideways"), std::string::npos);
    EXPECT_NE(errors.lines[1].find("\"color\""), std::string::npos) << errors.lines[1];
}

}  // namespace
