// Lists and animation components live in templates: made by type name, their
// fields and references read from the JSON, working once instantiated.
#include <gtest/gtest.h>

#include "platform/assets/Template.h"
#include "framework/ui/lists/ListTypes.h"
#include "framework/ui/lists/ListViews.h"
#include "framework/ui/lists/LoopScrollRect.h"
#include "framework/ui/testing/UiListTestSupport.h"
#include "framework/ui/tween/TweenBehaviour.h"
#include "framework/ui/tween/TweenTypes.h"
#include "platform/ui/UiTypes.h"

using namespace Ostra;
using Hostrun::Scenit;
using Hostrun::TemplateAsset;

namespace {

// Fixture for the template tests. The constructor fills the registries before a template is
// parsed, since behaviours are made from their type names; the canvas is the parent under which
// Build places what it instantiates.
class ListTemplateTest : public Testing::UiFixture {
protected:
    ListTemplateTest() {
        Hostrun::RegisterUiTypes();
        RegisterListTypes();
        RegisterTweenTypes();
        canvas = ui.AddCanvas("canvas")->scenit();
    }
    // A template that does not parse is recorded as a failure with the parser's message and comes
    // back as null. The tests therefore check the result with ASSERT_NE, which stops them before
    // they use it.
    Scenit* Build(const char* json) {
        std::string error;
        auto t = TemplateAsset::Parse(json, &error);
        EXPECT_TRUE(t) << error;
        return t ? t->Instantiate(canvas) : nullptr;
    }
    Scenit* canvas = nullptr;
};

TEST_F(ListTemplateTest, ALoopingListStartsItselfFromItsTemplate) {
    Scenit* inbox = Build(R"({"name": "Inbox", "behaviours": [
        {"type": "RectTransform", "sizeDelta": [300, 500]},
        {"type": "Image"},
        {"type": "ListView", "prefab": "Cell", "content": "Content", "totalCount": 20,
         "movementType": "Clamped", "threshold": 50, "direction": "kVertical"},
        {"type": "InitOnStart"}],
      "children": [
        {"name": "Content", "behaviours": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0]},
          {"type": "VerticalLayoutGroup"},
          {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]},
        {"name": "Cell", "active": false, "behaviours": [
          {"type": "RectTransform", "sizeDelta": [300, 100]},
          {"type": "LayoutElement", "preferredWidth": 300, "preferredHeight": 100}]}]})");
    ASSERT_NE(inbox, nullptr);
    auto* list = inbox->GetBehaviour<ListView>();
    ASSERT_NE(list, nullptr);
    // The template gives "content" as a child's name; the list must have turned it into that
    // child's RectTransform while it was created.
    EXPECT_EQ(list->content(), Hostrun::RectTransform::Of(inbox->FindChild("Content")));
    EXPECT_EQ(list->movementType(), LoopScrollRect::MovementType::Clamped);
    EXPECT_EQ(list->directionSign(), -1);
    Frames(20);
    EXPECT_EQ(list->itemTypeStart, 0);
    // The end index is exclusive. Five rows of 100 are level with the view of 500, which still
    // counts as needing a row, so a sixth is added. Its size of 100 raises the threshold from 50
    // to 110, so the 100 that hang over do not get it removed again.
    EXPECT_EQ(list->itemTypeEnd, 6) << "five rows and the slack";
    // The Cell template is a child of Inbox and not of Content, so this counts the rows alone.
    EXPECT_EQ(inbox->FindChild("Content")->childCount(), 6u);
}

TEST_F(ListTemplateTest, ASimpleListAndAMoveReadTheirFields) {
    Scenit* shop = Build(R"({"name": "Shop", "behaviours": [
        {"type": "RectTransform", "sizeDelta": [300, 400]},
        {"type": "ScrollView"},
        {"type": "USimpleListView", "itemPrefab": "Row", "layout": "Vertical", "spacing": [0, 10],
         "padding": [0, 5], "alignment": "Left"}],
      "children": [
        {"name": "Row", "active": false, "behaviours": [
          {"type": "RectTransform", "sizeDelta": [200, 90]}, {"type": "UListItemView"}]},
        {"name": "Badge", "behaviours": [
          {"type": "PositionTweenBehaviour", "autoPlayOnStart": true, "endPosition": [0, 100, 0],
           "duration": 1, "easeMode": "Linear"}]}]})");
    ASSERT_NE(shop, nullptr);
    auto* list = shop->GetBehaviour<USimpleListView>();
    ASSERT_NE(list, nullptr);
    list->SetDataCount(10);
    EXPECT_EQ(list->itemSize(), (Hostrun::Vec2{200, 90}));
    // The content is 10 x 90 + 9 x 10 + 2 x 5 = 1000 high, which gives the 500; 45 is half an item
    // and 100 one item with its gap. Left in a width of 300 puts an item of 200 at -(300 - 200) /
    // 2 = -50.
    EXPECT_EQ(list->GetItemAnchorPos(1), (Hostrun::Vec2{-50, 5 + 500.f - 45 - 100}));
    Scenit* badge = shop->FindChild("Badge");
    // Started in its first frame, it moves from the next on: half a second.
    Frames(31);
    // Linear easing covers half of the 100 units in half of the one second.
    EXPECT_NEAR(badge->localPosition().y, 50, 1e-2f) << "it started by itself";
}

}  // namespace
