/*
 * Parses small JSON templates, builds them in a real world and checks the resulting trees, the
 * order in which behaviours wake, and the messages for bad input. Three test behaviours are
 * registered by type name and differ in how strictly they read their fields. Two of them write to
 * a shared trace when created, which is how the tests see that nothing wakes before its tree is
 * complete.
 */
#include "platform/assets/Template.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/testing/AssetTestSupport.h"
#include "platform/assets/BuiltIns.h"
#include "platform/scene/Registry.h"
#include "platform/scene/World.h"

using namespace Hostrun;
using Hostrun::Testing::LogCapture;

namespace {

// Points at the running test's trace. The registry creates behaviours from a type name alone, so a
// global is how they reach it; while it is null, OnCreated records nothing.
std::vector<std::string>* g_trace = nullptr;

// Reads leniently: a missing key keeps the value the member already has, so {"max": 4} leaves
// label empty.
struct Health : Behaviour {
    int max = 1;
    std::string label;
    void Read(const nlohmann::json& j) override {
        max = j.value("max", max);
        label = j.value("label", label);
    }
    void OnCreated() override {
        // The whole tree exists before anything wakes.
        if (g_trace) g_trace->push_back("Health.created children=" + std::to_string(scenit()->childCount()));
    }
};

// Reads strictly: at() throws when "speed" is missing, so each template here that names Mover
// gives one.
struct Mover : Behaviour {
    float speed = 0;
    bool readWhileAttached = false;
    void Read(const nlohmann::json& j) override {
        speed = j.at("speed").get<float>();
        // Records whether Read ran after the behaviour was attached, which a behaviour relying on
        // its scenit while reading would need.
        readWhileAttached = scenit() != nullptr;
    }
    void OnCreated() override {
        if (g_trace) g_trace->push_back("Mover.created " + scenit()->name());
    }
};

// Exists to fail: a text under "value" makes get<int> throw, leaving value at 0.
struct Strict : Behaviour {
    int value = 0;
    void Read(const nlohmann::json& j) override { value = j.at("value").get<int>(); }
};

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Types are looked up by name in the global registry when a tree is built, so they have to
        // be added before any Instantiate.
        Registry<Behaviour>::Global().Add<Health>();
        Registry<Behaviour>::Global().Add<Mover>();
        Registry<Behaviour>::Global().Add<Strict>();
        g_trace = &trace;
    }
    // trace dies with the fixture while the pointer is global, so it must not be left pointing
    // there.
    void TearDown() override { g_trace = nullptr; }

    std::unique_ptr<TemplateAsset> Parse(const char* json) {
        std::string error;
        // On failure the parser's reason goes into the test output, and the caller gets null.
        auto t = TemplateAsset::Parse(json, &error);
        EXPECT_NE(t, nullptr) << error;
        return t;
    }

    // Declared before world, so it is destroyed after it and outlives the scenits the world holds.
    std::vector<std::string> trace;
    World world;
};

constexpr const char* kSoldier = R"({
    "name": "Soldier", "layer": 5, "tag": "CanCut",
    "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
    "behaviours": [
        {"type": "Health", "max": 30, "label": "hp"},
        {"type": "Mover", "enabled": false, "speed": 2.5}
    ],
    "children": [
        {"name": "Gun", "position": [0, 1, 0], "behaviours": [{"type": "Mover", "speed": 7}]},
        {"name": "Shadow", "active": false}
    ]
})";

