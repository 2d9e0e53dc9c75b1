// The barracks in the started game: slots, cards and their unlock rules, the
// stats, the stage strip and its paging.
#include "game/screens/barracks/BarracksPanel.h"

#include <gtest/gtest.h>

#include <clocale>

#include "game/screens/barracks/BarracksItem.h"
#include "game/screens/barracks/PageView.h"
#include "game/screens/testing/ScreensFixture.h"
#include "platform/testing/TestLocale.h"
#include "platform/text/Text.h"
#include "platform/widgets/ScrollView.h"

namespace Tambro::Game {
namespace {

// Drives the started game by taps and reads the results from the scene, the live record and the ad
// and hint logs. Barracks() and Card() look their object up on each call, because a pointer taken
// before closing and reopening may be stale.
class BarracksTest : public Testing::ScreensFixture {
protected:
    static BarracksPanel* Barracks() { return Open<BarracksPanel>(UIID::BarracksPanel); }
    static bool Shown(const std::string& path) { return Active(Find(UIID::BarracksPanel, path)); }
    static std::string Text(const std::string& path) {
        Hostrun::Scenit* s = Find(UIID::BarracksPanel, path);
        Hostrun::UiText* t = s ? s->GetBehaviour<Hostrun::UiText>() : nullptr;
        return t ? t->text() : "<none>";
    }
    static std::vector<int32_t> Slots() { return Record().solidersDatas.chooseSoliders; }
    // The card of a soldier, once it was made.
    static BarracksItem* Card(int32_t id) {
        BarracksPanel* panel = Barracks();
        if (panel)
            for (BarracksItem* card : panel->items())
                if (card->ChooseItem(id)) return card;
        return nullptr;
    }
    // Needs the card to exist: Card's result is followed without a null check, so wait for the
    // card count first.
    static std::string CardText(int32_t id, const std::string& path) {
        Hostrun::Scenit* s = Card(id)->scenit()->FindPath(path);
        return s->GetBehaviour<Hostrun::UiText>()->text();
    }
    // Home, then the barracks by its button, with every card made.
    bool OpenBarracks(const GameData& record, size_t cards) {
        if (!BootWith(record)) return false;
        Tap(UIID::HomePanel, "BtnBarracks");
        // Cards arrive over several frames, so the wait ends once the list has exactly the
        // expected number. The null test covers the steps before the panel is open.
        return StepUntil([&] { return Barracks() && Barracks()->items().size() == cards; }, 60);
    }
    // Sets the stage and the slots on top of ReturningPlayer. Slots past the end of a short list
    // count as empty.
    static GameData AtStage(int32_t stage, std::vector<int32_t> slots) {
        GameData record = ReturningPlayer();
        record.curStage = stage;
        record.solidersDatas.chooseSoliders = std::move(slots);
        return record;
    }
};

TEST_F(BarracksTest, OpeningSelectsTheFirstEmptyOpenSlot) {
    struct Case {
        std::vector<int32_t> slots;
        int32_t selected;
        std::vector<int32_t> after;
    };
    // Soldiers 4 to 6 belong to stage 2: no card of stage 1 changes a slot.
    const Case cases[] = {{{-1, 5, 6}, 0, {-1, 5, 6}}, {{4, -1, 6}, 1, {4, -1, 6}}, {{4, 5, 6}, 0, {4, 5, 6}},
                          {{}, 0, {-1}}};
    // In {-1, 5, 6} the scan stops at slot 1, in {4, -1, 6} at slot 2. {4, 5, 6} has no empty slot
    // among the first three and keeps the fallback, slot 1. {} counts as empty at slot 1, and
    // emptying it writes the -1 that makes {-1}.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.slots));
        if (!PlayerInfoMgr::data()) {
            ASSERT_TRUE(OpenBarracks(AtStage(1, c.slots), 4));
        } else {
            // Later cases reuse the running game. The list is changed while the barracks is
            // closed, because the opening reads it to pick the slot.
            Tap(UIID::BarracksPanel, "BtnClose");
            Record().solidersDatas.chooseSoliders = c.slots;
            Tap(UIID::HomePanel, "BtnBarracks");
            ASSERT_TRUE(StepUntil([] { return Barracks() && Barracks()->items().size() == 4; }, 60));
        }
        EXPECT_EQ(Barracks()->chooseIndex(), c.selected);
        EXPECT_EQ(Slots(), c.after);
        for (int i = 0; i < 4; ++i) {
            const std::string slot = "Slots/Slot" + std::to_string(i + 1);
            EXPECT_EQ(Shown(slot + "/On"), i == c.selected) << i;
            EXPECT_FLOAT_EQ(Find(UIID::BarracksPanel, slot)->localScale().x, i == c.selected ? 1.2f : 1) << i;
        }
    }
}

TEST_F(BarracksTest, TheSelectedSlotTappedAgainEmptiesAndAChosenSoldierStaysInItsSlot) {
    ASSERT_TRUE(OpenBarracks(AtStage(1, {0, 1, -1}), 4));
    EXPECT_EQ(Barracks()->chooseIndex(), 2);
    EXPECT_TRUE(Shown("Slots/Slot1/icon"));
    EXPECT_TRUE(Shown("Slots/Slot2/icon"));
    EXPECT_FALSE(Shown("Slots/Slot3/icon"));

    // Soldier 0 sits in slot 1: choosing it for slot 3 shows it and moves nothing.
    Tap(Card(0)->scenit());
    EXPECT_EQ(Slots(), (std::vector<int32_t>{0, 1, -1}));
    EXPECT_EQ(Barracks()->chooseItem(), Card(0));
    EXPECT_EQ(Text("Stats/Cost"), "Power " + std::to_string(TDSoldiersConfigTable::GetData(0)->power()));

    // The first tap moves the selection from slot 3 to slot 1; the second finds slot 1 selected
    // and empties it.
    Tap(UIID::BarracksPanel, "Slots/Slot1");
    EXPECT_EQ(Barracks()->chooseIndex(), 0);
    Tap(UIID::BarracksPanel, "Slots/Slot1");
    EXPECT_EQ(Slots(), (std::vector<int32_t>{-1, 1, -1}));
    EXPECT_FALSE(Shown("Slots/Slot1/icon"));
    // Emptying kept slot 1 selected, so soldier 0 goes back there.
    Tap(Card(0)->scenit());
    EXPECT_EQ(Slots(), (std::vector<int32_t>{0, 1, -1})) << "an unlocked card fills the selected slot";
}

TEST_F(BarracksTest, ALevelRuleSoldierUnlocksOnceItsLevelsArePassed) {
    // Soldier 3 of stage 1 needs 6 levels passed.
    struct Case {
        int32_t level;
        bool unlocks;
    };
    // The locked case has to run first, since the unlock stays in the shared record. Level 6 means
    // 5 levels passed, shown as 5/6; level 7 gives 6/6 and the rule holds.
    for (const Case c : {Case{6, false}, Case{7, true}}) {
        SCOPED_TRACE(c.level);
        GameData record = AtStage(1, {0, -1});
        record.currentLevel = c.level;
        if (PlayerInfoMgr::data()) {
            Tap(UIID::BarracksPanel, "BtnClose");
            Record().currentLevel = c.level;
            Tap(UIID::HomePanel, "BtnBarracks");
            ASSERT_TRUE(StepUntil([] { return Barracks() && Barracks()->items().size() == 4; }, 60));
        } else {
            ASSERT_TRUE(OpenBarracks(record, 4));
        }
        EXPECT_EQ(CardText(3, "Progress"), "Levels " + std::to_string(c.level - 1) + "/6");
        EXPECT_EQ(Active(Card(3)->scenit()->FindChild("RedDot")), c.unlocks);
        // The same tap ends in the toast or in the unlock. At level 7 soldier 3 is chosen at once
        // and lands in slot 2, the empty one selected at the opening.
        Tap(Card(3)->scenit());
        EXPECT_EQ(Record().solidersDatas.GetData(3)->isUnlock, c.unlocks);
        if (c.unlocks) {
            EXPECT_EQ(Slots(), (std::vector<int32_t>{0, 3})) << "the new soldier goes into the selected slot";
            EXPECT_FALSE(Active(Card(3)->scenit()->FindChild("Progress")));
        } else {
            EXPECT_TRUE(Toasted("Not ready yet"));
        }
    }
}

TEST_F(BarracksTest, AVideoRuleSoldierCountsEachRewardAndUnlocksAtTheLast) {
    // Soldier 9 of stage 3 needs three videos.
    ASSERT_TRUE(OpenBarracks(AtStage(3, {7, -1}), 3));
    EXPECT_EQ(CardText(9, "Ads/Text"), "0/3");
    // With no video ready the tap still logs a request with its tag, but no reward comes and the
    // count stays.
    Tap(Card(9)->scenit());
    EXPECT_EQ(CardText(9, "Ads/Text"), "0/3") << "no video was ready";
    ASSERT_EQ(Ostra::AdsMgr::S().requests().back().tag, "UnlockSolider");

    // From here a tap brings a reward. The first two raise the count to 1 and 2 and leave the
    // soldier locked.
    Ostra::AdsMgr::S().SetVideoReady(true);
    for (const char* shown : {"1/3", "2/3"}) {
        Tap(Card(9)->scenit());
        EXPECT_EQ(CardText(9, "Ads/Text"), shown);
        EXPECT_FALSE(Record().solidersDatas.GetData(9)->isUnlock);
    }
    // The third reward meets the rule: the soldier unlocks, its badge goes and it fills slot 2,
    // which was empty and so selected.
    Tap(Card(9)->scenit());
    EXPECT_TRUE(Record().solidersDatas.GetData(9)->isUnlock);
    EXPECT_EQ(Record().solidersDatas.GetData(9)->adsCount, 3);
    EXPECT_FALSE(Active(Card(9)->scenit()->FindChild("Ads")));
    EXPECT_EQ(Slots(), (std::vector<int32_t>{7, 9}));
}

TEST_F(BarracksTest, ACoinRuleSoldierIsPaidForWhenTheCoinsReach) {
    // Soldier 6 of stage 2 costs 1500 coins.
    GameData record = AtStage(2, {4, -1});
    record.strCoins = "1000";
    ASSERT_TRUE(OpenBarracks(record, 3));
    EXPECT_EQ(CardText(6, "Coin/Text"), "1.50K");
    EXPECT_FALSE(Active(Card(6)->scenit()->FindChild("RedDot")));
    Tap(Card(6)->scenit());
    EXPECT_TRUE(Toasted("Not enough coins"));
    EXPECT_FALSE(Record().solidersDatas.GetData(6)->isUnlock);

    // 1000 + 1000 = 2000 covers the price, and paying 1500 leaves 500. The card is tapped without
    // reopening the panel, so the click has to go by the live coins.
    Record().AddCoin(Ostra::BigInteger(1000), true);
    Tap(Card(6)->scenit());
    EXPECT_TRUE(Record().solidersDatas.GetData(6)->isUnlock);
    EXPECT_EQ(Record().GetCoins(), Ostra::BigInteger(500));
}

TEST_F(BarracksTest, TheFourthSlotOpensForGoodAfterOneVideo) {
    ASSERT_TRUE(OpenBarracks(AtStage(1, {0, -1}), 4));
    EXPECT_TRUE(Shown("Slots/Slot4/Lock"));
    Tap(UIID::BarracksPanel, "Slots/Slot4");
    EXPECT_EQ(Ostra::AdsMgr::S().requests().back().tag, "Unlock4Solider");
    EXPECT_FALSE(Record().solidersDatas.unlockAll);

    Ostra::AdsMgr::S().SetVideoReady(true);
    // The reward unlocks the slot and hides the lock, while slot 2, empty at the opening, stays
    // selected. The tap after it takes the unlocked path and selects index 3.
    Tap(UIID::BarracksPanel, "Slots/Slot4");
    EXPECT_TRUE(Record().solidersDatas.unlockAll);
    EXPECT_FALSE(Shown("Slots/Slot4/Lock"));
    EXPECT_EQ(Barracks()->chooseIndex(), 1) << "the reward does not select it";
    Tap(UIID::BarracksPanel, "Slots/Slot4");
    EXPECT_EQ(Barracks()->chooseIndex(), 3);
}

TEST_F(BarracksTest, TheFifthSlotShowsSoldierThousandOnceUnlockedAndChangesNoSlot) {
    GameData record = AtStage(1, {0});
    ASSERT_TRUE(OpenBarracks(record, 4));
    EXPECT_TRUE(Shown("Slots/Slot5/ads"));
    EXPECT_EQ(Text("Slots/Slot5/Text"), "Days 0/7");
    Tap(UIID::BarracksPanel, "Slots/Slot5");
    EXPECT_TRUE(Toasted("Not ready yet"));

    Tap(UIID::BarracksPanel, "BtnClose");
    // The badge and the day text are set while the panel opens, so the record is changed between
    // closing and reopening.
    Record().solidersDatas.GetData(1000)->isUnlock = true;
    Record().curSignDay = 7;
    Tap(UIID::HomePanel, "BtnBarracks");
    ASSERT_TRUE(StepUntil([] { return Barracks() && Barracks()->items().size() == 4; }, 60));
    EXPECT_FALSE(Shown("Slots/Slot5/ads"));
    // Taken before the tap, to show that slot 5 changes the stats alone.
    const std::vector<int32_t> slots = Slots();
    Tap(UIID::BarracksPanel, "Slots/Slot5");
    EXPECT_EQ(Text("Stats/Cost"), "Power " + std::to_string(TDSoldiersConfigTable::GetData(1000)->power()));
    EXPECT_EQ(Slots(), slots);
}

TEST_F(BarracksTest, StatTextsAndProgressUseAPointWhateverTheLocale) {
    const std::string german = Hostrun::TestSupport::GermanLocale();
    if (german.empty()) GTEST_SKIP() << "no German locale";
    // Copied into a string, because a later setlocale call may overwrite the buffer that this one
    // returns.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, german.c_str());
    GameData record = AtStage(1, {0});
    record.atkLevel = 2;  // attack x 1.1
    ASSERT_TRUE(OpenBarracks(record, 4));
    const TDSoldiersConfig& row = *TDSoldiersConfigTable::GetData(0);
    const float atk = row.atk() * TDUpgradeAtkConfigTable::GetData(2)->atkAdd();
    for (const char* path : {"Stats/Atk", "Stats/AtkSpeed", "Stats/Hp", "Stats/Cost"})
        EXPECT_EQ(Text(path).find(','), std::string::npos) << Text(path);
    EXPECT_EQ(Text("Stats/Atk"), "Attack " + Hostrun::Text::ToString(atk) + " x" + std::to_string(row.atkCount()));
    // Gives the comma check its worth: an attack without a fraction would pass it under any
    // formatting.
    EXPECT_NE(Text("Stats/Atk").find('.'), std::string::npos) << "a fraction of a point";
    std::setlocale(LC_ALL, before.c_str());
}

TEST_F(BarracksTest, TheStageStripStartsAtTheCurrentStageAndDescribesTheOthers) {
    ASSERT_TRUE(OpenBarracks(AtStage(2, {4}), 3));
    PageView* strip = Barracks()->pageStage();
    EXPECT_EQ(strip->GetCurPageIndex(), 1);
    EXPECT_TRUE(Shown("Stages/BtnL"));
    EXPECT_TRUE(Shown("Stages/BtnR"));
    Hostrun::Scenit* pages = Find(UIID::BarracksPanel, "Stages/Viewport/Content");
    ASSERT_EQ(pages->childCount(), 4u);
    EXPECT_EQ(pages->child(1)->name(), "PageNow");
    // Child i describes stage i + 1: child 0 is the cleared stage 1 and child 2 is stage 3, whose
    // 6 is the difference between the table levels of stages 3 and 2.
    auto info = [&](size_t i) { return pages->child(i)->FindChild("TxtInfo")->GetBehaviour<Hostrun::UiText>()->text(); };
    EXPECT_EQ(info(0), "Stage cleared");
    EXPECT_EQ(info(2), "Pass 6 more levels to reach Frozen Pass");
    EXPECT_EQ(Text("CurStage/Text"), "Dry Canyon");

    Tap(UIID::BarracksPanel, "Stages/BtnR");
    // Gives the strip time to scroll before its position is compared with posList.
    Settle(1.1);
    EXPECT_EQ(strip->GetCurPageIndex(), 2);
    EXPECT_NEAR(Find(UIID::BarracksPanel, "Stages")->GetBehaviour<Hostrun::ScrollView>()->horizontalNormalizedPosition(),
                strip->posList()[2], 1e-4);
    Tap(UIID::BarracksPanel, "Stages/BtnR");
    Settle(1.1);
    EXPECT_FALSE(Shown("Stages/BtnR")) << "the last page";
}

TEST_F(BarracksTest, ADragSnapsToTheNearestPageAndSensitivityFlingsIt) {
    struct Case {
        float pages;  // how far the drag moves the content, in pages
        float sensitivity;
        int32_t page;
    };
    // Without sensitivity a drag of 0.45 pages falls back to page 0 and one of 0.55 goes on to
    // page 1. With sensitivity 1.5 and 2 the same two drags end one page further, at 1 and 2.
    const Case cases[] = {{0.45f, 0, 0}, {0.55f, 0, 1}, {0.45f, 1.5f, 1}, {0.55f, 2, 2}};
    ASSERT_TRUE(OpenBarracks(AtStage(1, {0}), 4));
    Hostrun::Scenit* stages = Find(UIID::BarracksPanel, "Stages");
    PageView* strip = Barracks()->pageStage();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pages << " pages, sensitivity " << c.sensitivity);
        strip->PageTo(0);
        strip->sensitivity = c.sensitivity;
        const Hostrun::Vec2 centre = ScreenPoint(*stages);
        // One page is the view's width: 600 canvas units, on the screen 600 x 1080 / 750 pixels.
        const float pixels = c.pages * 600 * 1080.0f / 750;
        // A drag to the left leads to later pages. It is centred on the strip: 0.45 pages make
        // 0.45 x 864 = 388.8 pixels, 194.4 on either side, so both ends stay on the view.
        Drag(centre + Hostrun::Vec2{pixels / 2, 0}, centre - Hostrun::Vec2{pixels / 2, 0});
        // The index is already decided at release; the content gets the time below to reach that
        // page's position.
        EXPECT_EQ(strip->GetCurPageIndex(), c.page);
        Settle(1.1);
        EXPECT_NEAR(stages->GetBehaviour<Hostrun::ScrollView>()->horizontalNormalizedPosition(),
                    strip->posList()[static_cast<size_t>(c.page)], 1e-4);
    }
}

