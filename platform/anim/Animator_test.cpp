// Animators from templates: named parameters take them through their
// transitions on the game clock; Play jumps; playback mode freezes.
#include "platform/anim/Animator.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/anim/EngineBehaviours.h"
#include "platform/assets/Template.h"
#include "platform/testing/AssetTestSupport.h"

using namespace Hostrun;

namespace {

// Idle, Move (both looping) and Hit (0.5 s, once); any state goes to Move
// while "Move" is on and to Hit on "Hit"; Move goes back to Idle when "Move"
// is off. A second layer has a state "Aim".
constexpr const char* kAnimator = R"({"name": "soldier", "behaviours": [{"type": "Animator",
    "parameters": [{"name": "Move", "type": "Bool"}, {"name": "Hit", "type": "Trigger"}],
    "layers": [
      {"name": "Base Layer", "default": "Idle",
       "states": [{"name": "Idle", "length": 1}, {"name": "Move", "length": 0.8},
                  {"name": "Hit", "length": 0.5, "loop": false}],
       "transitions": [{"from": "Any State", "to": "Hit", "conditions": [{"parameter": "Hit"}]},
                       {"to": "Move", "conditions": [{"parameter": "Move", "is": true}]},
                       {"from": "Move", "to": "Idle", "conditions": [{"parameter": "Move", "is": false}]}]},
      {"name": "Arms", "states": [{"name": "Rest", "length": 1}, {"name": "Aim", "length": 2}]}]}]})";

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes before parsing so that the type name "Animator" in the template is
        // known.
        RegisterEngineBehaviours();
        auto t = TemplateAsset::Parse(kAnimator);
        ASSERT_NE(t, nullptr);
        // The instance is made in `world`, a member and so already constructed when SetUp runs.
        animator = t->Instantiate()->GetBehaviour<Animator>();
        ASSERT_NE(animator, nullptr);
    }
    std::string State(int layer = 0) const { return animator->GetCurrentAnimatorStateInfo(layer).name; }

    World world;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, NamedParametersTakeItThroughItsTransitions) {
    struct Step {
        const char* name;
        std::function<void(Animator&)> act;
        const char* state;  // after one frame
    };
    // The steps share one animator and run in order, each starting from the state and parameters
    // the one before left.
    const Step steps[] = {
        {"it starts in its default state", [](Animator&) {}, "Idle"},
        {"a bool it has reaches the state a transition names", [](Animator& a) { a.SetBool("Move", true); }, "Move"},
        {"a transition from any state does not enter its own state again", [](Animator&) {}, "Move"},
        {"the bool off takes it back", [](Animator& a) { a.SetBool("Move", false); }, "Idle"},
        {"a trigger goes before a later transition", [](Animator& a) {
             // Both any-state transitions now hold. The one to "Hit" comes first in the layer, so
             // it wins; in the next step its trigger is gone and the bool, still on, leads to
             // "Move" without waiting for the 0.5 s of "Hit" to pass.
             a.SetBool("Move", true);
             a.SetTrigger("Hit");
         }, "Hit"},
        {"and is reset by the transition it took", [](Animator&) {}, "Move"},
        {"a trigger reset before the frame moves nothing", [](Animator& a) {
             a.SetBool("Move", false);
             // With the layer already in "Idle" and the bool off, only the trigger could move it,
             // so staying put shows that the reset worked.
             a.Play("Idle");
             a.SetTrigger("Hit");
             a.ResetTrigger("Hit");
         }, "Idle"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act(*animator);
        world.Step(0.1);
        EXPECT_EQ(State(), s.state);
    }
    EXPECT_EQ(State(1), "Rest") << "a layer without a default starts in its first state";
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersWarnOncePerName) {
    Testing::LogCapture warnings(LogKind::Warning);
    // Nine calls use three names, so three warnings are expected; the GetBool on "Fly" afterwards
    // adds none.
    for (int i = 0; i < 3; ++i) {
        animator->SetBool("Fly", true);
        animator->SetBool("Hit", true);
        animator->SetTrigger("Move");
    }
    EXPECT_FALSE(animator->GetBool("Fly"));
    world.Step(0.1);
    // Had the mistyped calls stored their values, the "Hit" trigger or the "Move" bool would have
    // taken it out of "Idle".
    EXPECT_EQ(State(), "Idle") << "none of them moved it";
    ASSERT_EQ(warnings.lines.size(), 3u);
    EXPECT_TRUE(warnings.Contains("\"Fly\" does not exist"));
    EXPECT_TRUE(warnings.Contains("\"Hit\" is a trigger, not a bool"));
    EXPECT_TRUE(warnings.Contains("\"Move\" is a bool, not a trigger"));
}

TEST_F(AnimatorTest, PlayJumpsAndPlaybackModeHoldsThePose) {
    // Layer 0 has no "Aim", so the search goes on to layer 1 and sets it to 1 s of its 2 s. No
    // frame is needed for the jump to show.
    EXPECT_TRUE(animator->Play("Aim", -1, 0.5f)) << "on the first layer that has it";
    AnimatorStateInfo aim = animator->GetCurrentAnimatorStateInfo(1);
    EXPECT_TRUE(aim.IsName("Aim"));
    EXPECT_FLOAT_EQ(aim.normalizedTime, 0.5f);
    EXPECT_EQ(State(0), "Idle");

    animator->StartPlayback();
    // The value is stored even in playback, which is why the first frame after StopPlayback goes
    // to "Move" without another call.
    animator->SetBool("Move", true);
    // Ten frames make 1 s, enough to bring "Aim" from 0.5 to 1 if time were running.
    for (int i = 0; i < 10; ++i) world.Step(0.1);
    EXPECT_EQ(State(), "Idle") << "no transition while in playback";
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.5f) << "no time either";
    animator->StopPlayback();
    animator->SetSpeed(2);
    world.Step(0.1);
    EXPECT_EQ(State(), "Move");
    // Speed 2 turns the 0.1 s frame into 0.2 s, so the time goes from 1 s to 1.2 s, which is 0.6
    // of 2 s.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.6f, 1e-5f) << "0.2 s of a 2 s state";

    // Left on, the bool would pull the layer out of "Hit" at the first Advance.
    animator->SetBool("Move", false);
    animator->Play("Hit");
    // At speed 2 this is 2 s in total, well past the 0.5 s of "Hit", so the time is held at the
    // length and the normalised time is exactly 1.
    for (int i = 0; i < 10; ++i) animator->Advance(0.1);
    EXPECT_EQ(State(), "Hit");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1)
        << "a state played once stops at its end";

    Testing::LogCapture warnings(LogKind::Warning);
    // "Aim" exists on layer 1, but a given layer is the only one searched.
    EXPECT_FALSE(animator->Play("Aim", 0));
    EXPECT_FALSE(animator->Play("Fly"));
    // Unlike the parameter lookups, Play logs each failure.
    EXPECT_EQ(warnings.lines.size(), 2u);
}

