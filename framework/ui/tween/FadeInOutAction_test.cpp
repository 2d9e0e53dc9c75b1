// The transition fade: it loads its template over frames, puts it on the
// transition panel and reports each step to its handler; a missing template
// never reports the preparation finished.
#include "framework/ui/tween/FadeInOutAction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/data/resources/AbstractRes.h"
#include "framework/data/resources/ResFactory.h"
#include "platform/scene/Registry.h"
#include "framework/ui/testing/UiListTestSupport.h"

using namespace Ostra;
using Hostrun::Scenit;

namespace {

// The reveal: holds each callback until the test lets the fade end.
class FakeReveal : public Hostrun::Behaviour {
public:
    std::function<void()> pending;
    std::vector<std::string> played;
    void FadeIn(std::function<void()> done) { played.push_back("in"), pending = std::move(done); }
    void FadeOut(std::function<void()> done) { played.push_back("out"), pending = std::move(done); }
    void End() { std::exchange(pending, nullptr)(); }
};

struct Panel : Hostrun::Behaviour {};

struct FakeTransition {
    Panel* panel = nullptr;
    std::vector<std::string> told;
    Panel* transitionPanel() { return panel; }
    void OnTransitionPrepareFinish() { told.push_back("prepared"); }
    void OnTransitionInFinish() { told.push_back("covered"); }
    void OnTransitionOutFinish() { told.push_back("revealed"); }
};

// "SwitchAnimShaderAnim" loads a frame after it is asked for, as the test
// template says; an empty text fails.
std::string g_Template;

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
        ResMgr::S()->PostIEnumeratorTask(this);
    }
    Hostrun::Routine StartIEnumeratorTask(std::function<void()> finish) override {
        co_await Hostrun::NextFrame();
        Finish();
        finish();
    }

private:
    bool Finish() {
        tpl_ = g_Template.empty() ? nullptr : Hostrun::TemplateAsset::Parse(g_Template);
        if (!tpl_) {
            OnResLoadFaild();
            return false;
        }
        asset(tpl_.get());
        resState(eResState::kReady);
        return true;
    }
    std::unique_ptr<Hostrun::TemplateAsset> tpl_;
};

class FadeTest : public Testing::UiFixture {
protected:
    FadeTest() {
        static bool registered = false;
        if (!registered) {
            ResFactory::RegisterResCreate(kFadeTemplate, &FadeTemplateRes::Allocate);
            Hostrun::Registry<Hostrun::Behaviour>::Global().Add<FakeReveal>();
            Hostrun::Registry<Hostrun::Behaviour>::Global().Add<Hostrun::RectTransform>();
        }
        registered = true;
        transition.panel = Scenit::Create("TransitionPanel")->AddBehaviour<Panel>();
        fade.transitionHandler(&transition);
    }
    FakeTransition transition;
    FadeInOutAction<FakeTransition, FakeReveal> fade;
};

TEST_F(FadeTest, PreparesOverFramesThenCoversAndReveals) {
    g_Template = R"({"name": "Reveal", "behaviours": [{"type": "RectTransform", "sizeDelta": [300, 200]},
                                                      {"type": "FakeReveal"}]})";
    const int loaders = ResLoader::activeResLoaderCount();
    EXPECT_FALSE(fade.transitionSameTime());
    fade.PrepareTransition();
    EXPECT_TRUE(transition.told.empty()) << "the template loads over frames";
    Frames(3);
    EXPECT_EQ(transition.told, (std::vector<std::string>{"prepared"}));
    ASSERT_NE(fade.effect(), nullptr);
    Scenit* copy = fade.effect()->scenit();
    EXPECT_EQ(copy->parent(), transition.panel->scenit());
    EXPECT_EQ(Hostrun::RectTransform::Of(copy)->sizeDelta(), (Hostrun::Vec2{300, 200})) << "its layout kept";

    fade.TransitionIn(static_cast<Panel*>(nullptr));
    EXPECT_TRUE(transition.told.size() == 1) << "told when the cover has played";
    fade.effect()->End();
    fade.TransitionOut(static_cast<Panel*>(nullptr));
    fade.effect()->End();
    EXPECT_EQ(transition.told, (std::vector<std::string>{"prepared", "covered", "revealed"}));
    EXPECT_EQ(fade.effect()->played, (std::vector<std::string>{"in", "out"}));

    EXPECT_EQ(ResLoader::activeResLoaderCount(), loaders + 1);
    fade.OnTransitionDestroy();
    EXPECT_EQ(ResLoader::activeResLoaderCount(), loaders) << "the loader is given back";
}

TEST_F(FadeTest, AMissingTemplateNeverReportsThePreparation) {
    g_Template.clear();
    fade.PrepareTransition();
    Frames(3);
    EXPECT_TRUE(transition.told.empty());
    EXPECT_EQ(fade.effect(), nullptr);
    EXPECT_GE(log.Count(Hostrun::LogKind::Error), 1u);
}

}  // namespace
