// The widgets as templates place them: the seconds label and its reach, the
// progress bars' split of the progress, the marker, the delayed deactivation,
// the toggle's two states, the touch area and the sorting-order observer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/assets/Template.h"
#include "platform/pointer/GraphicRaycaster.h"
#include "platform/pointer/PointerRouter.h"
#include "platform/render/Render.h"
#include "framework/ui/root/LayerDefine.h"
#include "framework/ui/testing/PanelTestSupport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiText.h"
#include "framework/ui/widgets/ProgressBars.h"
#include "framework/ui/widgets/TimeLabel.h"
#include "platform/widgets/Toggle.h"
#include "framework/ui/widgets/Widgets.h"

namespace Ostra {
namespace {

using Hostrun::Scenit;

// Adds template building and time stepping to the panel fixture, whose world the tests drive by
// hand.
class WidgetsTest : public Testing::PanelFixture {
protected:
    // Parses a template and makes one instance. A non-void function cannot use ASSERT, so a parse
    // failure is recorded and null returned; callers assert on the result before using it.
    Scenit* Make(const std::string& json) {
        std::string error;
        templates.push_back(Hostrun::TemplateAsset::Parse(json, &error));
        EXPECT_NE(templates.back(), nullptr) << error;
        return templates.back() ? templates.back()->Instantiate() : nullptr;
    }
    // Steps whole game seconds in quarter-second frames.
    void Seconds(double s) {
        // Seconds(2) makes 8 steps, with t from 0 to 1.75. The small margin keeps a rounding error
        // in the sum from adding a frame.
        for (double t = 0; t < s - 1e-9; t += 0.25) world.Step(0.25);
    }
    // Holds the parsed templates for as long as the fixture lives, so they outlast the instances'
    // use in a test.
    std::vector<std::unique_ptr<Hostrun::TemplateAsset>> templates;
};

// The text goes on first, because TimeLabel looks for one on its own scenit when it is created and
// does nothing without it.
TimeLabel* Label(Scenit* at) {
    at->AddBehaviour<Hostrun::UiText>();
    return at->AddBehaviour<TimeLabel>();
}

TEST_F(WidgetsTest, ATimeLabelStepsEverySecondProtectsZeroAndReachesOnce) {
    struct Row {
        const char* what;
        TimeLabel::TimeMode mode;
        bool zeroProtect;
        int32_t set;
        std::vector<int32_t> shown;  // at SetTime, then one a second
        int reachedOnTick;           // 0: never
    };
    // In the first row, SetTime(2) steps to 1 at once, then the ticks take the time to 0, -1, -2
    // and -3. The protected label shows 0 for the last three, yet the reach comes at -1, on tick
    // 2, just as in the unprotected row.
    const Row rows[] = {
        {"countdown, zero protected", TimeLabel::TimeMode::CoundDown, true, 2, {1, 0, 0, 0, 0}, 2},
        {"countdown, below zero shown", TimeLabel::TimeMode::CoundDown, false, 2, {1, 0, -1, -2, -3}, 2},
        {"counting up never reaches", TimeLabel::TimeMode::Normal, false, 5, {6, 7, 8, 9, 10}, 0},
    };
    for (const Row& row : rows) {
        TimeLabel* label = Label(Scenit::Create(row.what));
        std::vector<int32_t> shown;
        int reaches = 0;
        int reachedOnTick = 0;
        // Records each value the label shows. It is set after the label is made, so the step taken
        // at creation is not in the list.
        label->CustomFormater = [&](int32_t v) {
            shown.push_back(v);
            return std::to_string(v);
        };
        label->OnTimeReach = Ostra::Run<>([&] {
            ++reaches;
            // The formatter runs before the reach within a tick, so the list already holds the
            // current value. Less the entry from SetTime, its size is the number of the tick.
            reachedOnTick = static_cast<int>(shown.size()) - 1;
        });
        label->timeMode(row.mode);
        label->zeroPretect(row.zeroProtect);
        label->SetTime(row.set);
        // Stops once enough values are shown, so a correct label matches the row exactly. The 20
        // quarter-second frames, 5 s in all, cover the four ticks needed and end the loop if the
        // label stands still.
        for (int i = 0; i < 20 && shown.size() < row.shown.size(); ++i) world.Step(0.25);
        EXPECT_EQ(shown, row.shown) << row.what;
        EXPECT_EQ(label->textLabel()->text(), std::to_string(row.shown.back())) << row.what;
        EXPECT_EQ(reaches, row.reachedOnTick ? 1 : 0) << row.what;
        EXPECT_EQ(reachedOnTick, row.reachedOnTick) << row.what;
        // The callbacks refer to this row's local variables, so the label must go before they do.
        Scenit::DestroyImmediate(label->scenit());
    }
}

TEST_F(WidgetsTest, ATimeLabelReachesOnlyAfterATimeThatChangedAndTicksWhileInactive) {
    TimeLabel* label = Label(Scenit::Create("Label"));
    int reaches = 0;
    label->OnTimeReach = Ostra::Run<>([&] { ++reaches; });
    // The time starts at -1 and falls from there. It is below 0 all along, but the reach counts as
    // already told until a SetTime changes the value.
    Seconds(3);
    EXPECT_LT(label->time(), 0);
    EXPECT_EQ(reaches, 0) << "a fresh label never reaches";
    label->SetTime(label->time());
    Seconds(2);
    EXPECT_EQ(reaches, 0) << "setting the same time keeps it so";

    label->scenit()->SetActive(false);
    // The time was negative, so 1 is a change and arms the reach. SetTime steps it to 0, the first
    // tick takes it to -1 and reports, and the second must not report again.
    label->SetTime(1);
    EXPECT_EQ(label->time(), 0);
    Seconds(2);
    EXPECT_EQ(reaches, 1) << "inactive, it still ticks";
    label->isRunning(false);
    const int32_t frozen = label->time();
    Seconds(2);
    EXPECT_EQ(label->time(), frozen);
}

// One template for every way a bar finds its images and shares: Step takes its children and splits
// evenly, Multi lists paths and shares, and Widths takes its children and measures them. Marker
// moves Dot from (10, 0, 0) towards (110, 20, 0). The images in Widths name no fill type, since
// only the stored amount is read back.
constexpr const char* kBars = R"({"name": "Bars", "behaviours": [{"type": "RectTransform"}], "children": [
  {"name": "Step", "behaviours": [{"type": "RectTransform"}, {"type": "StepProgressBar"}], "children": [
    {"name": "1", "behaviours": [{"type": "RectTransform"}, {"type": "Image", "imageType": "Filled"}]},
    {"name": "2", "behaviours": [{"type": "RectTransform"}, {"type": "Image", "imageType": "Filled"}]},
    {"name": "3", "behaviours": [{"type": "RectTransform"}, {"type": "Image", "imageType": "Filled"}]},
    {"name": "4", "behaviours": [{"type": "RectTransform"}, {"type": "Image", "imageType": "Filled"}]}]},
  {"name": "Multi", "behaviours": [{"type": "RectTransform"},
    {"type": "MultiStepProgressBar", "targetImages": ["A", "B", "C"], "precents": [0.2, 0.3, 0.5]}], "children": [
    {"name": "A", "behaviours": [{"type": "RectTransform"}, {"type": "Image", "imageType": "Filled"}]},
    {"name": "B", "behaviours": [{"type": "RectTransform"}, {"type": "Image", "imageType": "Filled"}]},
    {"name": "C", "behaviours": [{"type": "RectTransform"}, {"type": "Image", "imageType": "Filled"}]}]},
  {"name": "Widths", "behaviours": [{"type": "RectTransform", "sizeDelta": [200, 10]},
    {"type": "MultiStepProgressBar", "autoBiild": true}], "children": [
    {"name": "A", "behaviours": [{"type": "RectTransform", "sizeDelta": [40, 10]}, {"type": "Image"}]},
    {"name": "B", "behaviours": [{"type": "RectTransform", "sizeDelta": [60, 10]}, {"type": "Image"}]},
    {"name": "C", "behaviours": [{"type": "RectTransform", "sizeDelta": [100, 10]}, {"type": "Image"}]}]},
  {"name": "Marker", "behaviours": [{"type": "ProgressPositionSetter", "target": "Dot",
    "startLocalPosition": [10, 0, 0], "endLocalPosition": [110, 20, 0]}], "children": [{"name": "Dot"}]}
]})";

