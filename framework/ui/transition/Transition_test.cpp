// Transitions through the panel manager: the whole sequence inside the open
// when there is nothing to open, the colour fade's timing, a same-time
// action's order, an unregistered next panel; and panel chains.
#include "framework/ui/transition/TransitionPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/ui/root/LayerDefine.h"
#include "framework/ui/testing/PanelTestSupport.h"
#include "framework/ui/tween/FadeInOutAction.h"
#include "framework/ui/transition/PanelChain.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace Ostra {
namespace TransitionTesting {

using Hostrun::Scenit;
using Testing::Trace;

// Notes when its transition ends.
class TransitionTarget : public Testing::TestPanel {
public:
    // The two outcomes leave different entries, so a search for the plain one does not match a
    // transition reported as unfinished.
    void OnTransitionFinish(bool finished) override { Note(finished ? "OnTransitionFinish" : "OnTransitionFinish(false)"); }
};

// An effect whose cover and reveal end when the test says.
class ScriptedAction : public ITransitionAction {
public:
    explicit ScriptedAction(bool sameTime) : m_SameTime(sameTime) {}
    ITransitionHandler* transitionHandler() override { return m_Handler; }
    void transitionHandler(ITransitionHandler* handler) override { m_Handler = handler; }
    bool transitionSameTime() const override { return m_SameTime; }
    // Preparing reports at once, while TransitionIn and TransitionOut only leave a trace: the
    // sequence then stands still until the test calls CoverEnds or RevealEnds. Both need the
    // handler, which is null until a transition has opened with this action.
    void PrepareTransition() override {
        Trace().push_back("action:prepare");
        m_Handler->OnTransitionPrepareFinish();
    }
    void TransitionIn(AbstractPanel*) override { Trace().push_back("action:in"); }
    void TransitionOut(AbstractPanel* panel) override {
        Trace().push_back(std::string("action:out:") + (panel ? panel->scenit()->name() : "none"));
    }
    void OnTransitionDestroy() override { Trace().push_back("action:destroy"); }
    void OnNextPanelReady() override { Trace().push_back("action:ready"); }
    void CoverEnds() { m_Handler->OnTransitionInFinish(); }
    void RevealEnds() { m_Handler->OnTransitionOutFinish(); }

private:
    bool m_SameTime;
    ITransitionHandler* m_Handler = nullptr;
};

constexpr int32_t kPre = 1, kNext = 2, kMaster = 3;
constexpr auto kTransition = EngineUI::TransitionPanel;

class TransitionTest : public Testing::PanelFixture {
protected:
    TransitionTest() {
        // The "Next" template names its behaviour by type name, so the type must be registered
        // before the template is used.
        Hostrun::Registry<Hostrun::Behaviour>::Global().Add<TransitionTarget>();
        Panel(kPre, "Pre");
        WriteTemplate("Next", nlohmann::json::object(), nlohmann::json::array(), "TransitionTarget");
        UIDataTable::AddPanelData(kNext, nullptr, "Test/Next", true, 0);
    }
    // Registers a transition without any effect: unless a request brings its own action, each step
    // reports at once. Tests call it before opening one.
    void PlainTransition() {
        WriteTemplate("Transition", nlohmann::json::object(), nlohmann::json::array(), "TransitionPanel");
        UIDataTable::AddPanelData(kTransition, nullptr, "Test/Transition", true, 1);
    }
    bool Traced(const std::string& entry) {
        return std::find(Trace().begin(), Trace().end(), entry) != Trace().end();
    }
    // A missing entry gives the length of the trace, which counts as later than everything. In a
    // chain of "less than" checks the last entry must therefore be known to exist.
    size_t IndexOf(const std::string& entry) {
        return static_cast<size_t>(std::find(Trace().begin(), Trace().end(), entry) - Trace().begin());
    }
    TransitionPanel* Transition() { return Find<TransitionPanel>(kTransition); }
    // An opened panel is there only after a frame, hence the step before looking it up.
    AbstractPanel* OpenPre() {
        mgr().OpenPanel(kPre);
        Frame();
        return Find(kPre);
    }
};

TEST_F(TransitionTest, WithNothingToOpenTheWholeSequenceRunsInsideTheOpen) {
    PlainTransition();
    AbstractPanel* pre = OpenPre();
    // The reveal ends and closes the transition while OnTransitionInFinish is still inside its
    // load call. Back there the request is gone, so it returns before closing the previous panel,
    // although closing was asked for.
    TransitionHelper::CreateBuilder().SetPrePanel(pre).SetNextPanelUIID(-1).SetNeedClosePrePanel(true).Open();
    Frame();
    EXPECT_EQ(Transition(), nullptr) << "closed itself when it opened";
    EXPECT_NE(Find(kPre), nullptr) << "the rest of the cover step found no request: nothing more closed";
    EXPECT_FALSE(std::any_of(Trace().begin(), Trace().end(),
                             [](const std::string& e) { return e.find("OnTransitionFinish") != std::string::npos; }));
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(TransitionTest, WithoutARequestTheTransitionClosesItself) {
    PlainTransition();
    // No argument and an argument of another type both have to read as "no request".
    for (UIMgr::Args args : {UIMgr::Args{}, UIMgr::Args{"not a request"}}) {
        mgr().OpenTopPanel(kTransition, nullptr, args);
        Frame();
        EXPECT_EQ(Transition(), nullptr) << args.size();
    }
}

TEST_F(TransitionTest, AColourFadeCoversHalfASecondThenRevealsForOneAndTellsTheNextPanel) {
    // The durations come from this template; the limits below count on a cover of 0.5 s, no delay
    // and a reveal of 1 s.
    UIDataTable::AddPanelData(kTransition, nullptr, "Common/ColorFadeTransition", true, 1);
    AbstractPanel* pre = OpenPre();
    TransitionHelper::CreateBuilder().SetPrePanel(pre).SetNextPanelUIID(kNext).SetNeedClosePrePanel(true).Open();
    Frame();
    auto* fade = Find<ColorFadeTransition>(kTransition);
    ASSERT_NE(fade, nullptr);
    Hostrun::RawImage* image = fade->m_FadeImage.get();
    ASSERT_NE(image, nullptr);
    const double start = world.time();

    double opened = -1, finished = -1, closed = -1;
    float alphaWhenOpened = -1;
    // Sixty steps of 0.05 s make 3 s, twice the 1.5 s of both fades. If the sequence hangs, the
    // times still at -1 fail the checks after the loop.
    for (int i = 0; i < 60 && closed < 0; ++i) {
        world.Step(0.05);
        const double t = world.time() - start;
        if (opened < 0 && Find(kNext)) {
            opened = t;
            alphaWhenOpened = image->color().a;
            EXPECT_EQ(Find(kPre), nullptr) << "the panel left closes once covered";
        }
        // Alpha below 1 before the next panel opened means the cover is still running, and the
        // previous panel would be seen through it.
        if (opened < 0 && image->color().a < 1) {
            EXPECT_NE(Find(kPre), nullptr) << t << ": still covering";
        }
        if (finished < 0 && Traced("Next:OnTransitionFinish")) finished = t;
        if (Transition() == nullptr) closed = t;
    }
    // The upper limit leaves three steps of 0.05 s after the cover for loading and opening.
    EXPECT_GE(opened, 0.5 - 1e-6);
    EXPECT_LE(opened, 0.65) << "the next panel opens as the cover ends";
    EXPECT_FLOAT_EQ(alphaWhenOpened, 1);
    // Times are sampled once per step, so the reveal can measure up to one step short of its full
    // second.
    EXPECT_GE(finished - opened, 1.0 - 0.05 - 1e-6);
    EXPECT_LE(finished - opened, 1.15) << "told after the one-second reveal";
    EXPECT_FLOAT_EQ(image->color().a, 0);
    EXPECT_NEAR(closed, finished, 0.051) << "and the transition closes";
}

TEST_F(TransitionTest, ADelayedRevealWaitsItsDelayThenFallsLinearlyWhateverTheDefaultEase) {
    UIDataTable::AddPanelData(kTransition, nullptr, "Common/ColorFadeTransition", true, 1);
    const Hostrun::Ease before = Hostrun::Tweens::Defaults().ease;
    // A non-linear ease on the whole sequence would shift the start of the fade. With OutQuad over
    // 1.5 s, 0.3 s is a fifth of the way and maps to 0.36, or 0.54 s: the wait of 0.5 s would
    // already be over.
    for (Hostrun::Ease ease : {Hostrun::Ease::Linear, Hostrun::Ease::OutQuad, Hostrun::Ease::InQuad}) {
        Hostrun::Tweens::Defaults().ease = ease;
        TransitionHelper::CreateBuilder().SetNextPanelUIID(kNext).Open();
        Frame();
        auto* fade = Find<ColorFadeTransition>(kTransition);
        ASSERT_NE(fade, nullptr);
        // Still in time, because the delay is read when the reveal starts and the cover has only
        // just begun.
        fade->m_FadeOutDelayTime = 0.5f;
        Hostrun::RawImage* image = fade->m_FadeImage.get();
        double opened = -1;
        for (int i = 0; i < 80 && Transition(); ++i) {
            world.Step(0.05);
            if (opened < 0 && Find(kNext)) opened = world.time();
            if (opened < 0) continue;
            // The reveal starts within the frame the next panel opened in.
            const double since = world.time() - opened;
            const float alpha = image->color().a;
            // After the wait alpha is 1 - (since - 0.5), that is 1.5 - since: 0.5 at one second.
            // The steps around 0.5 s and near the end are left out, since sampling may fall on
            // either side of the change, and the tolerance is one step's worth of fading.
            if (since < 0.5 - 1e-6) {
                EXPECT_FLOAT_EQ(alpha, 1) << since << " s into the wait";
            } else if (since > 0.55 && since < 1.45) {
                EXPECT_NEAR(alpha, 1.5 - since, 0.051) << since << " s";
            }
        }
        EXPECT_GT(opened, 0);
        EXPECT_EQ(Transition(), nullptr) << "ended";
        // Left open, this panel would be found at the first step of the next round and give a
        // wrong opening time.
        mgr().ClosePanel(Find(kNext));
        Frame();
    }
    // The default ease is shared by all tweens, so it must not stay changed for other tests.
    Hostrun::Tweens::Defaults().ease = before;
}

TEST_F(TransitionTest, ASameTimeActionCoversAndRevealsTogetherOnceTheNextPanelOpened) {
    PlainTransition();
    AbstractPanel* pre = OpenPre();
    auto action = std::make_shared<ScriptedAction>(true);
    TransitionHelper::CreateBuilder()
        .SetPrePanel(pre)
        .SetNextPanelUIID(kNext)
        .SetNeedClosePrePanel(true)
        .SetOpenParam({"arg"})
        .SetTransitionAction(action)
        .Open();
    Frame(4);
    ASSERT_NE(Find(kNext), nullptr);
    ASSERT_TRUE(Traced("action:in"));
    EXPECT_LT(IndexOf("action:prepare"), IndexOf("Next:OnPanelOpen(arg)"));
    // OpenPanel returns before the panel has arrived, so OnNextPanelReady comes ahead of the
    // panel's own opening.
    EXPECT_LT(IndexOf("action:ready"), IndexOf("Next:OnPanelOpen(arg)")) << "asked to open, then ready";
    EXPECT_LT(IndexOf("Next:OnPanelOpen(arg)"), IndexOf("action:in"));
    // Being direct neighbours in the trace shows that the reveal did not wait for the cover to
    // report.
    EXPECT_EQ(IndexOf("action:out:Next"), IndexOf("action:in") + 1) << "started together";
    EXPECT_NE(Find(kPre), nullptr) << "left open until the cover ends";

    // For a same-time action the end of the cover loads nothing more; it just closes the previous
    // panel.
    action->CoverEnds();
    Frame();
    EXPECT_EQ(Find(kPre), nullptr);
    EXPECT_NE(Transition(), nullptr);
    action->RevealEnds();
    Frame();
    EXPECT_TRUE(Traced("Next:OnTransitionFinish"));
    EXPECT_EQ(Transition(), nullptr);
    EXPECT_TRUE(Traced("action:destroy"));
}

TEST_F(TransitionTest, AnUnregisteredNextPanelLeavesTheTransitionCovering) {
    PlainTransition();
    // Unlike -1, an id of 77 is taken as a real panel. Its data is not found, so no load starts
    // and no callback comes to carry the sequence on.
    TransitionHelper::CreateBuilder().SetNextPanelUIID(77).Open();
    Frame(5);
    EXPECT_NE(Transition(), nullptr);
}

TEST_F(TransitionTest, TheRevealFadeWithoutItsTemplateNeverStartsAndSaysSo) {
    PlainTransition();
    auto fade = std::make_shared<FadeInOutAction>();
    TransitionHelper::CreateBuilder().SetNextPanelUIID(kNext).SetTransitionAction(fade).Open();
    Frame(3);
    // The handler is handed over before the action prepares, so it is set even though the next
    // panel never opens.
    EXPECT_EQ(fade->transitionHandler(), Transition());
    EXPECT_NE(Transition(), nullptr) << "still covering";
    EXPECT_EQ(Find(kNext), nullptr);
    EXPECT_FALSE(Errors().empty());
}

TEST_F(TransitionTest, AChainShowsOnlyItsTopAndClosingTheTopShowsTheOneBelow) {
    Panel(kMaster, "Master");
    // A hidden panel stays open and can still be found, so visibility is read from its layer.
    auto visible = [&](int32_t id) {
        AbstractPanel* p = Find(id);
        return p && p->scenit()->layer() == LayerDefine::LAYER_UI;
    };
    PanelChain chain;
    EXPECT_EQ(chain.panelCount(), 0);
    // No frame runs between the two opens, so the second hides the first while that one has no
    // panel yet.
    chain.Open(kPre);
    chain.Open(kNext);
    Frame(2);
    EXPECT_EQ(chain.panelCount(), 2);
    ASSERT_NE(Find(kPre), nullptr);
    EXPECT_FALSE(visible(kPre)) << "hidden before its panel arrived: hidden when it did";
    EXPECT_TRUE(visible(kNext));

    chain.CloseTopPanel();
    Frame();
    EXPECT_EQ(Find(kNext), nullptr);
    EXPECT_TRUE(visible(kPre));
    chain.CloseTopPanel();
    Frame();
    EXPECT_EQ(Find(kPre), nullptr);
    EXPECT_EQ(chain.panelCount(), 0);
    chain.CloseTopPanel();  // empty: nothing

    mgr().OpenPanel(kMaster);
    Frame();
    AbstractPanel* master = Find(kMaster);
    chain.Open(kPre, master);
    Frame();
    ASSERT_NE(Find(kPre), nullptr);
    EXPECT_EQ(SortIndexOf(kPre), SortIndexOf(kMaster) + 1) << "a dependant of its master";
    chain.CloseTopPanel();
    Frame();
    EXPECT_EQ(Find(kPre), nullptr);
    EXPECT_NE(Find(kMaster), nullptr);

    // The chain is empty by now, which shows that closing the root goes by the root handle and not
    // by the entries.
    chain.rootPanel(master);
    chain.CloseRootPanel();
    Frame();
    EXPECT_EQ(Find(kMaster), nullptr);
}

TEST_F(TransitionTest, AChainEntryClosedBeforeItsPanelArrivedClosesItThen) {
    PanelChain chain;
    chain.Open(kPre);
    // Closed before a frame has run, so there is no panel to close yet. The frames that follow let
    // it arrive, and the count of 0 shows it did not stay.
    chain.CloseTopPanel();
    Frame(2);
    EXPECT_EQ(Find(kPre), nullptr);
    EXPECT_EQ(mgr().GetPanelCount(), 0);
}

}  // namespace TransitionTesting
}  // namespace Ostra
