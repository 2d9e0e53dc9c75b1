// The transition fade: it loads its template over frames, puts it on the
// transition panel and reports each step to its handler; a missing template
// never reports the preparation finished; nothing reaches a fade or a
// handler that is gone.
#include "framework/ui/tween/FadeInOutAction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/resources/AbstractRes.h"
#include "framework/data/resources/ResFactory.h"
#include "framework/data/resources/ResLoader.h"
#include "framework/data/resources/ResMgr.h"
#include "framework/ui/pages/AbstractPanel.h"
#include "platform/assets/Template.h"
#include "platform/scene/Registry.h"
#include "framework/ui/testing/UiListTestSupport.h"

using namespace Ostra;
using Hostrun::Scenit;

namespace {

struct Panel : AbstractPanel {};

// Records the reports in order, so a test can check both what was told and what was not.
class FakeTransition : public ITransitionHandler {
public:
    Panel* panel = nullptr;
    std::vector<std::string> told;
    AbstractPanel* transitionPanel() override { return panel; }
    void OnTransitionPrepareFinish() override { told.push_back("prepared"); }
    void OnTransitionInFinish() override { told.push_back("covered"); }
    void OnTransitionOutFinish() override { told.push_back("revealed"); }
};

// "SwitchAnimShaderAnim" loads a frame after it is asked for, as the test
// template says; an empty text fails.
std::string g_Template;

// Stands in for the real template resource and parses g_Template when the load finishes, so a test
// must set the text before PrepareTransition.
class FadeTemplateRes final : public AbstractRes {
public:
    static std::unique_ptr<IRes> Allocate(const std::string& name) {
        auto res = std::make_unique<FadeTemplateRes>();
        res->SetName(name);
        return res;
    }
    bool LoadSync() override { return Finish(); }
    void LoadAsync() override {
        if (!CheckLoadAble()) return;
        resState(eResState::kLoading);
        // The manager runs the routine below; the state is already loading by then.
        ResMgr::S()->PostIEnumeratorTask(this);
    }
    Hostrun::Routine StartIEnumeratorTask(std::function<void()> finish) override {
        // Puts at least one frame between request and result, which lets the first test see that
        // nothing is reported at once.
        co_await Hostrun::NextFrame();
        Finish();
        // Called after a failed parse as well, so the waiting loader is not left hanging.
        finish();
    }

private:
    bool Finish() {
        tpl_ = g_Template.empty() ? nullptr : Hostrun::TemplateAsset::Parse(g_Template);
        if (!tpl_) {
            OnResLoadFaild();
            return false;
        }
        // The asset is a bare pointer into tpl_, which must live as long as this resource. It is
        // set before the state turns ready, so a ready resource has its asset.
        asset(tpl_.get());
        resState(eResState::kReady);
        return true;
    }
    std::unique_ptr<Hostrun::TemplateAsset> tpl_;
};

// Gives each test a new panel, handler and fade. The fade is held by pointer so that a test can
// destroy it while an effect plays.
class FadeTest : public Testing::UiFixture {
protected:
    FadeTest() {
        // The registries are global and outlast a fixture, so the types are added once for the
        // whole run.
        static bool registered = false;
        if (!registered) {
            ResFactory::RegisterResCreate(kFadeTemplate, &FadeTemplateRes::Allocate);
            Hostrun::Registry<Hostrun::Behaviour>::Global().Add<SwitchAnimShaderEffect>();
            Hostrun::Registry<Hostrun::Behaviour>::Global().Add<Hostrun::RectTransform>();
        }
        registered = true;
        transition.panel = Scenit::Create("TransitionPanel")->AddBehaviour<Panel>();
    }
    FakeTransition transition;
    std::unique_ptr<FadeInOutAction> fade = std::make_unique<FadeInOutAction>();
};

TEST_F(FadeTest, PreparesOverFramesThenCoversAndReveals) {
    g_Template = R"({"name": "Reveal", "behaviours": [{"type": "RectTransform", "sizeDelta": [300, 200]},
                     {"type": "SwitchAnimShaderEffect", "fadeInDuration": 0.2, "fadeOutDuration": 0.3}]})";
    // Taken before the preparation, so the later checks compare a difference and don't depend on
    // loaders held elsewhere.
    const int loaders = ResLoader::activeResLoaderCount();
    fade->transitionHandler(&transition);
    EXPECT_EQ(fade->transitionHandler(), &transition);
    EXPECT_FALSE(fade->transitionSameTime());
    fade->PrepareTransition();
    EXPECT_TRUE(transition.told.empty()) << "the template loads over frames";
    // One frame is the template's own wait; the others leave room for the load to be started and
    // reported.
    Frames(3);
    EXPECT_EQ(transition.told, (std::vector<std::string>{"prepared"}));
    SwitchAnimShaderEffect* effect = fade->effect();
    ASSERT_NE(effect, nullptr);
    Scenit* copy = effect->scenit();
    EXPECT_EQ(copy->parent(), transition.panel->scenit());
    EXPECT_EQ(Hostrun::RectTransform::Of(copy)->sizeDelta(), (Hostrun::Vec2{300, 200})) << "its layout kept";

    // The cover closes the circle, the reveal opens it, each over its own time.
    struct Step {
        void (FadeInOutAction::*play)(AbstractPanel*);
        double seconds;
        const char* told;
        float radius;
    };
    // The order matters, since the reveal opens what the cover closed. Each step carries its own
    // duration, report and final radius.
    for (Step step : {Step{&FadeInOutAction::TransitionIn, 0.2, "covered", -0.1f},
                      Step{&FadeInOutAction::TransitionOut, 0.3, "revealed", 0.46f}}) {
        const size_t before = transition.told.size();
        (fade.get()->*step.play)(nullptr);
        // Stops 0.05 seconds short of the end, then runs 0.1 more: the cover is checked at 0.15
        // and 0.25 seconds around its 0.2.
        Run(step.seconds - 0.05);
        EXPECT_EQ(transition.told.size(), before) << step.told << ": told when it has played";
        Run(0.1);
        EXPECT_EQ(transition.told.back(), step.told);
        EXPECT_FLOAT_EQ(effect->m_Radium, step.radius) << step.told;
    }

    // Playing both halves doesn't release the loader; only the destroy call below does.
    EXPECT_EQ(ResLoader::activeResLoaderCount(), loaders + 1);
    fade->OnTransitionDestroy();
    EXPECT_EQ(ResLoader::activeResLoaderCount(), loaders) << "the loader is given back";
}