TEST_F(WidgetsTest, TheProgressBarsSplitTheProgressAcrossTheirImages) {
    Scenit* bars = Make(kBars);
    ASSERT_NE(bars, nullptr);
    // Reads the amounts in child order, which is also the bars' image order here. Each child must
    // carry an Image, as the pointer is not checked.
    auto fills = [](Scenit* bar) {
        std::vector<float> out;
        for (const auto& child : bar->children()) out.push_back(child->GetBehaviour<Hostrun::Image>()->fillAmount());
        return out;
    };
    auto step = [&](float p) {
        Scenit* bar = bars->FindPath("Step");
        bar->GetBehaviour<StepProgressBar>()->progress(p);
        return fills(bar);
    };
    auto multi = [&](const char* name, float p) {
        Scenit* bar = bars->FindPath(name);
        bar->GetBehaviour<MultiStepProgressBar>()->progress(p);
        return fills(bar);
    };
    using F = std::vector<float>;
    // Compares with a tolerance, because sums and quotients of shares such as 0.2 and 0.3 are not
    // exact in float. The message names the first index that differs.
    auto near = [](const F& a, const F& b) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << a.size() << " values";
        for (size_t i = 0; i < a.size(); ++i)
            if (std::abs(a[i] - b[i]) > 1e-5f) return ::testing::AssertionFailure() << "[" << i << "] is " << a[i];
        return ::testing::AssertionSuccess();
    };
    // The four images are given 2.4, 1.4, 0.4 and -0.6; amounts outside 0..1 read back as 1 or 0.
    EXPECT_TRUE(near(step(0.6f), F{1, 1, 0.4f, 0})) << "four even steps";
    EXPECT_TRUE(near(step(-0.2f), F{0, 0, 0, 0})) << "clamped";
    // Works out as 0.35 / 0.2 = 1.75, 0.15 / 0.3 = 0.5 and -0.15 / 0.5 = -0.3, read back as 1, 0.5
    // and 0.
    EXPECT_TRUE(near(multi("Multi", 0.35f), F{1, 0.5f, 0})) << "shares 0.2, 0.3, 0.5";
    EXPECT_TRUE(near(multi("Multi", 1.4f), F{1, 1, 1})) << "clamped to full";
    EXPECT_TRUE(near(multi("Widths", 0.35f), F{1, 0.5f, 0})) << "shares from the widths";
    EXPECT_TRUE(near(bars->FindPath("Widths")->GetBehaviour<MultiStepProgressBar>()->precents(), F{0.2f, 0.3f, 0.5f}));

    auto* marker = bars->FindPath("Marker")->GetBehaviour<ProgressPositionSetter>();
    marker->progress(1.5f);
    // From 10 to 110 is 100, so x is 10 + 100 * 1.5 = 160; y is 20 * 1.5 = 30.
    EXPECT_EQ(bars->FindPath("Marker/Dot")->localPosition(), (Hostrun::Vec3{160, 30, 0})) << "half a span beyond";
}