TEST_F(TemplateTest, TreeIsBuiltWithBehavioursReadingTheirOwnFields) {
    auto tmpl = Parse(kSoldier);
    Scenit* parent = Scenit::Create("Army");
    // Moves the parent away from the origin to tell local from world placement: the template's x
    // of 1 stays 1 locally and becomes 11 in the world.
    parent->SetLocalPosition({10, 0, 0});
    Scenit* s = tmpl->Instantiate(parent);

    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name(), "Soldier");
    EXPECT_EQ(s->parent(), parent);
    EXPECT_EQ(s->layer(), 5);
    EXPECT_EQ(s->tag(), "CanCut");
    EXPECT_TRUE(ApproxEqual(s->localPosition(), {1, 2, 3}));
    EXPECT_TRUE(ApproxEqual(s->position(), {11, 2, 3}));
    EXPECT_TRUE(ApproxEqual(s->localEulerAngles(), {0, 90, 0}));
    EXPECT_TRUE(ApproxEqual(s->localScale(), {2, 2, 2}));

    auto* health = s->GetBehaviour<Health>();
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->max, 30);
    EXPECT_EQ(health->label, "hp");
    auto* mover = s->GetBehaviour<Mover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_FLOAT_EQ(mover->speed, 2.5f);
    EXPECT_FALSE(mover->enabled());
    EXPECT_TRUE(mover->readWhileAttached);

    ASSERT_EQ(s->childCount(), 2u);
    Scenit* gun = s->FindChild("Gun");
    ASSERT_NE(gun, nullptr);
    EXPECT_FLOAT_EQ(gun->GetBehaviour<Mover>()->speed, 7.f);
    EXPECT_TRUE(gun->activeInHierarchy());
    Scenit* shadow = s->FindChild("Shadow");
    ASSERT_NE(shadow, nullptr);
    // Shadow's own flag is off in the template; its sibling Gun and the root stay active.
    EXPECT_FALSE(shadow->activeSelf());
    EXPECT_TRUE(s->activeInHierarchy());

    // Woken once the tree was whole; the disabled Mover wakes too (created is
    // about the scenit being active).
    EXPECT_EQ(trace,
              (std::vector<std::string>{"Health.created children=2", "Mover.created Soldier", "Mover.created Gun"}));
}

TEST_F(TemplateTest, EachInstanceIsIndependentAndCopiesLikeAnyTree) {
    auto tmpl = Parse(kSoldier);
    Scenit* a = tmpl->Instantiate();
    Scenit* b = tmpl->Instantiate();
    // Changes one instance only: the other must keep the 30 it read from the template, which both
    // share.
    a->GetBehaviour<Health>()->max = 1;
    EXPECT_EQ(b->GetBehaviour<Health>()->max, 30);

    // Behaviours made by type name copy with their scenit.
    Scenit* c = Scenit::Instantiate(*b);
    ASSERT_NE(c->GetBehaviour<Health>(), nullptr);
    EXPECT_EQ(c->GetBehaviour<Health>()->max, 30);
    EXPECT_FLOAT_EQ(c->FindChild("Gun")->GetBehaviour<Mover>()->speed, 7.f);
}

// The root is off during every build, so this checks that the template's own false is what remains
// at the end, and that a later SetActive(true) still wakes the tree.
TEST_F(TemplateTest, InactiveRootWakesNothingUntilSwitchedOn) {
    auto tmpl = Parse(R"({"name": "Off", "active": false, "behaviours": [{"type": "Mover", "speed": 1}]})");
    Scenit* s = tmpl->Instantiate();
    EXPECT_FALSE(s->activeSelf());
    EXPECT_TRUE(trace.empty());
    s->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"Mover.created Off"}));
}

TEST_F(TemplateTest, RootWithoutNameTakesTheAssetName) {
    auto tmpl = Parse(R"({"children": [{"name": "c"}]})");
    // The name is set after parsing and still counts, because the fallback is taken at each
    // Instantiate.
    tmpl->SetName("Crate");
    EXPECT_EQ(tmpl->Instantiate()->name(), "Crate");
}