TEST_F(FadeTest, AMissingTemplateNeverReportsThePreparation) {
    // An empty text makes the resource fail, so OnTemplateLoaded finds no asset and stops before a
    // copy is made.
    g_Template.clear();
    fade->transitionHandler(&transition);
    fade->PrepareTransition();
    Frames(3);
    EXPECT_TRUE(transition.told.empty());
    EXPECT_EQ(fade->effect(), nullptr);
    // A lower bound, so further errors logged along the way don't break the test.
    EXPECT_GE(log.Count(Hostrun::LogKind::Error), 1u);
}

// Two cases in one test: first the fade goes while its effect lives on under the panel, then the
// panel goes while the fade lives.
TEST_F(FadeTest, NoCallbackReachesAFadeThatIsGoneOrAHandlerWhosePanelIsGone) {
    g_Template = R"({"name": "Reveal", "behaviours": [{"type": "RectTransform"},
                     {"type": "SwitchAnimShaderEffect", "fadeInDuration": 0.2}]})";
    fade->transitionHandler(&transition);
    fade->PrepareTransition();
    Frames(3);
    SwitchAnimShaderEffect* effect = fade->effect();
    ASSERT_NE(effect, nullptr);
    fade->TransitionIn(nullptr);
    fade.reset();  // while its cover plays
    // Runs past the 0.2 second cover, so the effect reaches its end with the fade gone. A report
    // getting through would add "covered".
    Run(0.3);
    EXPECT_EQ(transition.told, (std::vector<std::string>{"prepared"}));

    fade = std::make_unique<FadeInOutAction>();
    // Must come before the panel is destroyed, because the fade reads the fake's bare panel
    // pointer here and afterwards relies on its own handle.
    fade->transitionHandler(&transition);
    Scenit::Destroy(transition.panel->scenit());
    // Lets the destruction take effect before the load starts.
    ui.Frame();
    fade->PrepareTransition();
    Frames(3);
    // The single entry is left from the first case; a second "prepared" would mean the handler was
    // told without its panel.
    EXPECT_EQ(transition.told, (std::vector<std::string>{"prepared"}));
}

}  // namespace
