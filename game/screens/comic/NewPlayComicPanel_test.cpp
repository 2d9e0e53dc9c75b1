// The intro comic over the home screen: its frames in order, its captions
// raised by the animation data, the hold in real time, then home.
#include "game/screens/comic/NewPlayComicPanel.h"

#include <gtest/gtest.h>

#include "game/screens/testing/ScreensFixture.h"
#include "platform/anim/Skeletal.h"
#include "platform/ui/Image.h"

namespace Tambro::Game {
namespace {

// Each test boots a returning player, opens the comic on top and steps the world until `playing()`
// reaches the frame it wants.
class ComicTest : public Testing::ScreensFixture {
protected:
    static NewPlayComicPanel* Comic() { return Open<NewPlayComicPanel>(UIID::NewPlayComicPanel); }
    static float CaptionAlpha(int frame) {
        return Find(UIID::NewPlayComicPanel, "Frames/Frame" + std::to_string(frame) + "/Caption")
            ->GetBehaviour<Hostrun::UiText>()
            ->alpha();
    }
    // The animation on track 0, or an empty string when the track holds no entry, so a frame that
    // has not begun compares equal to "".
    static std::string Playing(int frame) {
        auto* skeleton = Find(UIID::NewPlayComicPanel, "Frames/Frame" + std::to_string(frame))
                             ->GetBehaviour<Hostrun::SkeletalAnimator>();
        Hostrun::SkeletalEntry* entry = skeleton->GetCurrent(0);
        return entry ? entry->animationName() : "";
    }
    void OpenComic() {
        ASSERT_TRUE(BootWith(ReturningPlayer()));
        UI().OpenTopPanel(UIID::NewPlayComicPanel);
        world.Step(kFrame);
        ASSERT_TRUE(Comic());
    }
};

TEST_F(ComicTest, FramesPlayInTurnTheirEventsShowTheCaptionsAndTheEndGoesHome) {
    OpenComic();
    ASSERT_TRUE(StepUntil([] { return Comic()->playing() == 0; }, 60)) << "after the show animation";
    EXPECT_EQ(Playing(1), "start");
    EXPECT_EQ(Playing(2), "");
    EXPECT_EQ(CaptionAlpha(1), 0);
    // The caption is awaited at exactly 1, which also shows that its fade runs to the end and does
    // not stop just short.
    ASSERT_TRUE(StepUntil([] { return CaptionAlpha(1) == 1; }, 60)) << "the data's event, then a 0.2 s fade";
    EXPECT_EQ(CaptionAlpha(2), 0);

    // By the time `playing()` moves from 0 to 1, frame 1 has gone over to its loop and frame 2 has
    // begun; the two are never both in "start" here.
    ASSERT_TRUE(StepUntil([] { return Comic()->playing() == 1; }, 200));
    EXPECT_EQ(Playing(1), "idle");
    EXPECT_EQ(Playing(2), "start");
    ASSERT_TRUE(StepUntil([] { return Comic()->playing() == NewPlayComicPanel::kFrames; }, 400));
    EXPECT_EQ(Playing(3), "idle");
    for (int f = 1; f <= 3; ++f) EXPECT_EQ(CaptionAlpha(f), 1) << f;
    // Reaching kFrames only begins the hold; the scene change must not have been asked for yet.
    EXPECT_FALSE(Scenes()->loading());

    // The hold counts real time: it ends with the game stopped too.
    Hostrun::Clock::SetTimeScale(0);
    // Measured on the real clock, since scaled time stands still at scale 0. The loop stops 0.05 s
    // short of kHold because the hold began slightly before `held` was read and the last step may
    // run past the limit.
    const double held = world.realTime();
    while (world.realTime() - held < NewPlayComicPanel::kHold - 0.05) {
        world.Step(kFrame);
        ASSERT_TRUE(IsOpen(UIID::NewPlayComicPanel));
    }
    ASSERT_TRUE(StepUntil([] { return !IsOpen(UIID::NewPlayComicPanel); }, 60));
    EXPECT_TRUE(Scenes()->loading()) << "home is asked for once the hide has ended";
    Hostrun::Clock::SetTimeScale(1);
    ASSERT_TRUE(StepUntil([&] { return AtHome(); }));
    EXPECT_EQ(Scenes()->LastSceneEnum(), SceneEnum::Home);
}

TEST_F(ComicTest, AMissingFrameIsSkippedAndTheComicStillGoesHome) {
    OpenComic();
    // The frame goes after the panel has opened but before its turn comes.
    Hostrun::Scenit::Destroy(Find(UIID::NewPlayComicPanel, "Frames/Frame2"));
    // `Comic()` is tested first because the panel may already be closed when the predicate runs.
    ASSERT_TRUE(StepUntil([] { return Comic() && Comic()->playing() == 2; }, 300));
    EXPECT_EQ(Playing(3), "start") << "the third frame follows the first";
    ASSERT_TRUE(StepUntil([] { return !IsOpen(UIID::NewPlayComicPanel); }, 400));
    EXPECT_TRUE(Scenes()->loading());
}

}  // namespace
}  // namespace Tambro::Game