TEST(PageViewPaging, PagesSitOneViewApartAndAContentThatFitsDoesNotDivideByZero) {
    // 0.5 lies halfway between 1/3 and 2/3, while 0.51 is nearer to 2/3, by 0.157 against 0.177.
    // An empty list gives page 0.
    EXPECT_EQ(PageView::NearestPage({0, 1.0f / 3, 2.0f / 3, 1}, 0.5f), 1) << "a tie goes to the lower page";
    EXPECT_EQ(PageView::NearestPage({0, 1.0f / 3, 2.0f / 3, 1}, 0.51f), 2);
    EXPECT_EQ(PageView::NearestPage({}, 0.3f), 0);

    Hostrun::World world;
    struct Case {
        float content;
        std::vector<float> positions;
    };
    // The view is 600 wide. Content of 1800 leaves 1200 to scroll, so pages at 0, 600 and 1200
    // give 0, 0.5 and 1. Content of 600 leaves nothing to scroll and 400 less than nothing; both
    // must give 0 for the three pages.
    for (const Case& c : {Case{1800, {0, 0.5f, 1}}, Case{600, {0, 0, 0}}, Case{400, {0, 0, 0}}}) {
        SCOPED_TRACE(c.content);
        Hostrun::Scenit* view = Hostrun::Scenit::Create("Strip");
        view->AddBehaviour<Hostrun::RectTransform>()->SetSizeDelta({600, 150});
        Hostrun::Scenit* content = Hostrun::Scenit::Create("Content", view);
        auto* rect = content->AddBehaviour<Hostrun::RectTransform>();
        rect->SetSizeDelta({c.content, 150});
        for (int i = 0; i < 3; ++i) Hostrun::Scenit::Create("Page", content)->AddBehaviour<Hostrun::RectTransform>();
        auto* scroll = view->AddBehaviour<Hostrun::ScrollView>();
        scroll->SetContent(rect);
        PageView* strip = view->AddBehaviour<PageView>();
        strip->Init();
        EXPECT_EQ(strip->posList(), c.positions);
        EXPECT_EQ(strip->maxPageNum(), 3);
        Hostrun::Scenit::Destroy(view);
        world.Step(0.01);
    }
}

