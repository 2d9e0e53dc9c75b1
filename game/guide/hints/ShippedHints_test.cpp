// The shipped hint table walked through the requests the screens make, in the
// order a new player meets them: which hint opens at each occasion.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/guide/hints/TestGuidePanel.h"
#include "game/guide/testing/TutorialTestSupport.h"
#include "platform/widgets/Button.h"

namespace Tambro::Game {
namespace {

using Ints = std::vector<int32_t>;

// Feeds the shipped table text to the real hint manager and panel, so the expected ids below
// depend on its rows as well as on the code. Stored counters carry over from one AskAndTap call to
// the next within a test.
class ShippedHintsTest : public Testing::TutorialFixture {
protected:
    ShippedHintsTest() {
        std::ifstream in(std::string(TAMBRO_TEST_RESOURCES) + "/../config/TestGuideConfig.txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        TDTestGuideConfigTable::Parse(Ostra::Testing::Bytes(text.str()));
        OpenScreen();
    }
    // The hints asked for one after another, as the screen does; the id of
    // the one that opened (-1: none), tapped away at once.
    int32_t AskAndTap(const Ints& hints) {
        // The whole list is asked with no frame between. The first hint that is due opens the
        // panel, and later requests are dropped because the panel is found, so the order of ids
        // sets their priority.
        for (int32_t id : hints)
            TestGuideMgr::S().TriggerTestGuide(nullptr, {Hostrun::Boxed(id), Hostrun::Boxed(ScreenChild("Card"))});
        Frame();
        auto* hint = dynamic_cast<TestGuidePanel*>(mgr().FindPanel(UIID::TestGuidePanel));
        if (!hint || !hint->config()) return -1;
        // Read before the tap, since closing the panel clears its config.
        const int32_t opened = hint->config()->iD();
        hint->OnClickCallback();
        Frame();
        return opened;
    }
};

TEST_F(ShippedHintsTest, ANewPlayerMeetsTheHintsInTheirOrder) {
    // Each step builds on the counters that the steps before it left, so moving or removing one
    // changes what later steps open.
    struct Step {
        const char* occasion;
        bool reset;  // TestGuideMgr::Init first: play starts, or the start button
        Ints asked;
        int32_t opens;
    };
    // For example {9, 12} opens 9 at level 3. At "home again" there was no reset, 9 still reads 1
    // and is refused, and the same request opens 12.
    const Step steps[] = {
        {"first-play HUD: two cards open", true, {0, 17, 0, 17}, 0},
        {"the card's second step", false, {1}, 1},
        {"its third step", false, {2}, 2},
        {"a power change", false, {3, 8}, 3},
        {"every card's fourth step", false, {4, 4}, 4},
        {"the fifth step", false, {5}, 5},
        {"the sixth step", false, {6}, 6},
        {"the fifth again", false, {5}, -1},
        {"a later power change", false, {3, 8}, -1},
        {"home at level 1", true, {23, 12}, 23},
        {"level 1: cards open", true, {17, 17}, -1},
        {"level 1: a power change", false, {3, 8}, 8},
        {"level 1: the base in danger", false, {22}, 22},
        {"home at level 2", false, {24, 12}, 24},
        {"level 2: the tenth power change of round 2", true, {3, 8, 7}, 7},
        {"home at level 3", false, {9, 12}, 9},
        {"the barracks: slot two, soldiers 1 and 2", false, {19, 10, 15}, 10},
        {"soldier 1's card closed", false, {11}, 11},
        {"home again", false, {9, 12}, 12},
        {"level 3: soldier 1's card", true, {13, 17}, 13},
        {"home at level 4", false, {9, 14, 12}, 14},
        {"the barracks", false, {19, 10, 15}, 15},
        {"home at level 5", true, {9, 14, 16, 12}, 16},
        {"level 5: cards open", true, {17}, 17},
        {"home at level 6", false, {9, 14, 16, 18, 12}, 18},
        {"the barracks", false, {19, 10, 15}, 19},
        {"every card's next step: soldier 3", false, {20}, 20},
        {"home at level 21", true, {9, 14, 16, 18, 21, 12}, 21},
        {"home, and every hint is done", true, {23, 24, 9, 14, 16, 18, 21, 12}, -1},
    };
    for (const Step& s : steps) {
        // A failed step does not stop the walk, so one wrong hint can make later steps fail too;
        // look at the first failure.
        SCOPED_TRACE(s.occasion);
        if (s.reset) TestGuideMgr::S().Init();
        EXPECT_EQ(AskAndTap(s.asked), s.opens);
    }
    for (int32_t id : {6, 13, 17}) EXPECT_NE(Counter(id), 0) << "the enemy cards of levels 1, 3 and 5 wait for " << id;
}

// The first tap sets hint 9 to 1, but the reset puts it back to 0 because its follow-up has no
// tap, so it opens again. Once 10 has been tapped, the next reset leaves 9 at 1 and the request
// opens nothing.
TEST_F(ShippedHintsTest, AHintLeftBeforeItsFollowUpComesBackAfterTheNextReset) {
    TestGuideMgr::S().Init();
    EXPECT_EQ(AskAndTap({9, 12}), 9) << "the barracks button, and the barracks left without a soldier";
    TestGuideMgr::S().Init();
    EXPECT_EQ(AskAndTap({9, 12}), 9);
    EXPECT_EQ(AskAndTap({19, 10, 15}), 10);
    TestGuideMgr::S().Init();
    // Asked without 12, so that only hint 9 could open here.
    EXPECT_EQ(AskAndTap({9}), -1) << "soldier 1 taken: the barracks hint is done";
}

}  // namespace
}  // namespace Tambro::Game