TEST_F(TemplateTest, UnknownTypesAreLeftOutAndFailedReadsKeptBothLogged) {
    auto tmpl = Parse(R"({"name": "x", "behaviours": [
        {"type": "NoSuchBehaviour"}, {"type": "Strict", "value": "seven"}, {"type": "Health", "max": 4}]})");
    LogCapture log;
    Scenit* s = tmpl->Instantiate();
    // Three entries give two behaviours: the unknown type is left out, Strict is kept although its
    // read threw, and Health after it is still read in full.
    EXPECT_EQ(s->behaviours().size(), 2u);
    ASSERT_NE(s->GetBehaviour<Strict>(), nullptr);
    EXPECT_EQ(s->GetBehaviour<Health>()->max, 4);
    // One line per failure, in the order of the entries in the template.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("unknown behaviour type \"NoSuchBehaviour\""), std::string::npos);
    EXPECT_NE(log.lines[1].find("\"Strict\" on \"x\" could not read its fields"), std::string::npos);
}

TEST_F(TemplateTest, MalformedTemplatesAreRefusedWithWhereAndWhy) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each error is matched as a part of the message, so a case may give only the path or the
    // prefix. In the children case the empty object at index 0 is valid, so the fault is found at
    // index 1.
    const Case cases[] = {
        {"[1]", "template: expected a scenit object"},
        {R"({"name": 3})", "template.name: expected a text"},
        {R"({"layer": 1.5})", "template.layer: expected a whole number"},
        {R"({"position": [1, 2]})", "template.position: expected three numbers"},
        {R"({"behaviours": [{"max": 3}]})", "template.behaviours[0]: a behaviour needs a \"type\" text"},
        {R"({"behaviours": [{"type": "Health", "enabled": 1}]})", "template.behaviours[0].enabled"},
        {R"({"children": [{}, {"active": "yes"}]})", "template.children[1].active: expected true or false"},
        {"{", "not JSON"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(TemplateAsset::Parse(c.json, &error), nullptr) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " -> " << error;
    }
}

TEST_F(TemplateTest, NestingIsBoundedSoAHostileFileCannotExhaustTheStack) {
    // Wraps an empty object in the given number of children lists: 2 gives {"children":
    // [{"children": [{}]}]}, with the innermost object at depth 2.
    auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += R"({"children": [)";
        text += "{}";
        for (int i = 0; i < levels; ++i) text += "]}";
        return text;
    };
    std::string error;
    EXPECT_NE(TemplateAsset::Parse(nested(200), &error), nullptr) << error;
    // The innermost object of the first text is at depth 200, under the bound of 256. The second
    // is refused on reaching depth 256, long before its end.
    EXPECT_EQ(TemplateAsset::Parse(nested(100000), &error), nullptr);
    // The message holds the path through all 256 levels, about 3000 characters, so only its start
    // is printed on failure.
    EXPECT_NE(error.find("nested deeper than 256 levels"), std::string::npos) << error.substr(0, 200);
}

TEST_F(TemplateTest, BuiltInSceneBuildsItsRootsThroughTheWorld) {
    Testing::TempFolder folder;
    folder.Write("Scenes/Battle.scene", R"({"roots": [
        {"name": "Field", "behaviours": [{"type": "Health", "max": 2}]},
        {"name": "Camera", "children": [{"name": "Lens"}]}]})");
    BuiltIns::SetFolder(folder.path());
    Scenit::Create("OldRoot");
    BuiltIns::RegisterScene("Battle", "Scenes/Battle");
    world.LoadScene("Battle");

    // Two roots are the two in the file, so OldRoot has gone with the scene it was in.
    ASSERT_EQ(world.roots().size(), 2u);
    EXPECT_EQ(world.activeScene(), "Battle");
    Scenit* field = world.Find("Field");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->sceneName(), "Battle");
    EXPECT_EQ(field->GetBehaviour<Health>()->max, 2);
    EXPECT_NE(world.Find("Camera/Lens"), nullptr);

    LogCapture log;
    BuiltIns::RegisterScene("Nowhere", "Scenes/Nowhere");
    // The folder holds no such resource, so the load has nothing to build and logs the reason
    // instead.
    world.LoadScene("Nowhere");
    EXPECT_TRUE(log.Contains("Scene \"Nowhere\" cannot be built: no built-in resource \"Scenes/Nowhere\""));
    BuiltIns::SetFolder("");
}

}  // namespace
