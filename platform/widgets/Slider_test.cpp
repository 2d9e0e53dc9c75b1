// Sliders and toggles under the pointer.
#include "platform/widgets/Slider.h"

#include <gtest/gtest.h>

#include "platform/testing/UiTestSupport.h"
#include "platform/widgets/Toggle.h"

using namespace Hostrun;
using Hostrun::Testing::UiWorld;

namespace {

// Each test gets a fresh world and slider; `told` records the values passed to onValueChanged, so
// tests can check events as well as state.
class SliderTest : public ::testing::Test {
protected:
    // A 400 x 40 slider in the middle of the screen (x 340..740), with a fill
    // area the size of the slider and a handle area too.
    void SetUp() override {
        ui.AddRouter();
        Canvas* canvas = ui.AddCanvas("canvas");
        RectTransform* r = UiWorld::AddRect("slider", canvas->scenit(), {400, 40});
        r->scenit()->AddBehaviour<Image>();
        RectTransform* fillArea = UiWorld::AddRect("fillArea", r->scenit(), {0, 0});
        // Stretched over the slider, so anchors inside the area are shares of the slider's own
        // width.
        fillArea->SetAnchors({0, 0}, {1, 1});
        fill = UiWorld::AddRect("fill", fillArea->scenit(), {0, 0});
        RectTransform* handleArea = UiWorld::AddRect("handleArea", r->scenit(), {0, 0});
        handleArea->SetAnchors({0, 0}, {1, 1});
        handle = UiWorld::AddRect("handle", handleArea->scenit(), {20, 0});
        slider = r->scenit()->AddBehaviour<Slider>();
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->onValueChanged.Add([this](float v) { told.push_back(v); });
    }
    UiWorld ui;
    Slider* slider = nullptr;
    RectTransform *fill = nullptr, *handle = nullptr;
    std::vector<float> told;
};

TEST_F(SliderTest, APressOrDragMovesTheValueToThePointer) {
    struct Case {
        const char* name;
        SliderDirection direction;
        float min, max;
        bool whole;
        Vec2 press;
        float value;
    };
    // Presses are on screen: 440 is 100 into the 400 wide slider, a quarter. 470 is 130 / 400 =
    // 0.325, which in 0..10 is 3.25 and rounds to 3.
    const Case cases[] = {
        {"a quarter from the left", SliderDirection::LeftToRight, 0, 1, false, {440, 960}, 0.25f},
        {"reversed", SliderDirection::RightToLeft, 0, 1, false, {440, 960}, 0.75f},
        {"a range of whole numbers", SliderDirection::LeftToRight, 0, 10, true, {470, 960}, 3},
        {"past the end", SliderDirection::LeftToRight, 0, 1, false, {900, 960}, 0},  // misses the slider
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slider->direction = c.direction;
        slider->SetRange(c.min, c.max);
        slider->SetWholeNumbers(c.whole);
        slider->SetValueWithoutNotify(c.min);
        // Changing the range or the rounding may itself tell a value: the 0.75 left by the
        // reversed case becomes 1 once whole numbers are on.
        told.clear();
        ui.Tap(c.press);
        EXPECT_FLOAT_EQ(slider->value(), c.value);
        // A press that misses leaves the value at the minimum and tells nothing; a hit tells once.
        EXPECT_EQ(told.size(), c.value == c.min ? 0u : 1u);
    }
    // Dragging from the press follows the pointer, without a threshold.
    slider->direction = SliderDirection::LeftToRight;
    slider->SetRange(0, 1);
    slider->SetWholeNumbers(false);
    auto& in = ui.world.input();
    in.MouseDown({540, 960});
    ui.Frame();
    in.MouseMove({544, 960});
    ui.Frame();
    // The press at 540 set 0.5; four pixels on, 204 / 400 = 0.51. So small a step counts because
    // the slider turns the drag threshold off.
    EXPECT_FLOAT_EQ(slider->value(), 0.51f);
    in.MouseUp();
    ui.Frame();
}

TEST_F(SliderTest, FillAndHandleShowTheValue) {
    slider->SetValue(0.3f);
    EXPECT_FLOAT_EQ(fill->anchorMin().x, 0);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 0.3f);
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.3f);
    EXPECT_FLOAT_EQ(handle->anchorMax().x, 0.3f);
    slider->direction = SliderDirection::TopToBottom;
    // The new direction shows with this change of value: the fill now hangs from the top, from 1 -
    // 0.25 = 0.75 to 1 along y.
    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(fill->anchorMin().y, 0.75f);
    EXPECT_FLOAT_EQ(fill->anchorMax().y, 1);
    slider->SetValue(7);
    EXPECT_FLOAT_EQ(slider->value(), 1) << "held in its range";
    // One entry for each SetValue, the last with the value after limiting, not the 7 asked for.
    EXPECT_EQ(told, (std::vector<float>{0.3f, 0.25f, 1}));
}

TEST_F(SliderTest, ANonInteractableSliderIgnoresThePointer) {
    slider->interactable = false;
    // The same press gives 0.25 on an interactable slider.
    ui.Tap({440, 960});
    EXPECT_FLOAT_EQ(slider->value(), 0);
}

TEST(ToggleTest, AClickFlipsItAndTellsTheListeners) {
    UiWorld ui;
    ui.AddRouter();
    Canvas* canvas = ui.AddCanvas("canvas");
    RectTransform* r = UiWorld::AddRect("toggle", canvas->scenit(), {100, 100});
    r->scenit()->AddBehaviour<Image>();
    Image* check = UiWorld::AddRect("check", r->scenit(), {50, 50})->scenit()->AddBehaviour<Image>();
    Toggle* t = r->scenit()->AddBehaviour<Toggle>();
    t->SetGraphic(check);
    std::vector<bool> told;
    t->onValueChanged.Add([&](bool on) { told.push_back(on); });
    // SetGraphic shows the state at once, and a new toggle is off.
    EXPECT_FALSE(check->enabled());
    ui.Tap({540, 960});
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(check->enabled());
    ui.Tap({540, 960});
    t->SetIsOnWithoutNotify(true);
    // The silent change is missing here, yet the check still follows it.
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_TRUE(check->enabled());
}

}  // namespace
