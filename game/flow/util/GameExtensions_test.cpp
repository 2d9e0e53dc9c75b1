/*
 * Checks the fraction, argument, time, geometry, lookup, map pick, sharing and animator helpers,
 * mostly through tables of cases whose label or value is printed when one fails. Small fakes stand
 * in for the cameras, the share services and the animator, and one test drives the engine's own
 * animator as well. Some tests replace process-wide state, namely the clock, the application
 * identifier, the page address and the share services. They put it back at their end, and a new
 * test that touches such state has to do the same, or later tests will see its values.
 */
#include "game/flow/util/GameExtensions.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/core/testing/TestSupport.h"
#include "platform/anim/Animator.h"
#include "platform/device/Device.h"
#include "platform/scene/World.h"
#include "platform/testing/TestLocale.h"
#include "platform/text/DateTime.h"
#include "framework/core/time/TimeHelper.h"

namespace Tambro::Game {
namespace {

using Hostrun::Boxed;
using Hostrun::Scenit;
using Hostrun::Vec3;

// The expected texts are compared exactly, so a fraction left unreduced fails. For 12.04 the text
// has two decimals, which makes 1204 over 100, and the common divisor 4 brings it to 301 over 25.
TEST(DicimalToFractionTest, DecimalsBecomeAReducedFraction) {
    struct Case {
        float value;
        const char* numerator;
        const char* denominator;
    };
    const Case cases[] = {
        {0.25f, "1", "4"},      {3.f, "3", "1"},     {0.f, "0", "1"},       {0.5f, "1", "2"},
        {0.1f, "1", "10"},      {1.75f, "7", "4"},   {2.5f, "5", "2"},      {0.125f, "1", "8"},
        {0.3333f, "3333", "10000"}, {12.04f, "301", "25"},
        // The shortest text of a tiny float has an exponent and no point.
        {0.00001f, "1E-05", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameExtensions::dicimalToFraction(c.value), (GameExtensions::Fraction{c.numerator, c.denominator}))
            << c.value;
    const std::string german = Hostrun::TestSupport::GermanLocale();
    if (german.empty()) return;
    // The function looks for a point in the float's text. If the text followed a locale with a
    // decimal comma, the point would be missing and 0.25 would come back as its whole text over 1.
    Hostrun::TestSupport::ScopedLocale scoped(german);
    EXPECT_EQ(GameExtensions::dicimalToFraction(0.25f), (GameExtensions::Fraction{"1", "4"})) << "a comma locale";
}

TEST(EntityArgumentsTest, TheFirstOrSecondArgumentReadAsAnInteger) {
    const std::vector<Boxed> none;
    const std::vector<Boxed> one = {Boxed(7)};
    // One argument is a text and the other a 64-bit integer, so both must match by what they read
    // as and not by the type they were boxed from.
    const std::vector<Boxed> two = {Boxed("7"), Boxed(int64_t{9})};
    EXPECT_TRUE(GameExtensions::IsSameEntity(7, one));
    EXPECT_FALSE(GameExtensions::IsSameEntity(8, one));
    EXPECT_FALSE(GameExtensions::IsSameEntity(7, none));
    EXPECT_TRUE(GameExtensions::IsSameEntity(7, two)) << "a text that reads as the id";
    EXPECT_TRUE(GameExtensions::IsSameTargetEntity(9, two));
    EXPECT_FALSE(GameExtensions::IsSameTargetEntity(7, one)) << "no second argument";
    // Neither a word nor 1.5 reads as an integer. Both positions must throw and not answer false,
    // which is kept for an argument that is absent.
    const std::vector<Boxed> bad = {Boxed("unit"), Boxed(1.5f)};
    EXPECT_THROW(GameExtensions::IsSameEntity(1, bad), std::invalid_argument);
    EXPECT_THROW(GameExtensions::IsSameTargetEntity(1, bad), std::invalid_argument);
}

// The second argument is subtracted from the first, so the result is positive when the first is
// larger. A second is 10,000,000 ticks: 0 - 25,000,000 is -2.5 seconds, which is cut to -2.
TEST(TimePassTest, SecondsBetweenTickTexts) {
    struct Case {
        const char* what;
        std::string older, newer;
        int64_t seconds;
    };
    // The largest tick count is itself accepted, which pins the upper bound as inclusive.
    const std::string max = std::to_string(Hostrun::kMaxDateTicks);
    const Case cases[] = {
        {"ten seconds", "100000000", "0", 10},
        {"cut toward zero", "0", "25000000", -2},
        {"less than a second", "9999999", "0", 0},
        {"the whole calendar", max, "0", Hostrun::kMaxDateTicks / Hostrun::kTicksPerSecond},
        {"a text that is no number", "12x", "0", -1},
        {"an empty text", "5", "", -1},
        {"ticks before the calendar", "-1", "0", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(GameExtensions::GetSecondsPass(c.older, c.newer), c.seconds) << c.what;
    // The difference of these two does not fit in 64 bits, so the range check has to come before
    // the subtraction. The tick form throws where the text form answers -1.
    EXPECT_THROW(GameExtensions::GetSecondsPass(INT64_MIN, INT64_MAX), std::out_of_range);
}

TEST(TimePassTest, WholeDaysToTodayEitherWay) {
    // Being static, the variable can be read by the lambda below without a capture. The fixed time
    // is 10:30 in the morning, so a count of days that ignored the hour would show up in the
    // cases.
    static int64_t now = Hostrun::TicksFromParts(2026, 12, 20, 10, 30);
    Ostra::TimeHelper::SetNowSource([] { return now; });
    // From the start of the 18th to 10:30 on the 20th is 2 days and 10.5 hours, cut to 2. The 24th
    // lies 3 days and 13.5 hours ahead, which is cut to 3 and not rounded to 4.
    EXPECT_EQ(GameExtensions::GetDaysPass("12/18/2026"), 2);
    EXPECT_EQ(GameExtensions::GetDaysPass("12/20/2026"), 0);
    EXPECT_EQ(GameExtensions::GetDaysPass("12/24/2026"), 3) << "the morning of the 24th is 3 days and more ahead";
    EXPECT_EQ(GameExtensions::GetDaysPass("1/1/2026"), 353);
    EXPECT_THROW(GameExtensions::GetDaysPass("yesterday"), std::invalid_argument);
    // Takes the fixed clock away again, so that later tests do not run on it.
    Ostra::TimeHelper::SetNowSource(nullptr);
}

// Turning the axis round or swapping the two vectors each flips the sign. For opposite vectors the
// cross product vanishes and the negative dot product alone gives 180. The 45 degree case uses a
// vector that is not of unit length, since lengths must not matter.
TEST(GeometryTest, SignedAngleAboutAnAxis) {
    const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    EXPECT_NEAR(GameExtensions::AngleSigned(x, y, z), 90, 1e-4);
    EXPECT_NEAR(GameExtensions::AngleSigned(x, y, -z), -90, 1e-4);
    EXPECT_NEAR(GameExtensions::AngleSigned(y, x, z), -90, 1e-4);
    EXPECT_NEAR(GameExtensions::AngleSigned(x, x * -1, z), 180, 1e-4);
    EXPECT_NEAR(GameExtensions::AngleSigned(x, Vec3{1, 1, 0}, z), 45, 1e-4);
}

// Straight down gives -180 and not 180: atan2 is -90, less 90 is -180, and only a turn above 180
// is wrapped. From a heading of 270 a point above gives a turn of -270, which added to 270 is 0.
TEST(GeometryTest, LookAt2DTurnsTheUpAxisTowardsThePoint) {
    Hostrun::World world;
    struct Case {
        const char* what;
        Vec3 from;
        float fromZ;
        Vec3 to;
        float z;
    };
    const Case cases[] = {
        {"straight up", {}, 0, {0, 1, 0}, 0},
        {"left", {}, 0, {-1, 0, 0}, 90},
        {"right", {}, 0, {1, 0, 0}, -90},
        {"down", {}, 0, {0, -1, 0}, -180},
        {"from another place", {2, 3, 0}, 0, {1, 3, 0}, 90},
        {"already turned a quarter right", {}, 270, {0, 1, 0}, 0},
        {"already facing left", {}, 90, {-5, 0, 0}, 90},
    };
    for (const Case& c : cases) {
        // The node has no parent, so the local position and angles set below are also the world
        // values that LookAt2D reads.
        Scenit* from = Scenit::Create("from");
        from->SetLocalPosition(c.from);
        from->SetLocalEulerAngles({0, 0, c.fromZ});
        const Vec3 e = GameExtensions::LookAt2D(*from, c.to);
        EXPECT_EQ(e.x, 0) << c.what;
        EXPECT_EQ(e.y, 0) << c.what;
        EXPECT_NEAR(e.z, c.z, 1e-3) << c.what;
    }
}

// Scene cameras halve positions into the viewport; the UI camera moves them.
struct FakeSceneCamera {
    Vec3 WorldToViewportPoint(Vec3 v) const { return v * 0.5f; }
    // Not used by the placement, but the ViewportCamera concept asks for both directions.
    Vec3 ViewportToWorldPoint(Vec3 v) const { return v; }
};
struct FakeUiCamera {
    Vec3 WorldToViewportPoint(Vec3 v) const { return v; }
    // The 5 added to z gives the flattening something to remove.
    Vec3 ViewportToWorldPoint(Vec3 v) const { return v + Vec3{10, 0, 5}; }
};

TEST(GeometryTest, AScenePositionPlacesAUiNodeFlatWithItsOffset) {
    Hostrun::World world;
    Scenit* canvas = Scenit::Create("Canvas");
    // A canvas away from z 0 makes local and world z differ, so flattening the wrong one would be
    // noticed.
    canvas->SetLocalPosition({0, 0, 100});
    Scenit* label = Scenit::Create("label", canvas);
    // The point (4, 6, 2) is halved to (2, 3, 1) and moved to (12, 3, 6) in the world. Under the
    // canvas its local z is -94, which is set to 0, so the world z ends at 100.
    GameExtensions::ScenePosition2UIPosition(FakeSceneCamera{}, FakeUiCamera{}, {4, 6, 2}, label);
    EXPECT_EQ(label->position(), (Vec3{12, 3, 100})) << "world x and y from the cameras, local z 0";
    // The label is placed afresh from the scene position, so repeated calls do not pile up
    // offsets. Its z keeps the 3 of the offset because that is added last.
    GameExtensions::ScenePosition2UIPosition(FakeSceneCamera{}, FakeUiCamera{}, {4, 6, 2}, label, {1, -1, 3});
    EXPECT_EQ(label->localPosition(), (Vec3{13, 2, 3})) << "the offset comes after the flattening";
    GameExtensions::ScenePosition2UIPosition(FakeSceneCamera{}, FakeUiCamera{}, {}, nullptr);
}

TEST(SceneLookupTest, NamesAndPartsOfNamesDepthFirst) {
    Hostrun::World world;
    // root
    //   Panel (inactive)
    //     Header
    //       btnClose
    //   CloseGroup
    //     closeBtn
    //   List
    //     Item_Close
    Scenit* root = Scenit::Create("root");
    Scenit* panel = Scenit::Create("Panel", root);
    Scenit* header = Scenit::Create("Header", panel);
    Scenit* btnClose = Scenit::Create("btnClose", header);
    Scenit* group = Scenit::Create("CloseGroup", root);
    Scenit::Create("closeBtn", group);
    Scenit* list = Scenit::Create("List", root);
    Scenit* item = Scenit::Create("Item_Close", list);
    // Everything below Panel is now inactive in the scene, and the lookups must still find it.
    panel->SetActive(false);

    EXPECT_EQ(GameExtensions::FindAllChild(root, "btnClose"), btnClose) << "deep and inactive";
    EXPECT_EQ(GameExtensions::FindAllChild(root, "Header/btnClose"), btnClose) << "a path under a child";
    EXPECT_EQ(GameExtensions::FindAllChild(root, "List"), list);
    EXPECT_EQ(GameExtensions::FindAllChild(root, "Missing"), nullptr);

    // CloseGroup is nearer to the root and also matches, but Panel's subtree comes earlier and is
    // searched to its end first.
    EXPECT_EQ(GameExtensions::FindAllChildIndexOfName(root, "CLOSE"), btnClose) << "the first subtree first";
    // The group's own name contains the text too, so this would return the group if the search
    // tested its starting point.
    EXPECT_EQ(GameExtensions::FindAllChildIndexOfName(group, "close"), group->child(0)) << "below the given parent";
    EXPECT_EQ(GameExtensions::FindAllChildIndexOfName(root, "group"), group) << "a child before its subtree";
    EXPECT_EQ(GameExtensions::FindAllChildIndexOfName(root, "item_c"), item);
    EXPECT_EQ(GameExtensions::FindAllChildIndexOfName(root, "root"), nullptr) << "the parent itself is not tested";
    EXPECT_EQ(GameExtensions::FindAllChildIndexOfName(nullptr, "x"), nullptr);
}

TEST(MapPickTest, EntriesComeFromTheMapWithTheirValues) {
    const nlohmann::ordered_map<std::string, int> dict = {{"a", 1}, {"b", 2}, {"c", 3}};
    std::set<int> seen;
    // With three equally likely keys, the chance that 200 independent draws miss one is about 2 in
    // 10 to the 35th, so the random seed does not make this test flaky in practice.
    for (int i = 0; i < 200; ++i) seen.insert(GameExtensions::RandomValue(dict));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3})) << "every key can be chosen";
    EXPECT_THROW(GameExtensions::RandomValue(std::map<int, int>{}), std::out_of_range);

    // A count of 10 is above the map's size and must be cut to 3; otherwise the loop that waits
    // for distinct keys would never end.
    for (int count : {0, 2, 3, 10}) {
        const auto picked = GameExtensions::RandomValues(dict, count);
        EXPECT_EQ(picked.size(), std::min<size_t>(3, static_cast<size_t>(count))) << count;
        for (const auto& [key, value] : picked) EXPECT_EQ(dict.at(key), value) << key;
    }
}

// Writes both kinds of call into one list, so the test can compare their order as well as their
// texts. The views are copied into strings because the caller's text need not outlive the call.
class RecordingShare : public IShareServices {
public:
    void CustomEvent(std::string_view eventName) override { calls.push_back("event " + std::string(eventName)); }
    void ShareTextWithURL(std::string_view title, std::string_view message, std::string_view url) override {
        calls.push_back("share " + std::string(title) + " / " + std::string(message) + " / " + std::string(url));
    }
    std::vector<std::string> calls;
};

TEST(ShareGameTest, TheEventThenTheShareWithTheStorePage) {
    GameExtensions::ShareGame();  // nothing installed: nothing happens
    RecordingShare share;
    GameExtensions::SetShareServices(&share);
    Hostrun::Device::SetApplicationIdentifier("com.example.tambro");
    GameExtensions::ShareGame();
    GameExtensions::SetStorePageUrl("https://example.org/tambro");
    GameExtensions::ShareGame();
    GameExtensions::SetStorePageUrl(std::nullopt);
    // The recorder is a local variable, so it has to be uninstalled before the test returns and
    // destroys it.
    GameExtensions::SetShareServices(nullptr);
    Hostrun::Device::SetApplicationIdentifier(std::nullopt);
    EXPECT_EQ(share.calls,
              (std::vector<std::string>{
                  "event ShareGameLink",
                  "share Let's play! / Such a Funny Game! / https://play.google.com/store/apps/details?id=com.example.tambro",
                  "event ShareGameLink",
                  "share Let's play! / Such a Funny Game! / https://example.org/tambro",
              }));
}

// Has just the two operations that BoolParameterAnimator requires, and remembers each parameter
// name it was given.
struct FakeAnimator {
    void SetBool(std::string_view name, bool on) { parameters[std::string(name)] = on; }
    void SetSpeed(float s) { speed = s; }
    std::map<std::string, bool> parameters;
    float speed = 0;
};

TEST(AnimatorStateTest, OnlyTheStateItselfIsOn) {
    FakeAnimator role;
    // Starts with another state on, to show that the change switches it off and does not merely
    // switch the new one on.
    role.parameters["Attack"] = true;
    GameExtensions::ChangeRoleAnimatorState(role, Define::RoleAnimState::MoveEmpty, 1.5f);
    // One parameter for each role state; adding a state to the enum changes this number and the
    // count of warnings in the engine test below.
    EXPECT_EQ(role.parameters.size(), 12u);
    for (const auto& [name, on] : role.parameters) EXPECT_EQ(on, name == "MoveEmpty") << name;
    EXPECT_EQ(role.speed, 1.5f);

    FakeAnimator weapon;
    GameExtensions::ChangeWeaponAnimatorState(weapon, Define::WeaponAnimState::Reload, 0.5f);
    EXPECT_EQ(weapon.parameters, (std::map<std::string, bool>{{"None", false}, {"Fire", false}, {"Reload", true}}));
    EXPECT_EQ(weapon.speed, 0.5f);
}

// An engine animator whose template names three of the role's states, each
// entered while its bool is on.
TEST(AnimatorStateTest, AnEngineAnimatorReachesTheStateItsTemplateNames) {
    Hostrun::World world;
    auto* animator = Scenit::Create("Soldier")->AddBehaviour<Hostrun::Animator>();
    nlohmann::json fields = {{"parameters", nlohmann::json::array()}, {"states", nlohmann::json::array()},
                             {"transitions", nlohmann::json::array()}};
    // State and parameter share a name, which is what lets the helper's boolean select the state.
    for (const char* state : {"Idle", "Move", "Attack"}) {
        fields["parameters"].push_back({{"name", state}, {"type", "Bool"}});
        fields["states"].push_back({{"name", state}});
        fields["transitions"].push_back({{"to", state}, {"conditions", {{{"parameter", state}, {"is", true}}}}});
    }
    animator->Read(fields);
    Ostra::Testing::LogSink log;
    GameExtensions::ChangeRoleAnimatorState(*animator, Define::RoleAnimState::Move, 1.5f);
    // Setting the booleans only prepares the change; the step lets the animator act on them.
    world.Step(0.1);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Move");
    EXPECT_EQ(animator->speed(), 1.5f);
    // Twelve role states less the three in the template leave nine names without a parameter. The
    // second change below sets the same names and must add no further warning.
    EXPECT_EQ(log.Count(Hostrun::LogKind::Warning), 9u) << "the nine states it does not have, once each";
    GameExtensions::ChangeRoleAnimatorState(*animator, Define::RoleAnimState::Attack, 1);
    world.Step(0.1);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Attack");
    EXPECT_FALSE(animator->GetBool("Move"));
    EXPECT_EQ(log.Count(Hostrun::LogKind::Warning), 9u);
}

}  // namespace
}  // namespace Tambro::Game