TEST_F(WidgetsTest, AutoDisableDeactivatesAfterItsDelayOfGameTimeFromEachEnabling) {
    struct Row {
        float delay;
        bool activeAt04, activeAt06;
    };
    // Delays of -1 and 0 must leave the object active; 0.5 falls between the two looks at 0.4 and
    // 0.6 s, away from the exact moment.
    for (const Row& row : {Row{-1, true, true}, Row{0, true, true}, Row{0.5f, true, false}}) {
        Scenit* s = Scenit::Create("Auto");
        auto* b = s->AddBehaviour<AutoDisableBehaviour>();
        b->delayTime(row.delay);
        // The delay is read at enabling, so the behaviour is switched off and on to make the new
        // value count.
        b->SetEnabled(false);
        b->SetEnabled(true);
        world.Step(0.4);
        EXPECT_EQ(s->activeSelf(), row.activeAt04) << row.delay;
        world.Step(0.2);
        EXPECT_EQ(s->activeSelf(), row.activeAt06) << row.delay;
        world.SetTimeScale(0);
        world.Step(5, 5);
        world.SetTimeScale(1);
        // The 0.5 row is inactive by now, so only the rows that post no timer are looked at again.
        if (row.delay <= 0) {
            EXPECT_TRUE(s->activeSelf()) << row.delay << " never fires";
        }
        Scenit::DestroyImmediate(s);
    }

    Scenit* s = Scenit::Create("Again");
    auto* b = s->AddBehaviour<AutoDisableBehaviour>();
    b->delayTime(0.5f);
    b->SetEnabled(false);
    b->SetEnabled(true);
    world.Step(0.3);
    // Switched off at 0.3 s, before the delay ends. Had the first timer survived, it would fire
    // 0.2 s after the next enabling and fail the check made at 0.4 s.
    b->SetEnabled(false);
    EXPECT_EQ(b->timeItemID(), 0) << "disabling cancels";
    b->SetEnabled(true);
    world.Step(0.4);
    EXPECT_TRUE(s->activeSelf()) << "the delay starts again";
    // Now 0.6 s since the second enabling, past the delay of 0.5.
    world.Step(0.2);
    EXPECT_FALSE(s->activeSelf());
    // Activating the scenit enables the behaviour again, which posts a new timer; the old one was
    // used up by the deactivation.
    s->SetActive(true);
    world.Step(0.4);
    EXPECT_TRUE(s->activeSelf()) << "reactivated: again from the start";
    world.Step(0.2);
    EXPECT_FALSE(s->activeSelf());
}