TEST_F(BarracksTest, ItsHintsPointAtTheSecondSlotAndAtTheFirstThreeSoldiersCards) {
    ASSERT_TRUE(BootWith(AtStage(1, {0})));
    hints.ForgetRequests();  // the home screen's own
    Tap(UIID::HomePanel, "BtnBarracks");
    // Longer than the panel's kGuideDelay of 0.1 s, so its delayed request is in the list.
    Settle(0.2);
    std::vector<int32_t> asked;
    for (const auto& r : hints.requests()) asked.push_back(r.hintId);
    // Hint 19 is the panel's own, aimed at slot 2; the request after it points at soldier 1's
    // card.
    ASSERT_EQ(asked, (std::vector<int32_t>{19, 10, 15}));
    const auto& zone = hints.requests()[0];
    EXPECT_EQ(zone.target.get(), Find(UIID::BarracksPanel, "Slots/Slot2"));
    EXPECT_EQ(hints.requests()[1].target.get(), Card(1)->scenit());
    zone.callback();  // its tap selects slot 2, and soldier 3's hint follows
    EXPECT_EQ(Barracks()->chooseIndex(), 1);
    // StartGuide2 waits another 0.1 s before it asks the cards, and soldier 3's card then requests
    // hint 20.
    Settle(0.2);
    EXPECT_EQ(hints.requests().back().hintId, 20);
    EXPECT_EQ(hints.requests().back().target.get(), Card(3)->scenit());
}

}  // namespace
}  // namespace Tambro::Game
