// Layout groups, the fitter and the end-of-frame rebuild.
#include "platform/layout/LayoutGroups.h"

#include <gtest/gtest.h>

#include "platform/testing/UiTestSupport.h"
#include "platform/ui/UiText.h"

using namespace Hostrun;
using Hostrun::Testing::UiWorld;

namespace {

// Each test gets its own UiWorld with one canvas. A test hangs a group under the canvas, sets the
// group's fields and runs ui.Frame(); the layout happens inside that call, so positions and sizes
// are read after it.
class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override { canvas = ui.AddCanvas("canvas"); }
    RectTransform* Group(Vec2 size) { return UiWorld::AddRect("group", canvas->scenit(), size); }
    // The 10 by 10 starting rectangle differs from the heights the tests pass in, so a child that
    // measures 30 or 50 high got it from its LayoutElement and not from its own size.
    RectTransform* Child(RectTransform* group, const char* name, float preferredHeight) {
        RectTransform* r = UiWorld::AddRect(name, group->scenit(), {10, 10});
        r->scenit()->AddBehaviour<LayoutElement>()->preferredHeightValue = preferredHeight;
        return r;
    }
    // A child's edges in its group's space.
    static float Top(const RectTransform& r) { return r.scenit()->localPosition().y + r.rect().yMax(); }
    // Adding localPosition to the child's own rectangle gives an edge that can be held against the
    // group's edges. A 200 by 300 group spans -100..100 across and -150..150 upwards, and the
    // expected numbers count from there.
    static float Left(const RectTransform& r) { return r.scenit()->localPosition().x + r.rect().x; }

    UiWorld ui;
    Canvas* canvas = nullptr;
};

TEST_F(LayoutTest, AColumnPlacesChildrenWithPaddingAndSpacing) {
    RectTransform* group = Group({200, 300});
    auto* v = group->scenit()->AddBehaviour<VerticalLayoutGroup>();
    v->padding = {5, 5, 10, 10};
    v->spacing = 4;
    v->childForceExpandWidth = true;
    // A braced list is evaluated left to right, so the siblings are created in the order a, b, c,
    // which is the order of the column.
    RectTransform* kids[] = {Child(group, "a", 30), Child(group, "b", 50), Child(group, "c", 20)};
    ui.Frame();
    // The first top is 150 less the padding of 10. Each next one drops by the height above it and
    // the spacing: 140 - 30 - 4 = 106, then 106 - 50 - 4 = 52.
    const float tops[] = {140, 106, 52}, heights[] = {30, 50, 20};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(Top(*kids[i]), tops[i]);
        EXPECT_FLOAT_EQ(kids[i]->rect().height, heights[i]);
        EXPECT_FLOAT_EQ(Left(*kids[i]), -95);
        EXPECT_FLOAT_EQ(kids[i]->rect().width, 190) << "the width is expanded to the inside of the padding";
    }
    // Padding, the three heights and two gaps make 128; the group's actual height of 300 plays no
    // part.
    EXPECT_FLOAT_EQ(v->preferredHeight(), 20 + 100 + 8);

    // A change is seen at the end of the frame, not before.
    auto* e = kids[0]->scenit()->GetBehaviour<LayoutElement>();
    e->preferredHeightValue = 60;
    // Writing the field moves nothing by itself: b still reads 106 until the next frame, then 140
    // - 60 - 4 = 76.
    e->SetDirty();
    EXPECT_FLOAT_EQ(Top(*kids[1]), 106);
    ui.Frame();
    EXPECT_FLOAT_EQ(Top(*kids[1]), 76);
    // A child switched off leaves its place; one with nothing but its
    // rectangle too.
    kids[1]->scenit()->SetActive(false);
    ui.Frame();
    // With b gone, c follows a directly and takes the top that b had, with one gap and not two.
    EXPECT_FLOAT_EQ(Top(*kids[2]), 76);
    RectTransform* bare = UiWorld::AddRect("bare", group->scenit(), {10, 40});
    bare->scenit()->SetAsFirstSibling();
    // The bare rectangle has no LayoutElement, so with height control off it counts with its own
    // height of 40.
    v->childControlHeight = false;
    v->SetDirty();
    ui.Frame();
    float before = Top(*kids[0]);
    bare->scenit()->SetActive(false);
    ui.Frame();
    // The bare child came first, so a rises by its height and one gap: 40 + 4.
    EXPECT_FLOAT_EQ(Top(*kids[0]), before + 44);
}