TEST_F(WidgetsTest, AToggleSwitchesItsTwoStateRoots) {
    // ToggleExtend names no toggle, so it must find the one on its own scenit. The toggle starts
    // off, which makes Off the active root.
    Scenit* s = Make(R"({"name": "T", "behaviours": [{"type": "RectTransform"}, {"type": "Toggle"},
        {"type": "ToggleExtend", "enableStateRoot": "On", "disableStateRoot": "Off"}],
        "children": [{"name": "On"}, {"name": "Off"}]})");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->FindPath("On")->activeSelf()) << "the current value applies at once";
    EXPECT_TRUE(s->FindPath("Off")->activeSelf());
    // Goes through the toggle and not through ToggleExtend, so it also proves that the listener
    // was added.
    s->GetBehaviour<Hostrun::Toggle>()->SetIsOn(true);
    EXPECT_TRUE(s->FindPath("On")->activeSelf());
    EXPECT_FALSE(s->FindPath("Off")->activeSelf());
}

// Notes presses, to see that the touch area takes them.
class PressCounter : public Hostrun::Behaviour, public Hostrun::IPointerDownHandler {
public:
    int presses = 0;
    void OnPointerDown(Hostrun::PointerEventData&) override { ++presses; }
};

TEST_F(WidgetsTest, ARaycastAreaDrawsNothingButTakesTouchesAndHidesItsLayer) {
    Scenit::Create("Router")->AddBehaviour<Hostrun::PointerRouter>();
    Scenit* canvas = Scenit::Create("Canvas");
    canvas->AddBehaviour<Hostrun::RectTransform>();
    canvas->AddBehaviour<Hostrun::Canvas>();
    canvas->AddBehaviour<Hostrun::GraphicRaycaster>();
    Scenit* area = Scenit::Create("Area", canvas);
    area->AddBehaviour<Hostrun::RectTransform>()->SetSizeDelta({300, 300});
    auto* graphic = area->AddBehaviour<RaycastArea>();
    // Sits on the same scenit as the area, whose rectangle is what the pointer must hit.
    auto* counter = area->AddBehaviour<PressCounter>();
    // Set to another layer first, so the hidden layer expected below can only come from a rebuild.
    // The mesh is read in between, and no frame is run.
    area->SetLayer(LayerDefine::LAYER_UI);
    EXPECT_TRUE(graphic->mesh().vertices.empty());
    EXPECT_EQ(area->layer(), LayerDefine::LAYER_HIDE_UI);
    // The press is queued as input and reaches the handler when the frame runs; the point must lie
    // within the area's rectangle.
    world.input().MouseDown({540, 960});
    Frame();
    EXPECT_EQ(counter->presses, 1);
}

TEST_F(WidgetsTest, AnObserverKeepsItsRendererAboveItsCanvasAfterThePanelSorts) {
    // Inner is a canvas below the panel for the panel to sort. Fx is its sibling, so the
    // observer's path goes up one level and down again.
    Panel(1, "Effects", true, 0, nlohmann::json::object(),
          nlohmann::json::array({{{"name", "Inner"}, {"behaviours", {{{"type", "RectTransform"}}, {{"type", "Canvas"}}}}},
                                 {{"name", "Fx"},
                                  {"behaviours",
                                   {{{"type", "SortingOrderObserver"}, {"targetCanvas", "../Inner"}, {"orderOffset", 5}}}}}}));
    mgr().OpenPanel(1);
    AbstractPanel* panel = Find(1);
    ASSERT_NE(panel, nullptr);
    Scenit* fx = panel->scenit()->FindPath("Fx");
    auto* renderer = fx->AddBehaviour<Hostrun::Renderer>();
    // No renderer is listed in the template, so the handle is set by hand. It has to be there
    // before the frames in which the panel sorts, because an update without a renderer changes
    // nothing.
    fx->GetBehaviour<SortingOrderObserver>()->m_Renderer = renderer;
    Frame(2);
    const int inner = panel->scenit()->FindPath("Inner")->GetBehaviour<Hostrun::Canvas>()->sortingOrder();
    // Shows first that the panel has sorted its inner canvas; the renderer is then measured
    // against that final order, not an earlier one.
    EXPECT_EQ(inner, panel->sortingOrder() + UIMgr::CANVAS_OFFSET);
    EXPECT_EQ(renderer->sortingOrder, inner + 5);
}

}  // namespace
}  // namespace Ostra
