#pragma once
// Test support for the tutorial suites: the panel fixture's world over the
// shipped resources with the tutorial started, the hint panel, the guide
// panels and the framework's hand and mask panels registered as the game
// registers them (and UI ids 12 and 13, which the game leaves out), a
// "Screen" test panel (UI id 5) holding a button "Card" (200 x 160) and a text
// "Count" at the screen's centre, the hint and language tables written as
// text, and a pointer router that turns the test's mouse into pointer events.
// Not for the program.
#include <string>

#include "framework/data/i18n/TDLanguage.h"
#include "framework/guide/testing/GuideTestSupport.h"
#include "framework/ui/testing/PanelTestSupport.h"
#include "game/flow/ids/UIID.h"
#include "game/guide/hints/TDTestGuideConfig.h"
#include "game/guide/hints/TestGuideMgr.h"
#include "game/guide/module/GuideModule.h"
#include "game/guide/start/TutorialStart.h"
#include "platform/io/StoredSettings.h"
#include "platform/pointer/PointerRouter.h"
#include "platform/scene/World.h"

namespace Tambro::Game::Testing {

class TutorialFixture : public Ostra::Testing::PanelFixture, public Ostra::Testing::GuideHelpers {
protected:
    static constexpr int32_t kScreen = 5;
    // The screen's centre and a corner, in pixels.
    static constexpr Hostrun::Vec2 kCentre{540, 960};
    static constexpr Hostrun::Vec2 kCorner{60, 60};
    static constexpr std::string_view kHintHeader =
        "ID\tLastID\tFinishID\tIsMask\tIsHand\tIsTapClose\tIsUI\tIsScene\tIsPause\tScale\tCallbackCount\tTips\n"
        "int\tint\tint\tbool\tbool\tbool\tbool\tbool\tbool\tfloat\tint\tstring\n"
        "ID\tLastID\tFinishID\tIsMask\tIsHand\tIsTapClose\tIsUI\tIsScene\tIsPause\tScale\tCallbackCount\tTips\n";

    TutorialFixture() {
        Hostrun::StoredSettings::Reload();
        NewRecord();
        StartTutorial();
        for (auto [id, name] : {std::pair{Ostra::EngineUI::GuideHandPanel, "Guide/GuideHandPanel"},
                                std::pair{Ostra::EngineUI::HighlightMaskPanel, "Guide/HighlightMaskPanel"}})
            Ostra::UIDataTable::AddPanelData(id, nullptr, name, true, 0);
        for (auto [id, name] : {std::pair{UIID::TestGuidePanel, "GamePanel/TestGuidePanel/TestGuidePanel"},
                                std::pair{UIID::GuideWordsPanel, "GamePanel/GuidePanel/GuideWordsPanel"},
                                std::pair{UIID::MyGuideWordsPanel, "Panels/Guide/MyGuideWordsPanel"},
                                std::pair{UIID::SimpleGuideHandPanel, "Panels/Guide/SimpleGuideHandPanel"},
                                std::pair{UIID::MyGuideUpgradeButtonPanel, "Panels/Guide/MyGuideUpgradeButtonPanel"}})
            Ostra::UIDataTable::AddPanelData(id, nullptr, name, true, 0);
        Panel(kScreen, "Screen", true, 0, nlohmann::json::object(),
              {{{"name", "Card"},
                {"behaviours",
                 {{{"type", "RectTransform"}, {"sizeDelta", {200, 160}}}, {{"type", "Image"}}, {{"type", "Button"}}}}},
               {{"name", "Count"},
                {"behaviours", {{{"type", "RectTransform"}, {"sizeDelta", {120, 50}}}, {{"type", "UiText"}}}}}});
        Hostrun::Scenit::Create("Router")->AddBehaviour<Hostrun::PointerRouter>();
        Ostra::TDLanguageTable::Parse(Ostra::Testing::Bytes("key\tEnglish\nstring\tstring\nId\tText\n"
                                                            "tip_card\tTap the card\ntip_power\tWatch the power\n"));
    }
    ~TutorialFixture() override {
        TDTestGuideConfigTable::Parse(Ostra::Testing::Bytes(kHintHeader));
        Hostrun::World::Current()->SetTimeScale(1);
    }

    // Hint rows without their headers, cells separated by tabs.
    static void Hints(const std::string& rows) {
        TDTestGuideConfigTable::Parse(Ostra::Testing::Bytes(std::string(kHintHeader) + rows));
    }
    Ostra::AbstractPanel* OpenScreen() {
        mgr().OpenPanel(kScreen);
        Frame();
        return mgr().FindPanel(kScreen);
    }
    Hostrun::Scenit* ScreenChild(const std::string& path) {
        Ostra::AbstractPanel* screen = mgr().FindPanel(kScreen);
        return screen ? screen->scenit()->FindPath(path) : nullptr;
    }
    // A press at `down` in one frame, a release at `up` in the next.
    void Tap(Hostrun::Vec2 down, Hostrun::Vec2 up) {
        world.input().MouseDown(down);
        Frame();
        world.input().MouseMove(up);
        world.input().MouseUp(up);
        Frame();
    }
    void Tap(Hostrun::Vec2 at) { Tap(at, at); }
    // The manager with the game's triggers and commands registered (once per
    // process: the factories outlive the manager).
    static Ostra::GuideMgr& GameMgr() {
        Ostra::GuideMgr& mgr = Mgr();
        static const bool registered = [] {
            GuideModule::InitCustomTrigger();
            GuideModule::InitCustomCommand();
            return true;
        }();
        (void)registered;
        return mgr;
    }
    // Forgets the guides and their progress, for the next row of a table.
    static void ResetGuides() {
        Hostrun::Scenit::DestroyImmediate(Ostra::GuideMgr::S()->scenit());
        Ostra::DataRecord::S().Reset();
    }
    // Guide 1, always ready, with one step of these cells; CommonParam entry 0
    // finds the screen's card, entry 1 its count text, unless `common` says.
    static void OneStep(const std::string& trigger, const std::string& commands,
                        const std::string& common = "UINodeFinder:Screen,Card;UINodeFinder:Screen,Count") {
        Tables("1\tEmptyTrigger\t\t0\t\n", "1\t1\t" + trigger + "\t" + commands + "\t" + common + "\t0\tfalse\n");
        GameMgr().StartGuideTrack();
    }
    static int32_t Counter(int32_t id) { return TestGuideMgr::Counter(id); }
};

}  // namespace Tambro::Game::Testing