TEST_F(LayoutTest, AGridOfFourPerRowPutsTheSixthInTheSecondRowSecondColumn) {
    RectTransform* group = Group({500, 300});
    auto* g = group->scenit()->AddBehaviour<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 5};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 4;
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 6; ++i) kids.push_back(UiWorld::AddRect("cell", group->scenit(), {1, 1}));
    ui.Frame();
    // Index 5 with four per row is row 1, column 1: one cell and one gap to the right (100 + 10)
    // and one down (50 + 5).
    EXPECT_FLOAT_EQ(Left(*kids[5]), -250 + 110);
    EXPECT_FLOAT_EQ(Top(*kids[5]), 150 - 55);
    EXPECT_EQ(kids[5]->rect().size(), (Vec2{100, 50}));
    EXPECT_FLOAT_EQ(Left(*kids[4]), -250);
    EXPECT_FLOAT_EQ(Top(*kids[3]), 150);
    // Two rows of 50 and one gap of 5.
    EXPECT_FLOAT_EQ(g->preferredHeight(), 105);

    // Columns first, from the lower right.
    g->startAxis = GridLayoutGroup::Axis::Vertical;
    // Six cells in two rows need three columns. The last column starts two steps of 110 from the
    // left, hence 220, and filling begins there from the bottom.
    g->constraint = GridLayoutGroup::Constraint::FixedRowCount;
    g->constraintCount = 2;
    g->startCorner = GridLayoutGroup::Corner::LowerRight;
    g->SetDirty();
    ui.Frame();
    // Three columns of two; the first cell sits in the lower right.
    EXPECT_FLOAT_EQ(Left(*kids[0]), -250 + 220);
    EXPECT_FLOAT_EQ(Top(*kids[0]), 150 - 55);
    // The second cell goes above the first in the same column, because the vertical axis is filled
    // first.
    EXPECT_FLOAT_EQ(Top(*kids[1]), 150);
}

TEST_F(LayoutTest, AFitterSizesToWhatItsElementsAskFor) {
    RectTransform* group = Group({200, 10});
    auto* v = group->scenit()->AddBehaviour<VerticalLayoutGroup>();
    v->padding = {0, 0, 10, 10};
    v->spacing = 4;
    auto* fit = group->scenit()->AddBehaviour<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Child(group, "a", 30);
    Child(group, "b", 50);
    ui.Frame();
    // The group starts only 10 high, so the 104 can come only from the fitter: padding 20,
    // children 30 + 50, one gap of 4.
    EXPECT_FLOAT_EQ(group->rect().height, 20 + 80 + 4);
    EXPECT_FLOAT_EQ(group->rect().width, 200) << "unconstrained across";

    // A text asks for its width; a new text rebuilds the fit at the end of the frame.
    Font::SetDefault(Testing::TestFont());
    RectTransform* label = UiWorld::AddRect("label", canvas->scenit(), {10, 10});
    auto* text = label->scenit()->AddBehaviour<UiText>();
    text->SetText("Hi");
    auto* labelFit = label->scenit()->AddBehaviour<ContentSizeFitter>();
    labelFit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    ui.Frame();
    float narrow = label->rect().width;
    EXPECT_FLOAT_EQ(narrow, text->preferredWidth());
    text->SetText("Hi there");
    ui.Frame();
    // The longer text must widen the label without a SetDirty call here; comparing with the old
    // width shows that the fit ran again.
    EXPECT_GT(label->rect().width, narrow);
    EXPECT_FLOAT_EQ(label->rect().width, text->preferredWidth());
}

TEST_F(LayoutTest, IgnoredAndInactiveChildrenTakeNoPlace) {
    RectTransform* group = Group({300, 100});
    auto* h = group->scenit()->AddBehaviour<HorizontalLayoutGroup>();
    h->childControlWidth = false;
    h->spacing = 10;
    RectTransform* a = UiWorld::AddRect("a", group->scenit(), {40, 40});
    RectTransform* skipped = UiWorld::AddRect("skipped", group->scenit(), {40, 40});
    skipped->scenit()->AddBehaviour<LayoutElement>()->ignoreLayout = true;
    skipped->SetAnchoredPosition({77, 0});
    RectTransform* b = UiWorld::AddRect("b", group->scenit(), {60, 40});
    ui.Frame();
    EXPECT_FLOAT_EQ(Left(*a), -150);
    // b starts after a's 40 and one gap of 10. Had the ignored child been counted, b would start
    // at -150 + 100.
    EXPECT_FLOAT_EQ(Left(*b), -150 + 50);
    EXPECT_FLOAT_EQ(b->rect().width, 60) << "not controlled: keeps its width";
    // An ignored child also keeps the position it was given; the group does not write to it.
    EXPECT_EQ(skipped->anchoredPosition(), (Vec2{77, 0}));
}

}  // namespace
