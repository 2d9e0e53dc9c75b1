// The page and panel bases: guarded hooks, sprite lookup and animated panels.
#include "framework/ui/pages/AbstractPage.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/anim/AnimatedElement.h"
#include "framework/ui/testing/PanelTestSupport.h"

using namespace Ostra;
using namespace Ostra::Testing;
using Hostrun::Boxed;
using Lines = std::vector<std::string>;

namespace {

class AbstractPageTest : public PanelFixture {};

// Each guarded hook is run on its own, so a throw costs one log entry and the steps after it still
// run, both for the same panel and for the next one in the pass.
TEST_F(AbstractPageTest, AThrowingHookIsLoggedAndThePassGoesOn) {
    Panel(1, "Faulty");
    Panel(2, "Sound");
    for (const char* hook : {"Faulty:OnUIInit", "Faulty:OnOpen", "Faulty:OnPanelOpen()", "Faulty:OnBecomeVisible"})
        Actions()[hook] = [hook](AbstractPage&) { throw std::runtime_error(hook); };
    // On this first open the callback waits for the pass and runs under a guard there, so its
    // exception does not leave OpenPanel.
    mgr().OpenPanel(1, UIMgr::OpenCallback([](AbstractPanel*) { throw std::runtime_error("callback"); }));
    mgr().OpenPanel(2);
    Frame();
    // Four throwing hooks and one throwing callback make five errors, so a repeated hook or an
    // unlogged throw would change the count.
    EXPECT_EQ(Errors().size(), 5u);
    const Lines trace = TakeTrace();
    // OnParamUpdate of the faulty panel comes after its throwing OnPanelOpen(args), and the Sound
    // entries show that the second panel was still opened.
    for (const char* ran : {"Faulty:OnParamUpdate", "Sound:OnOpen", "Sound:OnParamUpdate"})
        EXPECT_NE(std::find(trace.begin(), trace.end(), ran), trace.end()) << ran;
    EXPECT_TRUE(Find(1)->hasOpen());
    // An open callback called at once by the open itself is not guarded.
    EXPECT_THROW(mgr().OpenPanel(1, UIMgr::OpenCallback([](AbstractPanel*) { throw std::logic_error("mine"); })),
                 std::logic_error);
}

TEST_F(AbstractPageTest, SpritesComeFromThePageItsParentsOrALoadByName) {
    resources.Write("UI/Atlas/Icons.config",
                    R"({"type": "SpritesData", "atlasName": "icons", "sprites": [{"name": "coin", "rect": [0, 0, 8, 8]}]})");
    Panel(1, "Plain");
    Panel(2, "Iconic", true, 0, {{"spritesData", {"Resources/UI/Atlas/Icons"}}});
    WriteTemplate("Tab", {{"tag", "Tab"}}, nlohmann::json::array(), "TestPage", false);
    UIDataTable::AddPageData(50, nullptr, "Test/Tab");
    mgr().OpenPanel(1);
    mgr().OpenPanel(2);
    Frame();

    // Cleared so that the counts below cover the one lookup that follows and not the opening of
    // the panels.
    log.Clear();
    EXPECT_EQ(Find(1)->FindSprite("coin"), nullptr);
    EXPECT_EQ(log.Count(Hostrun::LogKind::Warning), 1u);
    EXPECT_EQ(log.texts().back(), "Not Find Sprite:coin");

    Hostrun::Sprite* coin = Find(2)->FindSprite("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name(), "coin");
    AbstractPage* tab = nullptr;
    // No frame runs between this call and the check of tab, so the page has to be attached and
    // handed over before AttachPage returns.
    Find(2)->AttachPage(50, Find(2)->scenit(), UIMgr::PageCallback([&tab](AbstractPage* p) { tab = p; }), false);
    ASSERT_NE(tab, nullptr);
    // The pointers are compared: the sub-page has to answer the very sprite its panel holds, not
    // an equal one.
    EXPECT_EQ(tab->FindSprite("coin"), coin) << "a sub-page asks its panel";

    log.Clear();
    // With the second argument true the name is also tried as a resource. This one exists but
    // holds sprite data, so the lookup still ends in null and one warning.
    EXPECT_EQ(Find(1)->FindSprite("Resources/UI/Atlas/Icons", true), nullptr) << "a load that is no sprite";
    EXPECT_EQ(log.Count(Hostrun::LogKind::Warning), 1u);
}

TEST_F(AbstractPageTest, AnAnimatedPanelStartsHiddenAndShowsThroughItsElement) {
    const nlohmann::json element = {{"type", "AnimatedElement"},
                                    {"elementName", "Fancy"},
                                    {"show", {{"motion", "Scale"}, {"duration", 0.1}}},
                                    {"hide", {{"motion", "Scale"}, {"duration", 0.1}}}};
    const nlohmann::json badge = {
        {"name", "Badge"},
        {"behaviours", {{{"type", "RectTransform"}}, {{"type", "AnimatedElement"}, {"elementName", "Badge"}}}}};
    // The root's element bears the panel's own name, Fancy, and so plays the panel's show and
    // hide. Badge bears another name and counts as a sub-element that waits for ShowSubElements.
    nlohmann::json root = PanelTemplate("Fancy", nlohmann::json::object(), {badge}, "TestAnimPanel");
    root["behaviours"].push_back(element);  // beside the panel, named as it is
    WriteJson("Fancy", root);
    UIDataTable::AddPanelData(1, nullptr, "Test/Fancy", true, 1);

    mgr().OpenPanel(1);
    // The panel can be found before any frame has run, which leaves time to set the listener
    // before the pass shows it.
    auto* panel = dynamic_cast<TestAnimPanel*>(mgr().FindPanel(1));
    ASSERT_NE(panel, nullptr);
    int shown = 0;
    panel->SetOnShowCompletedListener(Ostra::Run<>([&shown] { ++shown; }));
    Frame();
    auto* own = panel->scenit()->GetBehaviour<Hostrun::AnimatedElement>();
    auto* sub = panel->scenit()->FindChild("Badge")->GetBehaviour<Hostrun::AnimatedElement>();
    EXPECT_TRUE(own->visible()) << "shown by the open";
    EXPECT_FALSE(sub->visible()) << "sub-elements start hidden";
    Frame(10);
    EXPECT_EQ(shown, 1);

    int badgeShown = 0;
    // The sub-element is shown by name and reports through its own callback. The panel's listener
    // is not involved.
    panel->ShowSubElements("Badge", Ostra::Run<>([&badgeShown] { ++badgeShown; }));
    Frame(30);
    EXPECT_TRUE(sub->visible());
    EXPECT_EQ(badgeShown, 1);

    // Empties the trace, so the comparison below sees the hide alone: one completion hook and no
    // closing hooks, since hiding does not close the panel.
    TakeTrace();
    panel->HideSelfWithAnim();
    Frame(10);
    EXPECT_EQ(TakeTrace(), Lines{"Fancy:OnPanelHideComplete"});
    mgr().ClosePanel(panel);
    mgr().OpenPanel(1);
    Frame(10);
    // The counter stays at 1 although the last trace entry proves that the second show ran to its
    // end.
    EXPECT_EQ(shown, 1) << "one-shot: not called by a later show";
    EXPECT_EQ(TakeTrace().back(), "Fancy:OnPanelShowComplete");
}

}  // namespace