TEST(AnimatorReadTest, ABrokenAnimatorNamesWhatIsWrong) {
    RegisterEngineBehaviours();
    World world;
    struct Case {
        // Members of the behaviour's JSON object, put in after its "type"; they must not be empty,
        // because a comma comes before them.
        const char* fields;
        const char* error;
    };
    // The expected texts are fragments of the logged error. Some cases give the full reason and
    // others only the path to the broken entry. Cases in the short form have no "layers" part in
    // their path.
    const Case cases[] = {
        {R"("states": [{"name": "A"}], "default": "B")", "\"default\": no state \"B\""},
        {R"("states": [{"name": "A"}], "transitions": [{"to": "B"}])", "\"transitions\"[0]: \"to\": no state \"B\""},
        {R"("parameters": [{"name": "On"}], "states": [{"name": "A"}],
            "transitions": [{"to": "A", "conditions": [{"parameter": "Off"}]}])",
         "\"transitions\"[0]: \"conditions\"[0]: \"parameter\": no parameter \"Off\""},
        {R"("parameters": [{"name": "On", "type": "Int"}])", "\"parameters\"[0]"},
        {R"("layers": [{"states": [{"length": 1}]}])", "\"layers\"[0]: \"states\"[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // The capture starts before Parse, so the error is found whether parsing or instantiating
        // logs it.
        Testing::LogCapture errors;
        auto t = TemplateAsset::Parse(std::string(R"({"behaviours": [{"type": "Animator", )") + c.fields + "}]}");
        // Parse may give null for a broken template; the log is then checked without an instance.
        if (t) t->Instantiate();
        EXPECT_TRUE(errors.Contains(c.error)) << (errors.lines.empty() ? "no error" : errors.lines[0]);
    }
}

}  // namespace
