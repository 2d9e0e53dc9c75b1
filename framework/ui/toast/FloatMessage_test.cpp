// Toasts: the spacing in real time, the waiting stack drained newest first
// one per frame, the item sizes, running at time scale 0 and closing on the
// first idle frame. The shipped toast panel is used as the game registers it
// (in path mode here).
#include "framework/ui/toast/FloatMessage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Screen.h"
#include "framework/ui/testing/PanelTestSupport.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"

namespace Ostra {
namespace {

using Hostrun::Scenit;

class FloatMessageTest : public Testing::PanelFixture {
protected:
    FloatMessageTest() { UIDataTable::AddPanelData(EngineUI::FloatMessagePanel, nullptr, "Common/FloatMessagePanel", true, 1); }
    // The screen size is shared by all tests, so one that changes it must not pass it on to the
    // next.
    ~FloatMessageTest() override { Hostrun::Screen::Reset(); }

    FloatMessagePanel* Toasts() { return Find<FloatMessagePanel>(EngineUI::FloatMessagePanel); }
    void Step(double real) { world.Step(real, real); }

    // The texts of the items now moving or fading, by item.
    std::map<Scenit*, std::string> Items() {
        // Keyed by item rather than text, so a test can tell a newly started item from one it has
        // already seen.
        std::map<Scenit*, std::string> out;
        FloatMessagePanel* panel = Toasts();
        Scenit* root = panel ? panel->m_Root.get() : nullptr;
        if (!root) return out;
        // The root may also hold inactive items; only active ones count as toasts on their way.
        for (const auto& child : root->children())
            if (child->activeSelf())
                if (auto* item = child->GetBehaviour<FloatMessageItem>()) out[child.get()] = item->m_Text->text();
        return out;
    }
    // The panel is open with one toast on its way, begun at least 0.5 s ago.
    void OpenWithAToast() {
        // Half a second is well past the 0.1 s spacing, so the next toast starts at once, and well
        // short of the one-second slide, so the warm-up toast still keeps the panel open.
        FloatMessage::S().ShowMsg("warm-up");
        while (world.realTime() < 0.5) Step(0.03);
        ASSERT_NE(Toasts(), nullptr);
        ASSERT_TRUE(Toasts()->isOpen());
    }
};

TEST_F(FloatMessageTest, TextsAskedInOneFrameStartNewestFirstSpacedAndOnePerFrame) {
    OpenWithAToast();
    // Holds the warm-up item from the outset, so it is not taken for a new start.
    std::map<Scenit*, std::string> seen = Items();
    const double asked = world.realTime();
    for (const char* text : {"A", "B", "C"}) FloatMessage::S().ShowMsg(std::string(text));

    struct Start {
        std::string text;
        double at;
    };
    std::vector<Start> starts;
    // Notes items not seen before. This relies on no item being reused during the test: each is
    // busy for about two seconds, and the loop below stops after one.
    auto collect = [&] {
        for (auto& [item, text] : Items())
            if (!seen.contains(item)) {
                starts.push_back({text, world.realTime()});
                seen[item] = text;
            }
    };
    // Called before any frame passes, because A starts inside the ShowMsg call itself.
    collect();
    ASSERT_EQ(starts.size(), 1u) << "A starts at once";
    EXPECT_EQ(starts[0].text, "A");
    EXPECT_EQ(Toasts()->waitingCount(), 2u);

    constexpr double kFrame = 0.03;
    // The time limit ends the loop if the stack does not drain, so the test fails instead of
    // hanging.
    while (starts.size() < 3 && world.realTime() < asked + 1) {
        const size_t before = starts.size();
        Step(kFrame);
        collect();
        EXPECT_LE(starts.size(), before + 1) << "at most one waiting toast a frame";
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[1].text, "C") << "the stack gives the newest first";
    EXPECT_EQ(starts[2].text, "B");
    for (size_t i = 1; i < 3; ++i) {
        const double gap = starts[i].at - starts[i - 1].at;
        EXPECT_GT(gap, 0.1) << starts[i].text;
        // With 0.03 s frames, 0.09 is too soon and 0.12 is the first gap above 0.1. One frame less
        // than the gap must therefore not exceed the spacing: 0.12 - 0.03 = 0.09.
        EXPECT_LE(gap - kFrame, 0.1 + 1e-9) << starts[i].text << " starts in the first frame it may";
    }
}

// The first toast opens the panel; the others of that frame start on it
// while it is loaded but not yet shown, and must find their background and
// text all the same.
TEST_F(FloatMessageTest, ToastsAskedBeforeThePanelIsShownAllFadeInAndOut) {
    for (const char* text : {"A", "B", "C"}) FloatMessage::S().ShowMsg(std::string(text));
    struct Seen {
        // Each value starts at the far end of its range, so the first sample can only move it the
        // right way.
        float mostBackground = 0, leastBackground = 1, leastText = 1;
    };
    std::map<std::string, Seen> seen;
    // 150 frames make 4.5 s, enough for three toasts of about two seconds each that start a little
    // over 0.1 s apart. The loop ends sooner when the panel closes.
    for (int frame = 0; frame < 150 && Toasts() != nullptr; ++frame) {
        for (const auto& [item, text] : Items()) {
            // Gathered by text, so each toast keeps its own extremes whichever item carries it.
            Seen& s = seen[text];
            const float background = item->GetBehaviour<Hostrun::Image>()->color().a;
            s.mostBackground = std::max(s.mostBackground, background);
            s.leastBackground = std::min(s.leastBackground, background);
            s.leastText = std::min(s.leastText, item->GetBehaviour<FloatMessageItem>()->m_Text->color().a);
        }
        Step(0.03);
    }
    EXPECT_EQ(Toasts(), nullptr) << "all shown, the panel closed";
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [text, s] : seen) {
        EXPECT_FLOAT_EQ(s.mostBackground, 1) << text << " faded in";
        // The exact end may fall between samples, as the item is gone from Items() once recycled.
        // A linear one-second fade loses 0.03 a frame, so the last sample seen lies below 0.05.
        EXPECT_LT(s.leastBackground, 0.05f) << text << " faded out";
        EXPECT_LT(s.leastText, 0.05f) << text << " faded out";
    }
}

TEST_F(FloatMessageTest, ExactlyTheSpacingApartIsNotEnough) {
    OpenWithAToast();
    FloatMessage::S().ShowMsg(std::string("A"));
    FloatMessage::S().ShowMsg(std::string("B"));
    ASSERT_EQ(Toasts()->waitingCount(), 1u);
    // Two frames of 0.05 s add up to the spacing itself, which the strict comparison in
    // CheckIsShowAble refuses; the third makes 0.15 s and lets B go.
    Step(0.05);
    Step(0.05);
    EXPECT_EQ(Toasts()->waitingCount(), 1u) << "0.1 s after A: B still waits";
    Step(0.05);
    EXPECT_EQ(Toasts()->waitingCount(), 0u);
}

TEST_F(FloatMessageTest, AtTimeScaleZeroToastsMoveFadeAndTheIdlePanelClosesTheFrameAfter) {
    world.SetTimeScale(0);
    FloatMessage::S().ShowMsg(std::string("Paused"));
    Step(0.1);
    FloatMessagePanel* panel = Toasts();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(Items().size(), 1u);
    Scenit* item = Items().begin()->first;
    auto* text = item->GetBehaviour<FloatMessageItem>()->m_Text.get();
    // Taken during the slide, before the text begins to fade, as the value to compare with later.
    const float alpha = text->color().a;

    // Eleven frames are 1.1 s, past the end of the one-second slide; the five after them land in
    // the middle of the fade.
    for (int i = 0; i < 11; ++i) Step(0.1);
    EXPECT_EQ(item->localPosition(), panel->m_EndPos) << "slid in one second of real time";
    for (int i = 0; i < 5; ++i) Step(0.1);
    EXPECT_LT(text->color().a, alpha) << "and fades";

    // Bounded, so a count that does not reach zero fails the assertion below instead of looping
    // for ever.
    int frames = 0;
    while (panel->animItemCount() > 0 && frames++ < 20) Step(0.1);
    ASSERT_EQ(panel->animItemCount(), 0);
    EXPECT_EQ(Toasts(), panel) << "still open in the frame the last fade ended";
    EXPECT_TRUE(panel->isOpen());
    // Closing needs an OnFrame that finds the count at zero, and that comes one frame after the
    // last fade.
    Step(0.1);
    EXPECT_EQ(Toasts(), nullptr) << "closed in the next one";
    EXPECT_EQ(mgr().cachedPanelCount(), 1) << "and kept for the next toast";
    EXPECT_EQ(world.time(), 0) << "no game time passed";

    FloatMessage::S().ShowMsg(std::string("Again"));
    // The old pointer may be compared and used because the closed panel was cached, not destroyed.
    EXPECT_EQ(Toasts(), panel) << "the cached instance comes back";
    EXPECT_EQ(panel->animItemCount(), 1) << "and shows at once, its spacing long passed";
}

TEST_F(FloatMessageTest, AnItemSpansTheScreenWidthWithAHeightByOrientation) {
    struct Row {
        int width, height;
        Hostrun::Vec2 size;
    };
    // Portrait: 1080 * 0.21 = 226.8. Landscape: 1920 * 0.1 = 192. The square row pins the
    // boundary: equal sides use the portrait factor, 1000 * 0.21 = 210.
    for (const Row& row : {Row{1080, 1920, {1080, 226.8f}}, Row{1920, 1080, {1920, 192}}, Row{1000, 1000, {1000, 210}}}) {
        // Set before the toast is asked for, as the item is sized once, when it starts.
        Hostrun::Screen::SetSize(row.width, row.height);
        FloatMessage::S().ShowMsg(std::string("Size"));
        Step(0.2);
        ASSERT_EQ(Items().size(), 1u);
        const Hostrun::Vec2 size = Hostrun::RectTransform::Of(Items().begin()->first)->rect().size();
        EXPECT_NEAR(size.x, row.size.x, 1e-3) << row.width << "x" << row.height;
        EXPECT_NEAR(size.y, row.size.y, 1e-3) << row.width << "x" << row.height;
        while (Toasts()) Step(0.5);
    }
}

TEST_F(FloatMessageTest, OpeningWithATextShowsItAndWithoutOneClosesAgain) {
    // This text travels as an open argument through OnPanelOpen, not through FloatMessage's
    // callback.
    mgr().OpenPanel(EngineUI::FloatMessagePanel, UIMgr::Args{"Hello"});
    Step(0.1);
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_EQ(Items().begin()->second, "Hello");
    while (Toasts()) Step(0.5);

    // The panel opens all the same, but its callback gets no text, so no item starts and the stack
    // stays empty.
    FloatMessage::S().ShowMsg(std::nullopt);
    Step(0.1);
    Step(0.1);
    EXPECT_EQ(Toasts(), nullptr) << "nothing to show: closed on its first idle frame";
    // The streamed part is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace Ostra
